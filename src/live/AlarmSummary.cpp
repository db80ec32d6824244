/*
 * Counts, per alarm code, the dots that a LiveView shows, turns those counts into a tooltip, and
 * walks the rows round to the next channel in alarm. Only codes 1 to 4 count as alarms; code 5 is
 * counted apart as a fault.
 */
#include "live/AlarmSummary.h"

#include "live/LiveView.h"

namespace live {

bool IsAlarm(quint8 code)
{
    return code >= 1 && code <= 4;
}

AlarmCounts CountAlarms(const LiveView& view)
{
    AlarmCounts counts;
    for (quint32 channel = 0; channel < view.LiveRowCount(); ++channel) {
        const quint8 code = view.shownAlarm(channel);
        // Codes past byCode's six slots are left uncounted. Code 0 (no dot) is counted too.
        if (code < counts.byCode.size())
            ++counts.byCode[code];
    }
    return counts;
}

QString AlarmToolTip(const AlarmCounts& counts)
{
    if (counts.inAlarm() == 0 && counts.faults() == 0)
        return {};
    const auto line = [&](const char16_t* state, int code) {
        return QLatin1Char('\n') + QString::fromUtf16(state) + QString::number(counts.byCode[std::size_t(code)]);
    };
    return QStringLiteral("Kanały w alarmie: ") + QString::number(counts.inAlarm())
        + line(u"Alarm 1, próg górny [!1H]: ", 1) + line(u"Alarm 1, próg dolny [!1L]: ", 2)
        + line(u"Alarm 2, próg górny [!2H]: ", 3) + line(u"Alarm 2, próg dolny [!2L]: ", 4)
        + line(u"Awaria czujnika [!K]: ", 5);
}

std::optional<quint32> NextInAlarm(const LiveView& view, std::optional<quint32> from, bool backwards)
{
    const quint32 rows = view.LiveRowCount();
    if (rows == 0)
        return std::nullopt;
    // Starting just outside the rows makes the first step land on the first (or last) row.
    qint64 channel = from && *from < rows ? qint64(*from) : (backwards ? qint64(rows) : -1);
    // At most rows steps, so each row is checked once, and from itself is checked last.
    for (quint32 step = 0; step < rows; ++step) {
        // The second modulo keeps negatives in range: with 5 rows, going back from 0 gives (-1 % 5
        // + 5) % 5 = 4.
        channel = ((backwards ? channel - 1 : channel + 1) % qint64(rows) + qint64(rows)) % qint64(rows);
        if (IsAlarm(view.shownAlarm(quint32(channel))))
            return quint32(channel);
    }
    return std::nullopt;
}

} // namespace live
