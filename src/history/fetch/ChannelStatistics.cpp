/*
 * Turns the running per-channel sums and extremes into the stored minimum, maximum, average and
 * count of each channel.
 */
#include "history/fetch/ChannelStatistics.h"

namespace history {

// Clamping the count to the table's capacity keeps storeInto within both arrays.
StatisticsAccumulator::StatisticsAccumulator(quint32 channelCount)
    : m_channelCount(std::min(channelCount, db::ChannelTable::Capacity))
{
}

void StatisticsAccumulator::storeInto(ChannelStatistics& statistics) const
{
    for (quint32 channel = 0; channel < m_channelCount; ++channel) {
        const Running& running = m_running[channel];
        statistics.records[channel] = running.count > 0
            ? ChannelStatistics::Record{running.minimum, running.maximum, float(running.sum / running.count), running.count}
            : ChannelStatistics::Record{};
    }
}

} // namespace history
