/*
 * Marks the live tab while channels are in alarm and steps through them. The plain and marked
 * icons are made once, at construction. Each alarmsChanged from the view recounts the alarms,
 * swaps the tab's icon only when alarms appear or vanish, and rewrites the tool tip. F8 and
 * Shift+F8 jump from the view's found channel to the next or previous channel in alarm.
 */
#include "app/LiveAlarms.h"

#include "live/LiveView.h"

#include <QPainter>
#include <QShortcut>
#include <QTabWidget>
#include <QTextDocument>

namespace app {

QIcon WithAlarmMark(const QIcon& icon, const QSize& size)
{
    QPixmap marked = icon.pixmap(size);
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    // The dot's diameter is 42% of the icon's width (about 6.7 px on a 16 px icon), inset half a
    // pixel from the top right corner. Its white outline sets it off from the icon.
    const qreal diameter = size.width() * 0.42;
    const QRectF dot(size.width() - diameter - 0.5, 0.5, diameter, diameter);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0xE0, 0x10, 0x10));
    painter.drawEllipse(dot);
    painter.end();
    return QIcon(marked);
}

LiveAlarms::LiveAlarms(QTabWidget& tabs, QWidget& liveSheet, live::LiveView& view, QWidget& window)
    : QObject(&window)
    , m_tabs(tabs)
    , m_sheet(liveSheet)
    , m_view(view)
    , m_plainIcon(tabs.tabIcon(tabs.indexOf(&liveSheet)))
    , m_markedIcon(WithAlarmMark(m_plainIcon, tabs.iconSize()))
{
    connect(&view, &live::LiveView::alarmsChanged, this, &LiveAlarms::showCounts);
    const auto alarmKey = [&](const QKeySequence& key, bool backwards) {
        connect(new QShortcut(key, &window), &QShortcut::activated, this, [this, backwards] { goToNext(backwards); });
    };
    alarmKey(QKeySequence(Qt::Key_F8), false);
    alarmKey(QKeySequence(Qt::SHIFT | Qt::Key_F8), true);
}

void LiveAlarms::showCounts()
{
    // Counted only when a dot changed: most refreshes change none.
    const live::AlarmCounts counts = live::CountAlarms(m_view);
    if (counts == m_counts)
        return;
    const bool wasMarked = m_counts.inAlarm() > 0;
    m_counts = counts;
    const int tab = m_tabs.indexOf(&m_sheet);
    if (wasMarked != (counts.inAlarm() > 0))
        m_tabs.setTabIcon(tab, counts.inAlarm() > 0 ? m_markedIcon : m_plainIcon);
    const QString tip = live::AlarmToolTip(counts);
    // The plain-text tip is turned into rich text without wrapping, so each line stays whole. An
    // empty tip clears it.
    m_tabs.setTabToolTip(tab, tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap));
}

void LiveAlarms::goToNext(bool backwards)
{
    // Nothing happens when no channel is in alarm; otherwise the live tab is brought forward
    // before the channel is shown.
    if (const std::optional<quint32> channel = live::NextInAlarm(m_view, m_view.foundChannel(), backwards)) {
        m_tabs.setCurrentWidget(&m_sheet);
        m_view.showFound(channel);
    }
}

} // namespace app
