/*
 * Prepares the history tab's grids and range pickers: the event grid's fixed five-column header,
 * the measurement grid's header sized from the channel count, and the pickers' start and end set
 * from the oldest and newest stored row. A bound is read by joining a date picker and a time
 * picker into one date-time and its query text.
 */
#include "history/HistoryRange.h"

#include "common/DateTimeText.h"
#include "common/FirstError.h"
#include "db/ChannelTable.h"
#include "db/DatabaseSession.h"
#include "db/MeasurementTable.h"
#include "history/RangePickers.h"
#include "history/StringGrid.h"
#include "history/fetch/FetchTexts.h"
#include "platform/sql/SqlQuery.h"

namespace history {

RangeBound ReadRangeBound(const CalendarPicker& date, const TimePicker& time)
{
    const QDateTime value = common::WallClock(date.date(), time.time());
    return {value, common::RangeBoundText(value)};
}

void PrepareEventGrid(StringGrid& grid)
{
    grid.setRowCount(2);
    grid.setColCount(5);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    const QStringList header = EventHeader();
    const int widths[] = {150, 100, 100, 100, 300};
    for (int column = 0; column < 5; ++column) {
        grid.setCell(column, 0, header[column]);
        grid.setColWidth(column, widths[column]);
    }
}

void PrepareDataGrid(StringGrid& grid, const db::ChannelTable& channels, quint32 channelCount)
{
    grid.setRowCount(2);
    if (channelCount == 0) {
        // With no channels the grid keeps two columns and writes no header text.
        grid.setColCount(2);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        return;
    }
    // For example 3 channels give 7 columns: the date-time, then value and alarm for each channel.
    grid.setColCount(int(2 * channelCount + 1));
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    // The date-time column, then per channel a value and an alarm column.
    const QStringList header = MeasurementHeader(channels, channelCount);
    for (int column = 0; column < header.size(); ++column) {
        grid.setCell(column, 0, header[column]);
        // Column 0 is 150 px, odd columns (values) 100 px, even ones (alarms) 40 px; column 3 is
        // the second channel's value.
        grid.setColWidth(column, column == 0 ? 150 : column % 2 == 1 ? 100 : 40);
    }
}

void InitDateRange(db::DatabaseSession& session, const QString& table, CalendarPicker& startDate, TimePicker& startTime,
                   CalendarPicker& endDate, TimePicker& endTime)
{
    if (!session.connected())
        return;
    sql::SqlQuery& query = session.query();
    // Each end is read even when the other failed (a zero date in the oldest row must not
    // leave the end unset); the first error is raised afterwards.
    common::FirstError error;
    const auto setBound = [&](db::MeasurementRow which, CalendarPicker& date, TimePicker& time) {
        error.run([&] {
            std::optional<QDateTime> row;
            {
                // The closer closes the query when the block ends, even on a throw, so the second
                // read finds it free; the DT has already been copied out.
                const sql::QueryCloser closer(query);
                row = db::OpenMeasurementRow(query, table, which);
            }
            if (row) {
                date.setDate(row->date());
                time.setTime(row->time());
            }
        });
    };
    setBound(db::MeasurementRow::Oldest, startDate, startTime);
    setBound(db::MeasurementRow::Newest, endDate, endTime);
    // The error of the first failing end is raised only after both ends were tried.
    error.rethrow();
}

} // namespace history
