/*
 * Builds an empty FetchResult for a range: a store of channelCount channels with no rows and an
 * empty event list, so neither pointer is null.
 */
#include "history/fetch/FetchResult.h"

namespace history {

FetchResult FetchResult::Empty(quint32 channelCount, const QDateTime& start, const QDateTime& end)
{
    FetchResult result;
    result.rangeStart = start;
    result.rangeEnd = end;
    result.store = std::make_shared<const MeasurementStore>(channelCount);
    result.events = std::make_shared<const EventRows>();
    return result;
}

} // namespace history
