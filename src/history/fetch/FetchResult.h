#pragma once

#include "history/fetch/ChannelStatistics.h"
#include "history/fetch/FetchOutcome.h"
#include "history/fetch/MeasurementStore.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace history {

// One event of a fetch as the event grid shows it: its date-time, kept as a number (the wall
// clock's WallClock(date, time).toMSecsSinceEpoch(); none for NULL) and written when shown,
// then the texts of its kind, device, value and description.
struct EventRow {
    std::optional<qint64> time;
    std::array<QString, 4> texts;
};
using EventRows = std::vector<EventRow>;

// The bytes events events take: the row, and the value's own text (a short number, in an
// allocation of its own); the kind is a constant text, devices and descriptions are shared.
inline qint64 EventBytes(qint64 events)
{
    constexpr qint64 ValueTextBytes = 48;
    return events * qint64(sizeof(EventRow) + ValueTextBytes);
}

// What one press of "Pobierz dane" brought: the range that was asked for, the measurement
// rows, the statistics over them and the events. The grids, the chart, the CSV export and the
// report all read this one value, so none of them can show another range than the others.
struct FetchResult {
    QDateTime rangeStart; // wall clock, held as UTC; invalid before any fetch
    QDateTime rangeEnd;
    std::shared_ptr<const MeasurementStore> store; // never null
    ChannelStatistics statistics;
    std::shared_ptr<const EventRows> events; // never null
    // What was promised and what arrived: anything but whole is a part of the range only.
    FetchOutcome outcome;

    // No rows of channelCount channels and no events, for the range start..end (none: nothing
    // was fetched yet).
    static FetchResult Empty(quint32 channelCount, const QDateTime& start = {}, const QDateTime& end = {});
};

} // namespace history
