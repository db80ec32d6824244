/*
 * Formats a fetch's measurement store and event rows as text tables. Row 0 is the header, and data
 * row r reads store or event row r-1. A fetch with nothing in it still reports one blank data row.
 * cellText() builds QStrings for display, while appendAsciiCell() and appendAsciiRows() write
 * bytes straight into a QByteArray. Both return false where the locale's format is not plain
 * ASCII, leaving that cell to the caller. appendAsciiRows() is the bulk path: CellFrames
 * precomputes every framed NULL and alarm text, and each row is written into room reserved ahead
 * in out.
 */
#include "history/fetch/FetchTexts.h"

#include "common/DateTimeText.h"
#include "db/Alarm.h"
#include "db/ChannelTable.h"
#include "history/fetch/MeasurementStore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace history {

namespace {
// The same mark serves NULL values, NULL alarms and NULL times.
const QLatin1String NullText("- ");

// An alarm cell's text: the marker of its code, "- " for NULL.
QLatin1String AlarmText(quint8 code)
{
    // NullAlarm (0xFF) gives NullText; every other code goes through its marker.
    return code == MeasurementStore::NullAlarm ? NullText : db::AlarmMarkerOfCode(code);
}

// The wall-clock date-time appended as bytes, only where the locale writes date-times as
// numbers and separators.
bool AppendDateTime(const common::DateTimeFormatter& dateTimes, qint64 wallClockMSecs, QByteArray& out)
{
    std::array<char, common::DateTimeFormatter::MaxAsciiLength> bytes;
    // writeAscii returns nullptr when the locale's date-time is not plain ASCII. In that case
    // nothing is appended and false is returned.
    const char* const end = dateTimes.writeAscii(bytes.data(), wallClockMSecs);
    if (end)
        out.append(bytes.data(), end - bytes.data());
    return end != nullptr;
}
} // namespace

QStringList MeasurementHeader(const db::ChannelTable& channels, quint32 count)
{
    // The header has 1 + 2*count entries, matching the cell layout: column 0 is the time, column
    // 2c+1 the value of channel c, and column 2c+2 its alarm.
    QStringList header{QStringLiteral("Data godzina")};
    const QString alarmHeader = QStringLiteral("[!]");
    for (quint32 i = 0; i < count; ++i)
        header << channels.NAME[i] << alarmHeader;
    return header;
}

QStringList EventHeader()
{
    return {QStringLiteral("Data godzina"), QStringLiteral("Typ"), QStringLiteral("Urządzenie"), QStringLiteral("Wartość"),
            QStringLiteral("Opis")};
}

MeasurementTexts::MeasurementTexts(std::shared_ptr<const MeasurementStore> store, const db::ChannelTable& channels)
    : m_store(std::move(store))
    , m_header(MeasurementHeader(channels, m_store->channelCount()))
    , m_decimals(channels.DOT.begin(), channels.DOT.begin() + m_store->channelCount())
{
}

int MeasurementTexts::rowCount() const
{
    // The max with 1 keeps one blank data row for an empty store, and the +1 adds the header: 0
    // rows give 2, and 5 rows give 6.
    return int(std::max<qsizetype>(m_store->rowCount(), 1) + 1);
}

int MeasurementTexts::columnCount() const
{
    return int(m_header.size());
}

QString MeasurementTexts::cellText(int column, int row) const
{
    if (row == 0)
        return m_header.value(column);
    const qsizetype storeRow = row - 1;
    // The blank row of an empty store, and any row past the end, give empty text.
    if (storeRow < 0 || storeRow >= m_store->rowCount())
        return {};
    if (column == 0)
        return m_dateTimes.text(m_store->rowDateTime(storeRow));
    // For example, column 5 gives channel 2, and being odd it is the value; column 6 gives channel
    // 2's alarm.
    const auto channel = quint32((column - 1) / 2);
    if (channel >= m_store->channelCount())
        return {};
    if (column % 2 == 1) {
        const float value = m_store->values(channel)[std::size_t(storeRow)];
        return MeasurementStore::isNull(value) ? QString(NullText) : m_format.text(value, m_decimals[channel]);
    }
    const quint8 alarm = m_store->alarms(channel)[std::size_t(storeRow)];
    return AlarmText(alarm);
}

