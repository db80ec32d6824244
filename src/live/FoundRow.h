#pragma once

#include <QPointer>
#include <QRect>

class QFrame;
class QScrollArea;

namespace live {

// The mark behind the live row that a search or the alarm key went to: a pale band under
// the row's controls, made the first time it is needed.
class FoundRow {
public:
    // Marks rect of the scrolled rows and scrolls it into view.
    void show(QScrollArea& scrollBox, const QRect& rect);
    void hide();
    bool isShown() const;

private:
    QPointer<QFrame> m_band; // owned by the rows' parent, which may go first
};

} // namespace live
