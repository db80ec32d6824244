/*
 * Shows a ChannelSelection as a wrapping list of coloured entries and keeps the two in step both
 * ways. Changes to the channel list are gathered into one queued rebuild, and visibility changes
 * only re-tick the entries concerned. Ticking an entry sets the channel's visibility, unless
 * m_updating marks the change as the legend's own. A search filter hides entries, and a found
 * channel gets a highlighted background; both work by row, which equals the channel index because
 * entries are built in channel order. With check boxes on, a context menu ticks channels by group.
 */
#include "history/ChartLegend.h"

#include "history/chart/ChannelSelection.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QTextDocument>

namespace history {

namespace {

// A long name is cut (with "…") at this width; its tool tip tells it whole.
constexpr int MaxEntryWidth = 240;

// A text from the database as a menu entry: an "&" is a letter, not a shortcut mark.
QString MenuText(QString text)
{
    // Each "&" becomes "&&", so "A&B" shows as "A&B" instead of underlining B.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ChartLegend::ChartLegend(QWidget* parent)
    : QListWidget(parent)
{
    // Entries flow in rows that wrap again whenever the widget is resized.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Each entry as wide as its name needs, up to MaxEntryWidth.
    setUniformItemSizes(false);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // itemChanged also fires for the legend's own setCheckState and setBackground calls;
    // applyCheck ignores those through m_updating.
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
    // While one rebuild is queued, further changes add nothing; rebuild clears the flag first, so
    // a later change queues a new one.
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
    // Room for the indicator plus 8 px of padding, e.g. a 13 px indicator gives 21.
    const int checkBoxWidth = m_checkBoxes ? style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 8 : 0;
    const int height = fontMetrics().height() + 6;
    for (int i = 0; m_selection && i < m_selection->count(); ++i) {
        const QString& name = m_selection->channel(i).name;
        auto* item = new QListWidgetItem(name, this);
        item->setForeground(m_selection->channel(i).colour);
        // For example a 100 px name with a 21 px check box gives 133 px; any name needing over 240
        // px is cut.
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
    // A search goes on over the new entries, which need not be the channels it found.
    m_found.reset();
    if (m_shownBySearch)
        m_shownBySearch->assign(std::size_t(count()), true);
    applyFilter();
}

void ChartLegend::showVisible(int first, int last)
{
    if (!m_checkBoxes)
        return;
    m_updating = true;
    // The range is clamped to existing entries; a negative first counts from 0.
    for (int index = std::max(first, 0); index <= last && index < count(); ++index)
        item(index)->setCheckState(m_selection->isVisible(index) ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
}

void ChartLegend::applyCheck(QListWidgetItem* entry)
{
    if (!m_updating && m_checkBoxes && m_selection)
        m_selection->setVisible(row(entry), entry->checkState() == Qt::Checked);
}


void ChartLegend::showOnly(const std::vector<quint32>& channels, bool searching)
{
    if (!searching) {
        m_shownBySearch.reset();
    } else {
        // One flag per entry, all hidden at first; channels past the last entry are ignored and
        // duplicates are harmless.
        m_shownBySearch.emplace(std::size_t(count()), false);
        for (const quint32 channel : channels) {
            if (channel < m_shownBySearch->size())
                (*m_shownBySearch)[channel] = true;
        }
    }
    applyFilter();
}

void ChartLegend::applyFilter()
{
    for (int index = 0; index < count(); ++index) {
        const bool hidden = m_shownBySearch && !(*m_shownBySearch)[std::size_t(index)];
        // Only rows whose state changes are touched.
        if (isRowHidden(index) != hidden)
            setRowHidden(index, hidden);
    }
}

void ChartLegend::showFound(std::optional<quint32> channel)
{
    // The old entry is unmarked before the index is replaced; a channel without an entry counts as
    // none.
    markFound(false);
    m_found = channel && *channel < quint32(count()) ? channel : std::nullopt;
    markFound(true);
    if (m_found)
        scrollToItem(item(int(*m_found)));
}

void ChartLegend::markFound(bool marked)
{
    if (!m_found)
        return;
    m_updating = true;
    // setBackground emits itemChanged, hence m_updating around it.
    item(int(*m_found))->setBackground(marked ? QBrush(QColor(0xFF, 0xE8, 0x9C)) : QBrush());
    m_updating = false;
}

void ChartLegend::contextMenuEvent(QContextMenuEvent* event)
{
    const QListWidgetItem* entry = itemAt(event->pos());
    if (!m_checkBoxes || !m_selection || !entry)
        return;
    const QString group = m_selection->channel(row(entry)).group;
    // The lambdas capture this pointer copy; passing selection as each action's context ties the
    // actions to its lifetime.
    ChannelSelection* const selection = m_selection;
    auto* menu = new QMenu(this);
    // popup does not block, so the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString named = group.isEmpty() ? QString() : QStringLiteral(" „") + MenuText(group) + QStringLiteral("”");
    const QString only = group.isEmpty() ? QStringLiteral("Zaznacz tylko kanały bez grupy") : QStringLiteral("Zaznacz tylko grupę") + named;
    const QString tick = group.isEmpty() ? QStringLiteral("Zaznacz kanały bez grupy") : QStringLiteral("Zaznacz grupę") + named;
    const QString untick = group.isEmpty() ? QStringLiteral("Odznacz kanały bez grupy") : QStringLiteral("Odznacz grupę") + named;
    menu->addAction(only, selection, [selection, group] { selection->showOnlyGroup(group); });
    menu->addAction(tick, selection, [selection, group] { selection->setGroupVisible(group, true); });
    menu->addAction(untick, selection, [selection, group] { selection->setGroupVisible(group, false); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Zaznacz wszystkie"), selection, [selection] { selection->setAllVisible(true); });
    menu->addAction(QStringLiteral("Odznacz wszystkie"), selection, [selection] { selection->setAllVisible(false); });
    menu->popup(event->globalPos());
}

} // namespace history
