#include "history/chart/HistoryChart.h"

#include "common/ZeroPad.h"
#include "history/chart/ChannelSelection.h"
#include "history/chart/ChartHover.h"
#include "history/chart/WallClockTicker.h"

#include <algorithm>

namespace history {

HistoryChart::HistoryChart(QWidget* parent)
    : QCustomPlot(parent)
    , m_ticker(new WallClockTicker)
{
    setBackground(Qt::white);
    setAntialiasedElements(QCP::aeAll);
    setNoAntialiasingOnDrag(true);
    xAxis->setTicker(m_ticker);
    // Until a range is shown the time axis holds no time: its origin would read 01-01-1970.
    xAxis->setTickLabels(false);
    // The legend is a list widget of its own under the chart.
    legend->setVisible(false);
    setAutoAddPlottableToLegend(false);
    setInteractions({});
    // The dense series' picture is shown on a layer of its own right above theirs.
    addLayer(QStringLiteral("columnCanvas"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    new ColumnCanvasLayer(this, QStringLiteral("columnCanvas"), m_canvas);
    // The values under the mouse on the top layer, with a picture of its own: following the
    // mouse repaints that layer alone, never the series.
    addLayer(QStringLiteral("hover"), layer(layerCount() - 1), QCustomPlot::limAbove);
    layer(QStringLiteral("hover"))->setMode(QCPLayer::lmBuffered);
    m_hover = new ChartHover(this, QStringLiteral("hover"));
    setMouseTracking(true);
    connect(this, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { m_hover->follow(event->position()); });
}

void HistoryChart::leaveEvent(QEvent* event)
{
    m_hover->follow(std::nullopt);
    QCustomPlot::leaveEvent(event);
}

void HistoryChart::setDateTimeFormat(const QString& format)
{
    m_ticker->setDateTimeFormat(format);
}

QString HistoryChart::dateTimeFormat() const
{
    return m_ticker->dateTimeFormat();
}

void HistoryChart::setMouseZoom(bool on)
{
    // Zooming drags a rectangle, as in the operators' earlier tools; the wheel zooms too.
    setInteraction(QCP::iRangeZoom, on);
    setSelectionRectMode(on ? QCP::srmZoom : QCP::srmNone);
}

bool HistoryChart::mouseZoom() const
{
    return interactions().testFlag(QCP::iRangeZoom);
}

void HistoryChart::setLeftAxisRange(const std::optional<AxisRange>& range)
{
    m_fixedLeftRange = range;
    if (range)
        ShowFixedRange(*yAxis, *range);
    else
        rescaleToData();
}

void HistoryChart::watch(const ChannelSelection& selection)
{
    m_selection = &selection;
    m_hover->setSelection(&selection);
    connect(&selection, &ChannelSelection::channelsChanged, this, &HistoryChart::followChannels);
    connect(&selection, &ChannelSelection::visibilityChanged, this, &HistoryChart::followVisibility);
    followChannels();
}

void HistoryChart::followChannels()
{
    for (ChannelSeries* series : m_series)
        removePlottable(series);
    m_series.clear();
    for (int i = 0; i < m_selection->count(); ++i) {
        const ChannelSelection::Channel& channel = m_selection->channel(i);
        auto* series = new ChannelSeries(xAxis, yAxis);
        series->setPixelColumns(m_pixelColumns);
        series->setObjectName(QStringLiteral("ViewSeries_") + common::ZeroPad(quint64(i), 4));
        series->setName(channel.name);
        series->setPen(QPen(channel.colour, 1));
        series->setVisible(m_selection->isVisible(i));
        m_series.push_back(series);
    }
    shareCanvasWhenMany();
}

void HistoryChart::followVisibility(int first, int last)
{
    bool changed = false;
    for (int i = std::max(first, 0); i <= last && i < seriesCount(); ++i) {
        ChannelSeries& series = *m_series[std::size_t(i)];
        const bool visible = m_selection->isVisible(i);
        changed |= series.visible() != visible;
        series.setVisible(visible);
    }
    if (changed) {
        shareCanvasWhenMany();
        fitValueAxis();
    }
}

void HistoryChart::showFetch(const std::shared_ptr<const MeasurementStore>& store)
{
    for (std::size_t i = 0; i < m_series.size(); ++i)
        m_series[i]->setSource(store, quint32(i));
    m_hover->setStore(store);
    rescaleToData();
}

bool HistoryChart::hasPoints() const
{
    for (int i = 0; i < seriesCount(); ++i) {
        if (series(i)->hasPoints())
            return true;
    }
    return false;
}

void HistoryChart::showRangeWhileEmpty(const QDateTime& start, const QDateTime& end)
{
    if (hasPoints() || !start.isValid() || !end.isValid())
        return;
    // A start after the end holds no row; the span between the two is what was picked.
    const double lower = QCPAxisTickerDateTime::dateTimeToKey(std::min(start, end));
    const double upper = QCPAxisTickerDateTime::dateTimeToKey(std::max(start, end));
    xAxis->setRange(lower, upper > lower ? upper : lower + 1);
    xAxis->setTickLabels(true);
    replot(QCustomPlot::rpQueuedReplot);
}

bool HistoryChart::seriesActive(int index) const
{
    const ChannelSeries* series = this->series(index);
    return series && series->visible();
}

void HistoryChart::shareCanvasWhenMany()
{
    // The column canvas pays for many series; a few are drawn through the painter, without
    // the frame's picture of the whole plot area.
    constexpr std::ptrdiff_t ManySeries = 64;
    const bool many = std::count_if(m_series.begin(), m_series.end(), [](const ChannelSeries* series) {
                          return series->visible();
                      }) >= ManySeries;
    for (ChannelSeries* series : m_series)
        series->setCanvas(many ? m_canvas : nullptr);
}

void HistoryChart::fitValueAxis()
{
    // An automatic value axis fits the shown series only.
    if (!m_fixedLeftRange && hasPoints())
        yAxis->rescale(true);
    replot(QCustomPlot::rpQueuedReplot);
}

void HistoryChart::rescaleToData()
{
    // The time axis covers the whole fetch, hidden series included, so that showing a
    // series later does not need a new fit.
    if (hasPoints()) {
        xAxis->rescale(false);
        xAxis->setTickLabels(true);
    }
    fitValueAxis();
}

} // namespace history