bool MeasurementTexts::appendAsciiCell(int column, int row, QByteArray& out) const
{
    // There is no header row here: row 0 gives store row -1 and returns false.
    const qsizetype storeRow = row - 1;
    const auto channel = quint32((column - 1) / 2);
    if (storeRow < 0 || storeRow >= m_store->rowCount())
        return false;
    if (column == 0)
        return AppendDateTime(m_dateTimes, m_store->rowTimes()[std::size_t(storeRow)], out);
    if (channel >= m_store->channelCount())
        return false;
    if (column % 2 == 1) {
        const float value = m_store->values(channel)[std::size_t(storeRow)];
        if (MeasurementStore::isNull(value)) {
            out.append(NullText);
            return true;
        }
        // A NULL is written even without an ASCII separator, but a number needs one.
        if (!m_format.hasAsciiSeparator())
            return false;
        m_format.appendAscii(out, value, m_decimals[channel]);
        return true;
    }
    const quint8 alarm = m_store->alarms(channel)[std::size_t(storeRow)];
    out.append(AlarmText(alarm));
    return true;
}

namespace {

// The short texts of the measurement cells, each between a prefix and a suffix, as fixed
// 16-byte moves: the markers of every alarm code and the NULL mark, and the frame of a
// value. Millions of cells are written this way.
class CellFrames {
public:
    // put() always copies all Room bytes, whatever the field's size, so every destination must
    // have Room bytes free. The static_assert below checks that a prefix, a suffix and a marker of
    // up to five bytes fit.
    static constexpr qsizetype Room = 16;

    CellFrames(QByteArrayView prefix, QByteArrayView suffix)
        : m_prefixSize(prefix.size())
        , m_suffixSize(suffix.size())
    {
        std::copy(prefix.begin(), prefix.end(), m_prefix.begin());
        std::copy(suffix.begin(), suffix.end(), m_suffix.begin());
        const auto frame = [&](QLatin1String text) {
            Field field{};
            // The copies nest from the inside: the prefix first, then the text, then the suffix.
            char* const end = std::copy(suffix.begin(), suffix.end(),
                                        std::copy(text.begin(), text.end(),
                                                  std::copy(prefix.begin(), prefix.end(), field.bytes.begin())));
            field.size = end - field.bytes.begin();
            return field;
        };
        m_null = frame(NullText);
        // All 256 codes are framed, so alarm() can index with any quint8 without a check.
        for (std::size_t code = 0; code < m_alarms.size(); ++code)
            m_alarms[code] = frame(AlarmText(quint8(code)));
    }

    // At out, which has room for Room bytes beyond what it keeps.
    char* null(char* out) const { return put(out, m_null); }
    char* alarm(char* out, quint8 code) const { return put(out, m_alarms[code]); }
    char* prefix(char* out) const
    {
        // The whole array is copied, but the pointer only moves past the real prefix. The extra
        // bytes are overwritten by the next write or cut by the final resize.
        std::memcpy(out, m_prefix.data(), m_prefix.size());
        return out + m_prefixSize;
    }
    char* suffix(char* out) const
    {
        std::memcpy(out, m_suffix.data(), m_suffix.size());
        return out + m_suffixSize;
    }

private:
    struct Field {
        std::array<char, Room> bytes;
        qsizetype size;
    };
    static char* put(char* out, const Field& field)
    {
        std::memcpy(out, field.bytes.data(), Room);
        return out + field.size;
    }

    std::array<char, TextTable::MaxFrameBytes> m_prefix{};
    std::array<char, TextTable::MaxFrameBytes> m_suffix{};
    qsizetype m_prefixSize;
    qsizetype m_suffixSize;
    Field m_null;
    std::array<Field, 256> m_alarms;
};
static_assert(2 * TextTable::MaxFrameBytes + 5 <= CellFrames::Room, "the longest marker with its frame");

} // namespace

