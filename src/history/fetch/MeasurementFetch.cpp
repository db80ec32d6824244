/*
 * Reads a range's measurement rows from a streamed query into a new MeasurementStore and
 * per-channel statistics. Calls go countRows(), then open() with that count, then read(). open()
 * sets the statement and resolves each channel's value and alarm column once. read() uses the
 * expected count and the time column that open() kept, and walks the cursor once. The destructor
 * closes the borrowed query, covering a sweep ended by an exception.
 */
#include "history/fetch/MeasurementFetch.h"

#include "db/Alarm.h"
#include "db/ChannelTable.h"
#include "db/Contract.h"
#include "history/fetch/HistoryQueries.h"
#include "platform/sql/SqlQuery.h"

namespace history {

MeasurementFetch::MeasurementFetch(sql::SqlQuery& query, const db::ChannelTable& channels)
    : m_query(query)
    , m_channels(channels)
    , m_statistics(channels.count)
{
}

MeasurementFetch::~MeasurementFetch()
{
    m_query.close();
}

qint64 MeasurementFetch::countRows(const QString& table, const QString& from, const QString& to)
{
    const sql::QueryCloser closer(m_query);
    m_query.setSql(RowCountQueryText(table, from, to));
    m_query.open();
    return m_query.eof() ? 0 : std::max<qint64>(qint64(m_query.toDouble(0)), 0);
}

void MeasurementFetch::open(const QString& table, const QString& from, const QString& to, qint64 expected)
{
    // An empty range runs no statement and leaves every field as it was.
    if (expected <= 0)
        return;
    m_query.setSql(MeasurementQueryText(table, from, to));
    m_query.open(sql::ResultMode::Streamed);
    m_timeColumn = m_query.fieldIndex(db::contract::DateTimeColumn);
    m_columns.clear();
    m_columns.reserve(m_channels.count);
    m_missingColumns.clear();
    for (quint32 i = 0; i < m_channels.count; ++i) {
        const QString& name = m_channels.NAME[i];
        const QString alarmName = db::contract::AlarmColumn(name);
        const std::optional<int> value = m_query.findField(name);
        const std::optional<int> alarm = m_query.findField(alarmName);
        if (!value)
            m_missingColumns.append(name);
        if (!alarm)
            m_missingColumns.append(alarmName);
        // A channel is kept only with both columns. For example, a found value with a missing
        // alarm puts one name in the missing list and leaves that channel's cells NULL.
        if (value && alarm)
            m_columns.push_back({i, *value, *alarm});
    }
    m_expectedRows = expected;
}

void MeasurementFetch::read(const std::function<void()>& beforeRow)
{
    // The store is sized for the expected rows in advance and grows if more arrive.
    m_store = std::make_shared<MeasurementStore>(m_channels.count, m_expectedRows);
    for (; !m_query.eof(); m_query.next()) {
        beforeRow();
        // The row is appended first, because setValue and setAlarm write to the store's last row.
        m_store->appendRow(m_query.toDateTime(m_timeColumn));
        // The columns were found at open(): the row's cells are read without a check each.
        const sql::SqlQuery::Row row = m_query.row();
        for (const auto [channel, value, alarm] : m_columns) {
            // A value that is no number stays NULL, and the fetch goes on.
            if (const sql::FloatCell number = row.readFloat(value); number.isValue()) {
                m_store->setValue(channel, number.value);
                // Only real numbers feed the statistics, so NULLs and faults never move them.
                m_statistics.add(channel, number.value);
            } else if (number.isFault()) {
                // A fault keeps its raw text. A plain NULL, which is neither value nor fault, just
                // stays NULL.
                m_valueFaults.add(channel, number.state, row.raw(value));
            }
            if (!row.isNull(alarm))
                m_store->setAlarm(channel, db::AlarmCode(row.raw(alarm)));
        }
    }
    m_query.close();
}

} // namespace history
