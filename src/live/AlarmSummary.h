#pragma once

#include <QString>
#include <array>
#include <optional>

namespace live {

class LiveView;

// How many channels of the live view show each alarm state: codes 1 to 4 are alarms (the
// orange and red dots), code 5 a sensor fault (the blue dot), counted apart.
struct AlarmCounts {
    std::array<quint32, 6> byCode{};

    quint32 inAlarm() const { return byCode[1] + byCode[2] + byCode[3] + byCode[4]; }
    quint32 faults() const { return byCode[5]; }
    bool operator==(const AlarmCounts&) const = default;
};

bool IsAlarm(quint8 code);
AlarmCounts CountAlarms(const LiveView& view);
// The counts per state, one line each; empty when no channel is in alarm or faulty.
QString AlarmToolTip(const AlarmCounts& counts);
// The next channel in alarm after from (before it, backwards), going round from the top
// (the bottom) at the end; without from, the first (the last). Nothing when none is in alarm.
std::optional<quint32> NextInAlarm(const LiveView& view, std::optional<quint32> from, bool backwards);

} // namespace live
