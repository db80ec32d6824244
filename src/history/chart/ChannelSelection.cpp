#include "history/chart/ChannelSelection.h"

#include <algorithm>

namespace history {

void ChannelSelection::setChannels(std::vector<Channel> channels)
{
    m_channels = std::move(channels);
    m_visible.assign(m_channels.size(), true);
    emit channelsChanged();
}

void ChannelSelection::setVisible(int index, bool visible)
{
    if (index < 0 || index >= count() || m_visible[std::size_t(index)] == visible)
        return;
    m_visible[std::size_t(index)] = visible;
    emit visibilityChanged(index, index);
}

void ChannelSelection::setAllVisible(bool visible)
{
    if (std::find(m_visible.begin(), m_visible.end(), !visible) == m_visible.end())
        return;
    m_visible.assign(m_visible.size(), visible);
    emit visibilityChanged(0, count() - 1);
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
