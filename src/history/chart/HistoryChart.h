#pragma once

#include "history/chart/AxisRange.h"
#include "history/chart/ChannelSeries.h"

#include <memory>
#include <optional>
#include <qcustomplot.h>
#include <vector>

namespace history {

class ChannelSelection;
class ChartHover;
class MeasurementStore;

// The history chart: one line series per channel over a date-time axis, drawn from the
// store of the last fetch, showing the channels that a selection shows.
class HistoryChart final : public QCustomPlot {
    Q_OBJECT
public:
    explicit HistoryChart(QWidget* parent = nullptr);

    void setDateTimeFormat(const QString& format);
    QString dateTimeFormat() const;
    void setMouseZoom(bool on);
    bool mouseZoom() const;
    // A fixed left-axis range, or automatic scaling to the data when empty.
    void setLeftAxisRange(const std::optional<AxisRange>& range);
    bool leftAxisAutoScale() const { return !m_fixedLeftRange; }

    int seriesCount() const { return int(m_series.size()); }
    const ChannelSeries* series(int index) const
    {
        return index >= 0 && index < seriesCount() ? m_series[std::size_t(index)] : nullptr;
    }
    // Follows selection from now on: one series per channel, "ViewSeries_0000" on, titled by
    // the channel's name in its colour, shown while the channel is. No channel: no series.
    void watch(const ChannelSelection& selection);
    // Series i shows channel i of store; the axes follow the new points.
    void showFetch(const std::shared_ptr<const MeasurementStore>& store);
    bool hasPoints() const;
    // While the chart has no points, its time axis spans the chosen range.
    void showRangeWhileEmpty(const QDateTime& start, const QDateTime& end);
    bool seriesActive(int index) const;
    // Fits the axes to the shown data (the left axis only while it scales automatically).
    void rescaleToData();
    // The line and the values under the mouse.
    const ChartHover& hover() const { return *m_hover; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    // The series anew for the selection's channels.
    void followChannels();
    void followVisibility(int first, int last);
    void fitValueAxis();
    void shareCanvasWhenMany();

    QSharedPointer<QCPAxisTickerDateTime> m_ticker;
    const ChannelSelection* m_selection = nullptr;
    std::vector<ChannelSeries*> m_series; // in channel order; the chart owns them
    std::shared_ptr<PixelColumns> m_pixelColumns = std::make_shared<PixelColumns>();
    std::shared_ptr<ColumnCanvas> m_canvas = std::make_shared<ColumnCanvas>();
    std::optional<AxisRange> m_fixedLeftRange;
    ChartHover* m_hover = nullptr; // owned by the chart, as its layerables are
};

} // namespace history