bool MeasurementTexts::appendAsciiRows(int firstRow, int endRow, const RowFrame& frame, QByteArray& out) const
{
    const qsizetype first = firstRow - 1;
    const quint32 channels = m_store->channelCount();
    // endRow is exclusive. Rows firstRow..endRow-1 read store rows firstRow-1..endRow-2, so
    // endRow-1 may equal rowCount: a 10-row store is written whole with 1 and 11. A frame longer
    // than MaxFrameBytes would overflow the CellFrames arrays, so it is refused.
    if (first < 0 || endRow < firstRow || endRow - 1 > m_store->rowCount() || !m_format.hasAsciiSeparator() || frame.prefix.size() > MaxFrameBytes || frame.suffix.size() > MaxFrameBytes)
        return false;
    const CellFrames frames(frame.prefix, frame.suffix);
    struct Channel {
        const float* values;
        const quint8* alarms;
        int dot;
    };
    // The per-channel pointers start at first, so the inner loop indexes by row alone.
    std::vector<Channel> columns;
    columns.reserve(channels);
    for (quint32 channel = 0; channel < channels; ++channel)
        columns.push_back({m_store->values(channel).data() + first, m_store->alarms(channel).data() + first,
                           m_decimals[channel]});
    // Rows are written in place with room for their longest texts, and the bytes are cut to
    // what was written at the end. A row reads one value of every channel; the next rows
    // read the same cache lines.
    const qsizetype rowRoom = qsizetype(channels) * (2 * (frame.prefix.size() + frame.suffix.size()) + CellFrames::Room
                                                     + common::FixedPointFormat::MaxAsciiLength)
                              + 2 * MaxFrameBytes + common::DateTimeFormatter::MaxAsciiLength + frame.rowEnd.size();
    // Keeps at least rowRoom bytes past length. For example, a size of 1000 with length 900 and
    // rowRoom 200 grows to max(2000, 1100) = 2000. A resize may move the data, so callers pass
    // offsets and take back a fresh pointer.
    const auto roomAt = [&](qsizetype length) {
        if (out.size() - length < rowRoom)
            out.resize(std::max(2 * out.size(), length + rowRoom));
        return out.data() + length;
    };
    const qint64* const times = m_store->rowTimes().data() + first;
    char* next = roomAt(out.size());
    for (int row = 0; row < endRow - firstRow; ++row) {
        // next is turned into an offset before roomAt, because a resize would leave it pointing at
        // freed memory.
        next = roomAt(next - out.constData());
        // The prefix is written at next without moving next. If the date-time fails, the resize
        // below drops that prefix.
        if (char* const dateTime = m_dateTimes.writeAscii(frames.prefix(next), times[row])) {
            next = frames.suffix(dateTime);
        } else {
            // The locale writes date-times otherwise: the caller writes the first cell.
            out.resize(next - out.constData());
            // out was cut to the bytes written, so the caller's cell follows them directly.
            frame.firstCell(firstRow + row, out);
            next = roomAt(out.size());
        }
        for (const Channel& channel : columns) {
            const float value = channel.values[row];
            // A NULL takes the precomputed framed mark; a value is written as prefix, number and
            // suffix. The alarm's framed marker follows either way.
            next = MeasurementStore::isNull(value)
                       ? frames.null(next)
                       : frames.suffix(m_format.writeAscii(frames.prefix(next), value, channel.dot));
            next = frames.alarm(next, channel.alarms[row]);
        }
        next = std::copy(frame.rowEnd.begin(), frame.rowEnd.end(), next);
    }
    // Cuts the unused room left by the last row.
    out.resize(next - out.constData());
    return true;
}

EventTexts::EventTexts(std::shared_ptr<const EventRows> rows)
    : m_rows(std::move(rows))
    , m_header(EventHeader())
{
}

int EventTexts::rowCount() const
{
    return int(std::max<std::size_t>(m_rows->size(), 1) + 1);
}

int EventTexts::columnCount() const
{
    return int(m_header.size());
}

const EventRow* EventTexts::event(int row) const
{
    const qsizetype index = row - 1;
    // Gives null for the header row, for the blank row of an empty list and for anything out of
    // range.
    return index < 0 || index >= qsizetype(m_rows->size()) ? nullptr : &(*m_rows)[std::size_t(index)];
}

QString EventTexts::cellText(int column, int row) const
{
    if (row == 0)
        return m_header.value(column);
    const EventRow* const shown = event(row);
    // Columns 1 to 4 map to texts[0..3]; for example, column 4 is the description.
    if (!shown || column < 0 || column > int(shown->texts.size()))
        return {};
    if (column > 0)
        return shown->texts[std::size_t(column - 1)];
    return shown->time ? m_dateTimes.text(common::WallClockFromMSecs(*shown->time)) : QString(NullText);
}

bool EventTexts::appendAsciiCell(int column, int row, QByteArray& out) const
{
    const EventRow* const shown = event(row);
    // Only the date-time column is written as bytes. Every other column and a NULL time give
    // false.
    return column == 0 && shown && shown->time && AppendDateTime(m_dateTimes, *shown->time, out);
}

} // namespace history
