#pragma once

#include <QElapsedTimer>
#include <atomic>
#include <exception>
#include <functional>

namespace common {

// Thrown where a long work stops because the operator asked it to.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

// How a long work (a fetch, a CSV export, a report) hears that the operator wants it to
// stop. The work calls checkpoint() often on the main thread (every row or page): about 30
// times a second that lets the window take the operator's input through takeInput, which
// may request the cancel; once requested, checkpoint() throws Cancelled. A request may come
// from any thread.
class Cancellation {
public:
    // takeInput runs the window's pending input (none: nothing is taken).
    void setInputTaker(std::function<void()> takeInput) { m_takeInput = std::move(takeInput); }

    void request() { m_requested = true; }
    bool requested() const { return m_requested; }
    // A new work starts: no cancel requested yet, and its first checkpoint takes the input.
    void reset()
    {
        m_requested = false;
        m_sinceInput.invalidate();
    }

    // Main thread only: takes the input now and then; throws Cancelled once requested.
    void checkpoint();
    // Any thread: throws Cancelled once requested.
    void throwIfRequested() const;
    // Runs work on a thread of its own and takes the input meanwhile, so that the work can be
    // cancelled (it calls throwIfRequested()); returns once it has ended, rethrowing its error.
    // It is a checkpoint first: a cancel already asked for stops the work before it starts.
    void runAside(const std::function<void()>& work);

private:
    void takeInput();

    std::function<void()> m_takeInput;
    std::atomic<bool> m_requested = false;
    QElapsedTimer m_sinceInput;
};

} // namespace common
