/*
 * Builds the labelled rows printed beside a report page's chart: header rows followed by a
 * channel's description, alarm thresholds and fetch statistics, each value already turned to text.
 * SummaryTableOf reads the channel's columns from the source's channel table and the fetch's
 * statistics record, and ShortenText trims the name to fit its cell.
 */
#include "report/SummaryTable.h"

#include "common/DateTimeText.h"
#include "common/ValueText.h"
#include "db/ChannelTable.h"
#include "history/fetch/ChannelStatistics.h"
#include "report/ReportSource.h"

#include <algorithm>
#include <string>

namespace report {

namespace {

// The longest name that is shown whole; a longer one keeps 14 characters, then "..." and its last
// character, 18 in all.
constexpr qint32 NameLength = 18;

} // namespace

SummaryTable SummaryTableOf(const ReportSource& source, quint32 channel, const common::FixedPointFormat& format)
{
    const db::ChannelTable& channels = source.channels;
    const history::ChannelStatistics::Record& statistics = source.fetch.statistics[channel];
    // Passed with format to every threshold and statistic, so all numbers on one page use the same
    // dot value.
    const qint32 dot = channels.DOT[channel];
    const auto threshold = [&](float value) { return db::ThresholdText(value, dot, format); };
    // A channel without samples has no extremes and no average: its zeros are not measured.
    const auto statistic = [&](float value) {
        return statistics.sampleCount > 0 ? format.text(value, dot) : QStringLiteral("-");
    };
    // Rows flagged true are headers with an empty value; the page printer draws them inverted.
    return {{
        {QStringLiteral("OPIS"), true, {}},
        {QStringLiteral("Nazwa"), false, ShortenText(db::FieldText(channels.NAME[channel]), NameLength)},
        {QStringLiteral("Grupa"), false, db::FieldText(channels.POSITION_1[channel])},
        {QStringLiteral("Podgrupa"), false, db::FieldText(channels.POSITION_2[channel])},
        {QStringLiteral("Jednostka"), false, db::FieldText(channels.UNIT[channel])},
        {QStringLiteral("USTAWIENIA"), true, {}},
        {QStringLiteral("A1 :: próg górny"), false, threshold(channels.A1_H[channel])},
        {QStringLiteral("A1 :: hist.  +/-"), false, threshold(channels.A1_HIS[channel])},
        {QStringLiteral("A1 :: próg dolny"), false, threshold(channels.A1_L[channel])},
        {QStringLiteral("A2 :: próg górny"), false, threshold(channels.A2_H[channel])},
        {QStringLiteral("A2 :: hist.  +/-"), false, threshold(channels.A2_HIS[channel])},
        {QStringLiteral("A2 :: próg dolny"), false, threshold(channels.A2_L[channel])},
        {QStringLiteral("STATYSTYKA"), true, {}},
        {QStringLiteral("Liczba próbek"), false, QString::number(statistics.sampleCount)},
        {QStringLiteral("Start"), false, common::DateTimeText(source.fetch.rangeStart)},
        {QStringLiteral("Stop"), false, common::DateTimeText(source.fetch.rangeEnd)},
        {QStringLiteral("Max"), false, statistic(statistics.maximum)},
        {QStringLiteral("Avg"), false, statistic(statistics.average)},
        {QStringLiteral("Min"), false, statistic(statistics.minimum)},
    }};
}

QString ShortenText(const QString& text, qint32 maxLength)
{
    // Counted in characters, so that a character outside the basic plane is never split.
    const std::u32string characters = text.toStdU32String();
    // Empty or short text is returned unchanged, and the empty check keeps back() from reading an
    // empty string.
    if (characters.empty() || qsizetype(characters.size()) <= maxLength)
        return text;
    // For example, maxLength 18 on a 25-character name keeps 14. Below 4 it keeps none, so the
    // result is "..." plus the last character, longer than maxLength.
    const std::size_t kept = std::size_t(std::max(maxLength - 4, 0));
    return QString::fromStdU32String(characters.substr(0, kept) + U"..." + characters.back());
}

} // namespace report
