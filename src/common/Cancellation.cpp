#include "common/Cancellation.h"

#include <chrono>
#include <future>

namespace common {

namespace {

// Often enough that Escape or the button answers at once, seldom enough to cost nothing.
constexpr qint64 InputMilliseconds = 33;

} // namespace

const char* Cancelled::what() const noexcept
{
    return "Przerwano na żądanie operatora.";
}

void Cancellation::takeInput()
{
    if (m_takeInput)
        m_takeInput();
    m_sinceInput.start();
}

void Cancellation::checkpoint()
{
    if (!m_sinceInput.isValid() || m_sinceInput.hasExpired(InputMilliseconds))
        takeInput();
    throwIfRequested();
}

void Cancellation::throwIfRequested() const
{
    if (m_requested)
        throw Cancelled();
}

void Cancellation::runAside(const std::function<void()>& work)
{
    // A work shorter than one period would otherwise end before any input is taken, and the
    // cancel pressed as it started would be read only after it, by nobody.
    checkpoint();
    std::future<void> done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(InputMilliseconds)) != std::future_status::ready)
        takeInput();
    done.get();
}

} // namespace common
