#pragma once

#include "live/AlarmSummary.h"

#include <QIcon>
#include <QObject>

class QTabWidget;
class QWidget;

namespace live { class LiveView; }

namespace app {

// The alarms of the live view at a glance: while a channel is in alarm, the live tab's icon
// carries a red mark and its tool tip counts the channels in each state; F8 (Shift+F8) goes
// to the next (previous) channel in alarm, on the live tab.
class LiveAlarms final : public QObject {
    Q_OBJECT
public:
    LiveAlarms(QTabWidget& tabs, QWidget& liveSheet, live::LiveView& view, QWidget& window);

private:
    void showCounts();
    void goToNext(bool backwards);

    QTabWidget& m_tabs;
    QWidget& m_sheet;
    live::LiveView& m_view;
    QIcon m_plainIcon;
    QIcon m_markedIcon;
    live::AlarmCounts m_counts;
};

// The icon with a red dot in its upper right corner.
QIcon WithAlarmMark(const QIcon& icon, const QSize& size);

} // namespace app
