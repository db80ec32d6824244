#include "app/BusyGate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <exception>

namespace app {

namespace {

// Long enough to take every event that queued up, short enough that a flood of them cannot
// keep the window from going on.
constexpr int DropMilliseconds = 200;

bool IsWithin(const QObject* watched, const QWidget& widget)
{
    for (const QObject* object = watched; object; object = object->parent())
        if (object == &widget)
            return true;
    return false;
}

} // namespace

BusyGate::BusyGate(QWidget& window, QAbstractButton& cancelButton)
    : QObject(&window)
    , m_window(window)
    , m_cancelButton(cancelButton)
{
    m_cancelButton.hide();
    connect(&m_cancelButton, &QAbstractButton::clicked, this, [this] { m_cancellation.request(); });
    // The button comes with the first look of a work for a cancel: a box that a work shows
    // before it starts (a refusal, a warning) offers nothing to cancel.
    m_cancellation.setInputTaker([this] {
        if (!holding())
            return;
        m_cancelButton.show();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
}

void BusyGate::hold(const std::function<void()>& work)
{
    if (m_works++ == 0) {
        m_cancellation.reset();
        qApp->installEventFilter(this);
    }
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    release();
    if (failure)
        std::rethrow_exception(failure);
}

void BusyGate::release()
{
    if (m_works == 1) {
        // Every queued event is delivered here, the window's input to nobody. A box opened
        // meanwhile is a window of its own and takes its input as always.
        QCoreApplication::processEvents(QEventLoop::AllEvents, DropMilliseconds);
        qApp->removeEventFilter(this);
        m_cancelButton.hide();
    }
    if (--m_works == 0 && m_closeDeferred) {
        m_closeDeferred = false;
        QTimer::singleShot(0, &m_window, [window = &m_window] { window->close(); });
    }
}

bool BusyGate::deferClose()
{
    if (m_works == 0)
        return false;
    m_closeDeferred = true;
    return true;
}

bool BusyGate::eventFilter(QObject* watched, QEvent* event)
{
    if (!event->isInputEvent() || !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_cancellation.request();
        return true;
    }
    // The cancel button takes its clicks while the work runs; afterwards it is hidden.
    if (m_works > 0 && m_cancelButton.isVisible() && IsWithin(watched, m_cancelButton))
        return QObject::eventFilter(watched, event);
    return true;
}

} // namespace app
