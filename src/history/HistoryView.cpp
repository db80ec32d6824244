#include "history/HistoryView.h"

#include "common/Colour.h"
#include "common/DateTimeText.h"
#include "db/ChannelTable.h"
#include "db/Contract.h"
#include "db/DatabaseSession.h"
#include "db/MeasurementTable.h"
#include "history/ChartLegend.h"
#include "history/RangePickers.h"
#include "history/StringGrid.h"
#include "history/TableCells.h"
#include "history/chart/HistoryChart.h"
#include "history/fetch/EventFetch.h"
#include "history/fetch/FetchTexts.h"
#include "history/fetch/HistoryQueries.h"
#include "history/fetch/MeasurementFetch.h"
#include "platform/os/AvailableMemory.h"
#include "platform/sql/SqlQuery.h"
#include "report/ReportSource.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <exception>
#include <new>
#include <stdexcept>

namespace history {

namespace {

// Moves the progress bar through one fetch, a step a row, and puts it back to the start
// however the fetch ends; at each step the operator may cancel the fetch. The bar is repainted at once without letting any other event
// run, which costs about as much as reading a short row: it moves on the first row, on the
// last, and in between at most about 30 times a second.
class FetchProgress {
public:
    FetchProgress(QProgressBar& bar, qint64 rows, common::Cancellation& cancellation)
        : m_bar(bar)
        , m_cancellation(cancellation)
        , m_rows(std::min<qint64>(rows, std::numeric_limits<int>::max()))
    {
        m_bar.setMaximum(int(m_rows));
        m_bar.setValue(0);
    }
    ~FetchProgress() { m_bar.setValue(0); }
    FetchProgress(const FetchProgress&) = delete;
    FetchProgress& operator=(const FetchProgress&) = delete;

    void step()
    {
        ++m_done;
        if (m_done == 1 || m_done >= m_rows || m_sinceShown.hasExpired(RepaintMilliseconds)) {
            m_bar.setValue(int(std::min(m_done, m_rows)));
            m_sinceShown.start();
        }
        m_cancellation.checkpoint();
    }

private:
    static constexpr qint64 RepaintMilliseconds = 33;
    QProgressBar& m_bar;
    common::Cancellation& m_cancellation;
    const qint64 m_rows;
    qint64 m_done = 0;
    QElapsedTimer m_sinceShown;
};

} // namespace

HistoryView::HistoryView(const Controls& controls, db::DatabaseSession& session, const db::ChannelTable& channels,
                         common::Cancellation& cancellation, QObject* parent)
    : QObject(parent)
    , m_controls(controls)
    , m_session(session)
    , m_channels(channels)
    , m_cancellation(cancellation)
    , m_lastFetch(std::make_shared<const FetchResult>(FetchResult::Empty(0)))
{
    // Before the first connection: the measurement grid as without channels, and the event
    // grid's five columns without a header row.
    PrepareDataGrid(*controls.dataGrid, channels, 0);
    controls.eventGrid->setColCount(5);
    controls.eventGrid->setFixedCols(1);
    controls.eventGrid->setRowCount(1);
    controls.chart->watch(m_selection);
    controls.legend->watch(m_selection);
    for (QDateTimeEdit* picker : {static_cast<QDateTimeEdit*>(controls.startDate), static_cast<QDateTimeEdit*>(controls.startTime),
                                  static_cast<QDateTimeEdit*>(controls.endDate), static_cast<QDateTimeEdit*>(controls.endTime)})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, &HistoryView::followRangeWhileEmpty);
}

RangeBound HistoryView::rangeStart() const
{
    return ReadRangeBound(*m_controls.startDate, *m_controls.startTime);
}

RangeBound HistoryView::rangeEnd() const
{
    return ReadRangeBound(*m_controls.endDate, *m_controls.endTime);
}

void HistoryView::followRangeWhileEmpty()
{
    m_controls.chart->showRangeWhileEmpty(rangeStart().value, rangeEnd().value);
}

