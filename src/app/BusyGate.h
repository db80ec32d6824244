#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace app {

// A fetch, a CSV export or a report holds the window until it ends; what the operator clicks
// or types meanwhile waits in the queue. Taken afterwards, a second click on the button would
// run the whole work again: the gate drops the queued clicks and key presses meant for the
// window when the work ends. A close request is kept and made again then, to be asked as always.
class BusyGate final : public QObject {
    Q_OBJECT
public:
    explicit BusyGate(QWidget& window);

    // Runs work holding the window; the input queued meanwhile goes when it ends, before its
    // error, which goes on, is shown. The queue is emptied once the error has been caught,
    // never while it unwinds the stack.
    void hold(const std::function<void()>& work);

    // For the window's close event: true when a work holds the window, and the request is
    // made again once it ends.
    bool deferClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One work fewer holds the window.
    void release();
    void dropQueuedInput();

    QWidget& m_window;
    int m_works = 0;
    bool m_dropping = false;
    bool m_closeDeferred = false;
};

} // namespace app
