/*
 * Keeps the channel list and one shown flag per channel in two parallel vectors. A new list emits
 * channelsChanged, and flag changes emit visibilityChanged over the span of indexes touched. Bulk
 * changes go through one template that applies an optional flag per channel and signals once.
 */
#include "history/chart/ChannelSelection.h"

#include <algorithm>
#include <optional>

namespace history {

void ChannelSelection::setChannels(std::vector<Channel> channels)
{
    m_channels = std::move(channels);
    // Every new channel starts shown, with both vectors of the same length.
    m_visible.assign(m_channels.size(), true);
    emit channelsChanged();
}

void ChannelSelection::setVisible(int index, bool visible)
{
    // An index out of range or an unchanged flag emits nothing.
    if (index < 0 || index >= count() || m_visible[std::size_t(index)] == visible)
        return;
    m_visible[std::size_t(index)] = visible;
    emit visibilityChanged(index, index);
}

template <typename Choice>
void ChannelSelection::setVisibleWhere(Choice choice)
{
    // The span runs from the first to the last changed entry and may include unchanged ones:
    // changes at 2 and 5 signal 2 to 5.
    int first = count();
    int last = -1;
    for (int i = 0; i < count(); ++i) {
        const std::optional<bool> visible = choice(m_channels[std::size_t(i)]);
        if (visible && *visible != m_visible[std::size_t(i)]) {
            m_visible[std::size_t(i)] = *visible;
            first = std::min(first, i);
            last = i;
        }
    }
    if (last >= 0)
        emit visibilityChanged(first, last);
}

void ChannelSelection::setAllVisible(bool visible)
{
    setVisibleWhere([visible](const Channel&) { return std::optional(visible); });
}

void ChannelSelection::setGroupVisible(const QString& group, bool visible)
{
    setVisibleWhere([&](const Channel& channel) {
        return channel.group == group ? std::optional(visible) : std::nullopt;
    });
}

void ChannelSelection::showOnlyGroup(const QString& group)
{
    // A flag is always given here, so channels of other groups are hidden; setGroupVisible gives
    // nothing for them and leaves them as they were.
    setVisibleWhere([&](const Channel& channel) { return std::optional(channel.group == group); });
}

std::vector<QColor> ChannelSelection::colours() const
{
    std::vector<QColor> colours;
    colours.reserve(m_channels.size());
    for (const Channel& channel : m_channels)
        colours.push_back(channel.colour);
    return colours;
}

} // namespace history
