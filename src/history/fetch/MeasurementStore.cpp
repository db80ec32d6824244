/*
 * Holds fetched measurements column by column. There is one vector of row times, and per channel a
 * float vector and an alarm-byte vector that may run ahead of the row count and are prefilled with
 * NULL (NaN and NullAlarm). appendRow() grows those vectors by doubling when the rows catch up.
 * setValue() and setAlarm() write to the last row, and setValue() also keeps each channel's Extent
 * up to date.
 */
#include "history/fetch/MeasurementStore.h"

#include "common/DateTimeText.h"

#include <limits>

namespace history {

MeasurementStore::MeasurementStore(quint32 channelCount, qsizetype expectedRows)
    : m_values(channelCount)
    , m_alarms(channelCount)
    , m_extents(channelCount)
{
    // A negative expected count reserves nothing.
    m_times.reserve(std::size_t(std::max<qsizetype>(expectedRows, 0)));
    growCells(expectedRows);
}

void MeasurementStore::growCells(qsizetype rows)
{
    // Every cell is NULL until it is set: filled in bulk, not one push a cell.
    const auto size = std::size_t(std::max<qsizetype>(rows, 0));
    for (auto& values : m_values)
        values.resize(size, std::numeric_limits<float>::quiet_NaN());
    for (auto& alarms : m_alarms)
        alarms.resize(size, NullAlarm);
}

QDateTime MeasurementStore::rowDateTime(qsizetype row) const
{
    return common::WallClockFromMSecs(m_times[std::size_t(row)]);
}

void MeasurementStore::appendRow(const QDateTime& time)
{
    m_times.push_back(time.toMSecsSinceEpoch());
    // When the rows outgrow the cells, they grow to twice the rows: row 1025 of 1024 prepared
    // cells grows them to 2050. The minimum of 1024 covers a store made without an expected count.
    if (!m_values.empty() && m_values.front().size() < m_times.size())
        growCells(std::max<qsizetype>(2 * rowCount(), 1024));
}

void MeasurementStore::setValue(quint32 channel, float value)
{
    // This needs appendRow first; row is always the last row.
    const qsizetype row = rowCount() - 1;
    m_values[channel][std::size_t(row)] = value;
    Extent& extent = m_extents[channel];
    // The first value sets all four fields, and later ones move last, min and max. For example,
    // values 3, 1 and 5 at rows 0, 2 and 4 give first 0, last 4, minimum 1 and maximum 5.
    if (extent.first < 0) {
        extent = {row, row, value, value};
        return;
    }
    extent.last = row;
    extent.minimum = std::min(extent.minimum, value);
    extent.maximum = std::max(extent.maximum, value);
}

} // namespace history
