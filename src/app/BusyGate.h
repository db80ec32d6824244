#pragma once

#include "common/Cancellation.h"

#include <QObject>
#include <functional>

class QAbstractButton;
class QWidget;

namespace app {

// A fetch, a CSV export or a report holds the window until it ends. What the operator clicks
// or types meanwhile is dropped, so that a second click on the button does not run the whole
// work again, with two exceptions: Escape and the cancel button ("Przerwij", shown only while
// a work runs) cancel the work, which takes the input through cancellation() while it runs.
// A close request is kept and made again when the work ends, to be asked as always.
class BusyGate final : public QObject {
    Q_OBJECT
public:
    BusyGate(QWidget& window, QAbstractButton& cancelButton);

    // Runs work holding the window; the input queued meanwhile goes when it ends, before its
    // error, which goes on, is shown. The queue is emptied once the error has been caught,
    // never while it unwinds the stack.
    void hold(const std::function<void()>& work);
    // Whether a work holds the window now.
    bool holding() const { return m_works > 0; }
    // What the work asks whether it is cancelled, and through which it lets the window take
    // the operator's input.
    common::Cancellation& cancellation() { return m_cancellation; }

    // For the window's close event: true when a work holds the window, and the request is
    // made again once it ends.
    bool deferClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One work fewer holds the window; the last one delivers the queued events, the window's
    // input to nobody.
    void release();

    QWidget& m_window;
    QAbstractButton& m_cancelButton;
    common::Cancellation m_cancellation;
    int m_works = 0;
    bool m_closeDeferred = false;
};

} // namespace app
