#include "history/ChartLegend.h"

#include "history/chart/ChannelSelection.h"

#include <QStyle>
#include <QTextDocument>

namespace history {

namespace {

// A long name is cut (with "…") at this width; its tool tip tells it whole.
constexpr int MaxEntryWidth = 240;

} // namespace

ChartLegend::ChartLegend(QWidget* parent)
    : QListWidget(parent)
{
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Each entry as wide as its name needs, up to MaxEntryWidth.
    setUniformItemSizes(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QListWidget::itemChanged, this, &ChartLegend::applyCheck);
}

void ChartLegend::watch(ChannelSelection& selection)
{
    m_selection = &selection;
    // Channels come and go by the thousand at connect and disconnect: one rebuild afterwards.
    connect(&selection, &ChannelSelection::channelsChanged, this, &ChartLegend::scheduleRebuild);
    connect(&selection, &ChannelSelection::visibilityChanged, this, &ChartLegend::showVisible);
    rebuild();
}

void ChartLegend::setCheckBoxes(bool on)
{
    m_checkBoxes = on;
    rebuild();
}

void ChartLegend::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(this, &ChartLegend::rebuild, Qt::QueuedConnection);
}

void ChartLegend::rebuild()
{
    m_rebuildScheduled = false;
    m_updating = true;
    clear();
    const int checkBoxWidth = m_checkBoxes ? style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 8 : 0;
    const int height = fontMetrics().height() + 6;
    for (int i = 0; m_selection && i < m_selection->count(); ++i) {
        const QString& name = m_selection->channel(i).name;
        auto* item = new QListWidgetItem(name, this);
        item->setForeground(m_selection->channel(i).colour);
        item->setSizeHint(QSize(std::min(fontMetrics().horizontalAdvance(name) + checkBoxWidth + 12, MaxEntryWidth), height));
        // Converted as text: a tool tip that looks like markup would be shown as HTML.
        item->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
        if (m_checkBoxes) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(m_selection->isVisible(i) ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    m_updating = false;
}

void ChartLegend::showVisible(int first, int last)
{
    if (!m_checkBoxes)
        return;
    m_updating = true;
    for (int index = std::max(first, 0); index <= last && index < count(); ++index)
        item(index)->setCheckState(m_selection->isVisible(index) ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
}

void ChartLegend::applyCheck(QListWidgetItem* entry)
{
    if (!m_updating && m_checkBoxes && m_selection)
        m_selection->setVisible(row(entry), entry->checkState() == Qt::Checked);
}

} // namespace history
