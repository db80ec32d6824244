#include "live/FoundRow.h"

#include <QFrame>
#include <QScrollArea>

namespace live {

void FoundRow::show(QScrollArea& scrollBox, const QRect& rect)
{
    QWidget* rows = scrollBox.widget();
    if (!m_band || m_band->parentWidget() != rows) {
        delete m_band.data();
        m_band = new QFrame(rows);
        m_band->setObjectName(QStringLiteral("ViewFound"));
        // Laid over the row, see-through: the row's own labels repaint as they change
        // underneath without a stacking order to keep.
        m_band->setStyleSheet(QStringLiteral("#ViewFound { background: rgba(255, 200, 40, 70); border: 2px solid rgb(224, 150, 0); }"));
        m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_band->setGeometry(rect);
    m_band->show();
    m_band->raise();
    // The whole row with some room around it, so that it does not sit at the very edge.
    scrollBox.ensureVisible(rect.left(), rect.center().y(), 0, rect.height() + 48);
}

void FoundRow::hide()
{
    if (m_band)
        m_band->hide();
}

} // namespace live
