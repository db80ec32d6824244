/*
 * Draws series into an image held column by column and shows it once per frame. open starts a
 * transparent picture, and drawLine and ColumnPen fill vertical spans straight into its pixels.
 * Deferred drawings run at drawInto, split across at most two threads, each into a canvas of its
 * own that is then laid over this one in order. drawInto paints the image turned back upright and
 * then lets it go, so open must be called again before the next frame draws.
 */
#include "history/chart/ColumnCanvas.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

namespace history {

void ColumnCanvas::open(const QRect& area)
{
    if (isOpen() && area == m_area)
        return;
    m_area = area;
    // The image's width is the area's height and its height is the area's width, so each area
    // column is one image line. Both are at least one, so an empty area still gets pixels.
    m_columns = QImage(std::max(area.height(), 1), std::max(area.width(), 1), QImage::Format_ARGB32_Premultiplied);
    m_columns.fill(Qt::transparent);
    m_pixels = reinterpret_cast<quint32*>(m_columns.bits());
    // The pixels are addressed as 32-bit words, with the stride taken from bytesPerLine.
    m_columnStride = std::size_t(m_columns.bytesPerLine()) / sizeof(quint32);
}

void ColumnCanvas::drawLine(const QLineF& line, QRgb colour)
{
    // Only x is made relative to the area, because fillColumn subtracts the top itself.
    double x0 = line.x1() - m_area.left(), y0 = line.y1();
    double x1 = line.x2() - m_area.left(), y1 = line.y2();
    if (!isOpen() || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const quint32 pixel = qPremultiply(colour);
    const int width = m_area.width();
    // With bounds -1 and width, ends outside the area fall on the columns just beyond it, which
    // the loop below skips.
    const int first = ColumnCanvas::pixelOf(x0, -1, width);
    const int last = ColumnCanvas::pixelOf(x1, -1, width);
    if (first == last) {
        fillColumn(first, std::min(y0, y1), std::max(y0, y1), pixel);
        return;
    }
    // Per column, the rows that the part of the line inside the column passes through.
    const double slope = (y1 - y0) / (x1 - x0);
    for (int column = std::max(first, 0); column <= std::min(last, width - 1); ++column) {
        // ya and yb are the line's y at the column's edges (column ± 0.5), held to the line's
        // ends. For example, from (0,0) to (2,4), column 1 spans y 1 to 3.
        const double ya = y0 + (std::max(x0, column - 0.5) - x0) * slope;
        const double yb = y0 + (std::min(x1, column + 0.5) - x0) * slope;
        fillColumn(column, std::min(ya, yb), std::max(ya, yb), pixel);
    }
}

void ColumnCanvas::makeDeferred()
{
    // Two parts on two cores or more, each of a few hundred series at least: that keeps a
    // frame of every series of the largest fetch well within a refresh, while the second
    // picture (as large as the chart) stays small beside the fetch it shows.
    constexpr std::size_t MostParts = 2;
    constexpr std::size_t LeastPerPart = 256;
    // The queue is emptied before any drawing runs.
    const std::vector<Drawing> drawings = std::exchange(m_deferred, {});
    // For example, 600 drawings on 8 cores give min(8,2) = 2, clamped to [1, 2], so two parts. 300
    // drawings allow only 1 part, so everything runs here. A hardware count of 0 also gives 1.
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), MostParts), 1,
        std::max<std::size_t>(drawings.size() / LeastPerPart, 1));
    // Part p covers drawings size·p/parts up to size·(p+1)/parts, which splits the list evenly and
    // in order.
    const auto partBegin = [&](std::size_t part) { return drawings.begin() + std::ptrdiff_t(drawings.size() * part / parts); };
    const auto make = [&](std::size_t part, ColumnCanvas& canvas) {
        for (auto drawing = partBegin(part); drawing != partBegin(part + 1); ++drawing)
            (*drawing)(canvas);
    };
    std::vector<ColumnCanvas> later(parts - 1);
    {
        // The jthreads join at the end of this block, so every later canvas is finished before
        // cover runs. Part 0 meanwhile draws into this canvas.
        std::vector<std::jthread> threads;
        for (std::size_t part = 1; part < parts; ++part) {
            ColumnCanvas& canvas = later[part - 1];
            canvas.open(m_area);
            threads.emplace_back([&make, &canvas, part] { make(part, canvas); });
        }
        make(0, *this);
    }
    // Covering in part order keeps the painter's order, in which a later series lies over an
    // earlier one.
    for (const ColumnCanvas& canvas : later)
        cover(canvas);
}

void ColumnCanvas::cover(const ColumnCanvas& later)
{
    // Both pictures were opened on the same area, so their sizes and strides match. A transparent
    // pixel is zero and covers nothing.
    const std::size_t count = std::size_t(m_columns.height()) * m_columnStride;
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        if (const quint32 drawn = later.m_pixels[pixel])
            m_pixels[pixel] = drawn;
    }
}

void ColumnCanvas::drawInto(QPainter& painter)
{
    if (!isOpen())
        return;
    makeDeferred();
    // The image's x runs down the area and its y across.
    painter.save();
    // The transform swaps x and y and moves the image to the area's corner, turning each image
    // line back into a column.
    painter.setTransform(QTransform(0, 1, 1, 0, m_area.left(), m_area.top()), true);
    painter.drawImage(QPoint(0, 0), m_columns);
    painter.restore();
    // Releasing the image closes the picture, so isOpen is false until the next open.
    m_columns = QImage();
    m_pixels = nullptr;
}

ColumnPen::ColumnPen(ColumnCanvas& canvas, QRgb colour)
    : m_canvas(canvas)
    , m_colour(colour)
    , m_pixel(qPremultiply(colour))
{
}

void ColumnPen::finish()
{
    // Only a pen that was given at least one column has a stroke waiting to be drawn.
    if (m_pending)
        fillPending();
    m_pending = false;
}

ColumnCanvasLayer::ColumnCanvasLayer(QCustomPlot* plot, const QString& layer, std::shared_ptr<ColumnCanvas> canvas)
    : QCPLayerable(plot, layer)
    , m_canvas(std::move(canvas))
{
}

void ColumnCanvasLayer::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    painter->setAntialiasing(false);
}

void ColumnCanvasLayer::draw(QCPPainter* painter)
{
    // Each replot of this layer makes the deferred drawings and shows the canvas. A canvas that
    // was never opened draws nothing.
    m_canvas->drawInto(*painter);
}

} // namespace history