void HistoryView::GetDataButtonClick()
{
    const RangeBound start = rangeStart();
    const RangeBound end = rangeEnd();
    if (!m_session.connected())
        return;
    showNote({});
    // Both counts come before any row: what would not fit is refused while nothing is held.
    sql::SqlQuery& query = m_session.query();
    const qint64 rows = CountRows(query, db::contract::DataTable, start.text, end.text);
    const qint64 eventRows = CountRows(query, db::contract::EventTable, start.text, end.text);
    requireMemoryFor(rows, eventRows);
    auto result = std::make_shared<FetchResult>(FetchResult::Empty(m_channels.count, start.value, end.value));
    result->outcome.promisedRows = rows;
    result->outcome.promisedEvents = eventRows;
    Fetching fetching{*result};
    MeasurementFetch measurements(query, m_channels);
    QStringList problems;
    // However the fetch ends, what arrived is shown for what it is: an error, a cancel or a
    // failed allocation makes it an incomplete result, never one that passes for the range.
    std::exception_ptr failure;
    try {
        LoadEventHistory(db::contract::EventTable, eventRows, fetching);
        problems = LoadMeasurementHistory(db::contract::DataTable, measurements, rows, fetching);
    } catch (...) {
        failure = std::current_exception();
        result->outcome.endByCaughtError();
    }
    if (const auto store = measurements.store())
        result->store = store;
    measurements.storeStatisticsInto(result->statistics);
    result->outcome.arrivedRows = result->store->rowCount();
    result->outcome.arrivedEvents = qint64(result->events->size());
    if (fetching.answered && !showEnded(result) && !failure)
        failure = std::make_exception_ptr(std::bad_alloc());
    if (failure && result->outcome.end != FetchEnd::Cancelled)
        std::rethrow_exception(failure);
    if (!problems.isEmpty())
        throw db::TableFaultsError(problems);
}

bool HistoryView::showEnded(const std::shared_ptr<FetchResult>& result)
{
    bool shown = true;
    try {
        show(result);
    } catch (const std::bad_alloc&) {
        // Showing takes memory too (the grids' texts, the chart's envelopes): when even that
        // fails, the rows are let go of and the views show none of them, as incomplete.
        FetchOutcome outcome = result->outcome;
        outcome.end = FetchEnd::OutOfMemory;
        outcome.reason = QStringLiteral("Zabrakło pamięci na pokazanie pobranych danych.");
        outcome.arrivedRows = outcome.arrivedEvents = 0;
        const QDateTime start = result->rangeStart;
        const QDateTime end = result->rangeEnd;
        // The rows go before anything new is made.
        *result = FetchResult{};
        *result = FetchResult::Empty(m_channels.count, start, end);
        result->outcome = outcome;
        show(result);
        shown = false;
    }
    const FetchOutcome& outcome = result->outcome;
    if (!outcome.whole())
        showNote(outcome.note(), outcome.reason);
    else if (result->store->rowCount() == 0)
        showNote(result->events->empty() ? QStringLiteral("Brak danych w wybranym zakresie.")
                                         : QStringLiteral("Brak pomiarów w wybranym zakresie."));
    return shown;
}

void HistoryView::LoadEventHistory(const QString& table, qint64 rows, Fetching& fetching)
{
    FetchResult& result = fetching.result;
    if (rows == 0) {
        markAnswered(fetching);
        return;
    }
    EventFetch fetch(m_session.query());
    fetch.open(table, common::RangeBoundText(result.rangeStart), common::RangeBoundText(result.rangeEnd));
    markAnswered(fetching);
    FetchProgress progress(*m_controls.progressBar, rows, m_cancellation);
    auto events = std::make_shared<EventRows>();
    result.events = events;
    events->reserve(std::size_t(rows));
    fetch.read([&] { progress.step(); }, *events);
}

QStringList HistoryView::LoadMeasurementHistory(const QString& table, MeasurementFetch& fetch, qint64 rows,
                                                Fetching& fetching)
{
    FetchResult& result = fetching.result;
    fetch.open(table, common::RangeBoundText(result.rangeStart), common::RangeBoundText(result.rangeEnd), rows);
    markAnswered(fetching);
    if (rows == 0)
        return {};
    {
        FetchProgress progress(*m_controls.progressBar, rows, m_cancellation);
        fetch.read([&] { progress.step(); });
    }
    QStringList problems;
    if (!fetch.missingColumns().isEmpty())
        problems.append(db::MissingColumnsText(table, fetch.missingColumns())
                        + QStringLiteral(" Kanały tych kolumn pokazują \"- \"."));
    if (!fetch.valueFaults().empty())
        problems.append(fetch.valueFaults().message(m_channels, true));
    return problems;
}

