#pragma once

#include <QListWidget>

namespace history {

class ChannelSelection;

// The chart's legend: one entry per channel of the reports tab's selection, written in the
// channel's colour, with a check box that shows or hides the channel when check boxes are
// on. It lives under the chart as a wrapping list so that 1800 entries stay usable.
class ChartLegend final : public QListWidget {
    Q_OBJECT
public:
    explicit ChartLegend(QWidget* parent = nullptr);

    // Shows the entries of selection from now on, and its check boxes change it.
    void watch(ChannelSelection& selection);
    void setCheckBoxes(bool on);
    bool checkBoxes() const { return m_checkBoxes; }

private:
    void scheduleRebuild();
    void rebuild();
    void showVisible(int first, int last);
    void applyCheck(QListWidgetItem* item);

    ChannelSelection* m_selection = nullptr;
    bool m_checkBoxes = true;
    bool m_updating = false;
    bool m_rebuildScheduled = false;
};

} // namespace history
