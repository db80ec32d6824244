#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <qcustomplot.h>
#include <vector>

namespace history {

class ChannelSelection;
class MeasurementStore;

// What the chart shows at a point: the stored row nearest in time and, of the channels
// shown, the values of that row nearest to the point's value (at most limit of them),
// highest first, NULL values last.
struct HoverReading {
    struct Entry {
        quint32 channel;
        QString text; // "name: value unit", "- " for NULL
        QColor colour;
    };
    qsizetype row = -1;
    QString time;
    std::vector<Entry> entries;
};

// Found by a binary search of the row times and one read per shown channel: the cost does
// not grow with the rows.
HoverReading ReadAt(const MeasurementStore& store, const ChannelSelection& selection, double key, double value,
                    std::size_t limit);

// The values under the mouse on the chart: a thin vertical line at the mouse over the plot
// area and, beside it, the date-time and the values of the shown series there, in their
// colours. Drawn on a layer of its own, repainted alone as the mouse moves; it changes no
// axis and belongs to the screen only (the report draws charts of its own).
class ChartHover final : public QCPLayerable {
    Q_OBJECT
public:
    static constexpr std::size_t MaxEntries = 10;

    ChartHover(QCustomPlot* plot, const QString& layer);

    void setSelection(const ChannelSelection* selection) { m_selection = selection; }
    void setStore(std::shared_ptr<const MeasurementStore> store) { m_store = std::move(store); }
    // The mouse at pos of the chart; outside the plot area, or nothing: no line.
    void follow(std::optional<QPointF> pos);
    // What it shows now, when it shows anything.
    std::optional<HoverReading> reading() const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;

private:
    std::optional<QPointF> inPlot() const;

    const ChannelSelection* m_selection = nullptr;
    std::shared_ptr<const MeasurementStore> m_store;
    std::optional<QPointF> m_mouse;
};

} // namespace history
