/*
 * Finds and paints what the chart shows under the mouse. ReadAt takes the row nearest the key by a
 * binary search of the row times, then ranks the shown channels of that row by their distance from
 * the mouse's value and keeps at most limit of them. ChartHover keeps the last mouse position and
 * replots its layer when the line appears, moves or goes. Its draw paints a vertical line and,
 * when a store and a selection are set and the store has rows, a box of the reading beside it.
 */
#include "history/chart/ChartHover.h"

#include "common/DateTimeText.h"
#include "common/ValueText.h"
#include "history/chart/ChannelSelection.h"
#include "history/fetch/MeasurementStore.h"

#include <algorithm>
#include <cmath>

namespace history {

namespace {

// Needs ascending times, as lower_bound does. The key in seconds is scaled to milliseconds and
// rounded. A key before the first row gives row 0, and one past the last gives the last row. A tie
// goes to the earlier row: with times 1000 and 2000, key 1.5 gives target 1500, and 500 <= 500
// picks the row at 1000.
qsizetype NearestRow(std::span<const qint64> times, double key)
{
    if (times.empty())
        return -1;
    const auto target = qint64(std::llround(key * 1000.0));
    const auto after = std::lower_bound(times.begin(), times.end(), target);
    if (after == times.begin())
        return 0;
    if (after == times.end())
        return qsizetype(times.size()) - 1;
    const auto before = after - 1;
    return qsizetype((target - *before <= *after - target ? before : after) - times.begin());
}

} // namespace

HoverReading ReadAt(const MeasurementStore& store, const ChannelSelection& selection, double key, double value,
                    std::size_t limit)
{
    HoverReading reading;
    reading.row = NearestRow(store.rowTimes(), key);
    if (reading.row < 0)
        return reading;
    reading.time = common::DateTimeText(store.rowDateTime(reading.row));

    struct Candidate {
        quint32 channel;
        float value;
        float distance; // infinite for NULL
    };
    std::vector<Candidate> candidates;
    // Only channels that both the store and the selection hold are read, so neither is indexed
    // beyond its count.
    const quint32 channels = std::min(store.channelCount(), quint32(selection.count()));
    for (quint32 channel = 0; channel < channels; ++channel) {
        if (!selection.isVisible(int(channel)))
            continue;
        const float v = store.values(channel)[std::size_t(reading.row)];
        // An infinite distance keeps a NULL value only when fewer than limit finite values are
        // left to fill the list.
        const float distance = MeasurementStore::isNull(v) ? std::numeric_limits<float>::infinity()
                                                           : float(std::abs(double(v) - value));
        candidates.push_back({channel, v, distance});
    }
    // Equal distances go to the lower channel, so which of them survive does not depend on
    // nth_element's order.
    const auto nearer = [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.channel < b.channel);
    };
    // nth_element moves the limit nearest candidates to the front in linear time, and the sort
    // below sets their order. A limit of 0 drops every candidate.
    if (candidates.size() > limit) {
        std::nth_element(candidates.begin(), candidates.begin() + qsizetype(limit), candidates.end(), nearer);
        candidates.resize(limit);
    }
    // Read top to bottom as the curves lie: the highest value first, the channels without one last.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const bool aNull = MeasurementStore::isNull(a.value), bNull = MeasurementStore::isNull(b.value);
        if (aNull != bNull)
            return bNull;
        if (!aNull && a.value != b.value)
            return a.value > b.value;
        return a.channel < b.channel;
    });
    const common::FixedPointFormat format;
    for (const Candidate& candidate : candidates) {
        const ChannelSelection::Channel& channel = selection.channel(int(candidate.channel));
        // A NULL value shows a dash in place of the number, and the unit still follows it.
        const QString number = MeasurementStore::isNull(candidate.value)
            ? QStringLiteral("- ")
            : format.text(candidate.value, channel.decimals) + QLatin1Char(' ');
        reading.entries.push_back({candidate.channel, channel.name + QStringLiteral(": ") + number + channel.unit, channel.colour});
    }
    return reading;
}

ChartHover::ChartHover(QCustomPlot* plot, const QString& layer)
    : QCPLayerable(plot, layer)
{
}

void ChartHover::follow(std::optional<QPointF> pos)
{
    // The earlier position is taken before the change so that leaving the plot area also replots
    // and clears the old line.
    const std::optional<QPointF> before = inPlot();
    m_mouse = pos;
    // Only this layer is drawn again, and only when the line was or is to be seen.
    if (before || inPlot())
        layer()->replot();
}

std::optional<QPointF> ChartHover::inPlot() const
{
    const QCPAxisRect* rect = mParentPlot->axisRect();
    // The test uses the point rounded to whole pixels. With no axis rect nothing is shown.
    if (!m_mouse || !rect || !rect->rect().contains(m_mouse->toPoint()))
        return std::nullopt;
    return m_mouse;
}

std::optional<HoverReading> ChartHover::reading() const
{
    const std::optional<QPointF> at = inPlot();
    if (!at || !m_store || !m_selection || m_store->rowCount() == 0)
        return std::nullopt;
    // The mouse pixel becomes a key and a value through the bottom and left axes.
    return ReadAt(*m_store, *m_selection, mParentPlot->xAxis->pixelToCoord(at->x()),
                  mParentPlot->yAxis->pixelToCoord(at->y()), MaxEntries);
}

void ChartHover::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(false);
}

void ChartHover::draw(QCPPainter* painter)
{
    const std::optional<QPointF> at = inPlot();
    if (!at)
        return;
    const QRect plot = mParentPlot->axisRect()->rect();
    const int x = int(at->x());
    painter->setPen(QPen(QColor(0x40, 0x40, 0x40), 0));
    painter->drawLine(QPoint(x, plot.top()), QPoint(x, plot.bottom()));

    const std::optional<HoverReading> shown = reading();
    if (!shown)
        return;
    QFont bold = mParentPlot->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(mParentPlot->font());
    // The bold time line and the plain entry lines share the taller of the two heights as one
    // spacing.
    const int lineHeight = std::max(metrics.height(), boldMetrics.height());
    int width = boldMetrics.horizontalAdvance(shown->time);
    for (const HoverReading::Entry& entry : shown->entries)
        width = std::max(width, metrics.horizontalAdvance(entry.text));
    constexpr int Padding = 5;
    constexpr int Gap = 8;
    QRect box(0, 0, width + 2 * Padding, lineHeight * int(1 + shown->entries.size()) + 2 * Padding);
    // Beside the line, on the side where it fits; level with the mouse, inside the plot area.
    box.moveLeft(x + Gap + box.width() <= plot.right() ? x + Gap : x - Gap - box.width());
    // The box is centred on the mouse's y, then clamped inside the plot. For a box taller than the
    // plot, the upper bound falls back to the top, so the low bound never exceeds the high one.
    box.moveTop(std::clamp(int(at->y()) - box.height() / 2, plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
    painter->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
    painter->setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE6));
    painter->drawRect(box);
    const int left = box.left() + Padding;
    // The first baseline lies one ascent below the padding, and each entry moves down by
    // lineHeight.
    int baseline = box.top() + Padding + boldMetrics.ascent();
    painter->setFont(bold);
    painter->setPen(Qt::black);
    painter->drawText(QPoint(left, baseline), shown->time);
    painter->setFont(mParentPlot->font());
    for (const HoverReading::Entry& entry : shown->entries) {
        baseline += lineHeight;
        painter->setPen(entry.colour);
        painter->drawText(QPoint(left, baseline), entry.text);
    }
}

} // namespace history
