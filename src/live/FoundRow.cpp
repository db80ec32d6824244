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
        m_band->setAutoFillBackground(true);
        QPalette pale = m_band->palette();
        pale.setColor(QPalette::Window, QColor(0xFF, 0xE8, 0x9C));
        m_band->setPalette(pale);
        m_band->setFrameShape(QFrame::Box);
        m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_band->setGeometry(rect);
    m_band->lower();
    m_band->show();
    // The whole row with some room around it, so that it does not sit at the very edge.
    scrollBox.ensureVisible(rect.left(), rect.center().y(), 0, rect.height() + 48);
}

void FoundRow::hide()
{
    if (m_band)
        m_band->hide();
}

bool FoundRow::isShown() const
{
    return m_band && m_band->isVisible();
}

} // namespace live
