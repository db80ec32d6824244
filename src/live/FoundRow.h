#pragma once

#include <QPointer>
#include <QRect>

class QFrame;
class QScrollArea;

namespace live {

// The mark of the live row that a search or the alarm key went to: a see-through band with
// a border laid over the row, made the first time it is needed.
class FoundRow {
public:
    // Marks rect of the scrolled rows and scrolls it into view.
    void show(QScrollArea& scrollBox, const QRect& rect);
    void hide();

private:
    QPointer<QFrame> m_band; // owned by the rows' parent, which may go first
};

} // namespace live
