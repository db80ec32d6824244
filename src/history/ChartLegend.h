#pragma once

#include <QListWidget>
#include <optional>
#include <vector>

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
    // While searching, only the entries of the channels found; every entry otherwise.
    void showOnly(const std::vector<quint32>& channels, bool searching);
    // Marks a channel's entry and scrolls to it; nothing: no entry is marked.
    void showFound(std::optional<quint32> channel);

protected:
    // With check boxes, a right click on an entry offers to tick by the channel's group.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void showVisible(int first, int last);
    void applyCheck(QListWidgetItem* item);
    void applyFilter();
    void markFound(bool marked);

    ChannelSelection* m_selection = nullptr;
    bool m_checkBoxes = true;
    bool m_updating = false;
    bool m_rebuildScheduled = false;
    std::optional<std::vector<bool>> m_shownBySearch; // per entry, while searching
    std::optional<quint32> m_found;
};

} // namespace history