void HistoryView::requireMemoryFor(qint64 rows, qint64 events) const
{
    const qint64 needed = MeasurementStore::BytesFor(rows, m_channels.count) + EventBytes(events);
    std::optional<qint64> available = os::AvailableMemory();
    // The last fetch is let go of before the new one is made, so its room counts.
    const FetchResult& held = *m_lastFetch;
    if (available)
        *available += MeasurementStore::BytesFor(held.store->rowCount(), held.store->channelCount())
                      + EventBytes(qint64(held.events->size()));
    if (!available || needed <= *available)
        return;
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    throw std::runtime_error(QStringLiteral("Wybrany zakres ma %1 wierszy pomiarów dla %2 kanałów i %3 zdarzeń. Potrzeba "
                                            "na nie około %4 MB pamięci, a dostępne jest %5 MB. Wybierz krótszy zakres.")
                                 .arg(rows)
                                 .arg(m_channels.count)
                                 .arg(events)
                                 .arg(megabytes(needed), megabytes(std::max<qint64>(*available, 0)))
                                 .toStdString());
}

void HistoryView::showNote(const QString& note, const QString& reason)
{
    QProgressBar& bar = *m_controls.progressBar;
    bar.setToolTip(reason.isEmpty() ? QString() : Qt::convertFromPlainText(reason));
    bar.setFormat(note);
    bar.setAlignment(Qt::AlignCenter);
    bar.setTextVisible(!note.isEmpty());
}

void HistoryView::markAnswered(Fetching& fetching)
{
    if (fetching.answered)
        return;
    fetching.answered = true;
    // Whatever comes now replaces the last fetch: every view lets go of it (its store, the
    // chart's envelopes of it, its events) before the new rows are read, so that two
    // fetches never sit in memory together.
    show(std::make_shared<const FetchResult>(fetching.result));
}

report::ReportSource HistoryView::reportSource(const QDateTime& outputDateTime,
                                               const report::ReportSettings& settings) const
{
    return {m_channels,
            *m_lastFetch,
            m_selection.visibleFlags(),
            m_selection.colours(),
            m_controls.chart->dateTimeFormat(),
            outputDateTime,
            settings};
}

void HistoryView::Button1Click()
{
    m_selection.setAllVisible(true);
}

void HistoryView::Button2Click()
{
    m_selection.setAllVisible(false);
}

void HistoryView::resetToChannels()
{
    std::vector<ChannelSelection::Channel> channels;
    channels.reserve(m_channels.count);
    for (quint32 i = 0; i < m_channels.count; ++i)
        channels.push_back({m_channels.NAME[i], common::ColourFromBgr(quint32(m_channels.CH_C[i])),
                            m_channels.POSITION_1[i] == db::NoText ? QString() : m_channels.POSITION_1[i], m_channels.UNIT[i],
                            m_channels.DOT[i]});
    m_selection.setChannels(std::move(channels));
    m_lastFetch = std::make_shared<const FetchResult>(FetchResult::Empty(m_channels.count));
    m_controls.chart->showFetch(m_lastFetch->store);
}

void HistoryView::PrepareGrids()
{
    PrepareEventGrid(*m_controls.eventGrid);
    PrepareDataGrid(*m_controls.dataGrid, m_channels, m_channels.count);
}

void HistoryView::InitDateRange()
{
    history::InitDateRange(m_session, db::contract::DataTable, *m_controls.startDate, *m_controls.startTime,
                           *m_controls.endDate, *m_controls.endTime);
}

void HistoryView::showConnected(bool connected)
{
    m_controls.dataGrid->setVisible(connected);
    m_controls.eventGrid->setVisible(connected);
    ClearGrid(*m_controls.dataGrid);
    ClearGrid(*m_controls.eventGrid);
}

void HistoryView::show(std::shared_ptr<const FetchResult> result)
{
    m_lastFetch = std::move(result);
    const FetchResult& fetch = *m_lastFetch;
    const auto events = std::make_shared<const EventTexts>(fetch.events);
    StringGrid& eventGrid = *m_controls.eventGrid;
    eventGrid.setRowCount(events->rowCount());
    eventGrid.cells().setCellSource(std::make_shared<TableCells>(events));
    const auto data = std::make_shared<const MeasurementTexts>(fetch.store, m_channels);
    StringGrid& dataGrid = *m_controls.dataGrid;
    dataGrid.setRowCount(data->rowCount());
    dataGrid.cells().setCellSource(std::make_shared<TableCells>(data));
    m_controls.chart->showFetch(fetch.store);
    m_controls.chart->showRangeWhileEmpty(fetch.rangeStart, fetch.rangeEnd);
}

} // namespace history
