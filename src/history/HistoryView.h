#pragma once

#include "common/Cancellation.h"
#include "history/HistoryRange.h"
#include "history/chart/ChannelSelection.h"
#include "history/fetch/FetchResult.h"

#include <QObject>
#include <memory>

class QProgressBar;

namespace db {
class DatabaseSession;
struct ChannelTable;
}
namespace report {
struct ReportSettings;
struct ReportSource;
}

namespace history {

class CalendarPicker;
class ChartLegend;
class HistoryChart;
class MeasurementFetch;
class StringGrid;
class TimePicker;

// The reports tab: its grids, chart, legend and range, the channel selection, and its
// fetches: the events and the measurements of the chosen range into one FetchResult, which
// the event grid, the measurement grid and the chart then show and the CSV export and the
// report read. The
// window blocks while a fetch runs; only the progress bar moves, repainted directly, so
// nothing else can use the one query object meanwhile.
class HistoryView final : public QObject {
    Q_OBJECT
public:
    struct Controls {
        StringGrid* dataGrid;
        StringGrid* eventGrid;
        HistoryChart* chart;
        ChartLegend* legend;
        QProgressBar* progressBar;
        CalendarPicker* startDate;
        TimePicker* startTime;
        CalendarPicker* endDate;
        TimePicker* endTime;
    };

    // cancellation is asked at every row of a fetch.
    HistoryView(const Controls& controls, db::DatabaseSession& session, const db::ChannelTable& channels,
                common::Cancellation& cancellation, QObject* parent = nullptr);

    // The events, then the measurements, of the range of the pickers, shown once both are
    // read. A range without rows empties every view and says so under the grids. When an
    // error, a cancel or a failed allocation ends the fetch, the views show what was read of
    // the range until then as an incomplete result (a line under the grids says how many of
    // how many rows arrived, its tool tip why), or keep the last fetch when the server did not
    // answer at all; the error goes on, a cancel does not. A range whose measurements and
    // events would not fit in memory is refused before anything is read.
    void GetDataButtonClick();

    // The two buttons under the chart: every channel shown, or none.
    void Button1Click();
    void Button2Click();

    // After a connect or disconnect: the selection holds every channel of the channel table,
    // shown, and the last fetch is forgotten (it was read for other channels).
    void resetToChannels();
    // After a connect: both grids laid out for the channels read.
    void PrepareGrids();
    // After a connect: the range spans the stored measurements (see history::InitDateRange).
    void InitDateRange();
    // The grids are shown exactly while the database is connected; their data rows are
    // blanked at every connect and disconnect.
    void showConnected(bool connected);

    const FetchResult& lastFetch() const { return *m_lastFetch; }
    ChannelSelection& selection() { return m_selection; }
    const ChannelSelection& selection() const { return m_selection; }
    // What a report made now prints: the last fetch, the channels shown and their colours.
    report::ReportSource reportSource(const QDateTime& outputDateTime, const report::ReportSettings& settings) const;
    const ChannelStatistics& statistics() const { return m_lastFetch->statistics; }
    RangeBound rangeStart() const;
    RangeBound rangeEnd() const;

private:
    // A fetch under way: its result, and whether the server has answered for its range.
    struct Fetching {
        FetchResult& result;
        bool answered = false;
    };
    // Reads the rows events counted.
    void LoadEventHistory(const QString& table, qint64 rows, Fetching& fetching);
    // Reads the rows that were counted; returns, once they are in, what is missing or could
    // not be read, for the box.
    QStringList LoadMeasurementHistory(const QString& table, MeasurementFetch& fetch, qint64 rows, Fetching& fetching);
    // Throws, with a message for the operator, when rows rows and events events would not fit.
    void requireMemoryFor(qint64 rows, qint64 events) const;
    void show(std::shared_ptr<const FetchResult> result);
    // Shows the fetch that ended and its line under the grids; false when there was not the
    // memory to show its rows, and an empty incomplete result is shown instead.
    bool showEnded(const std::shared_ptr<FetchResult>& result);
    // One line in the progress bar's place about the fetch just shown, with reason on hover;
    // empty: none.
    void showNote(const QString& note, const QString& reason = {});
    // The server has answered for the fetch's range: the views drop the last fetch.
    void markAnswered(Fetching& fetching);
    void followRangeWhileEmpty();

    Controls m_controls;
    db::DatabaseSession& m_session;
    const db::ChannelTable& m_channels;
    common::Cancellation& m_cancellation;
    std::shared_ptr<const FetchResult> m_lastFetch;
    ChannelSelection m_selection;
};

} // namespace history
