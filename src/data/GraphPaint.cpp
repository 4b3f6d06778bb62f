/*
 * Renders one channel's graph as vectors into `target` on any painter, at the device's resolution.
 * It copies the shown DateView and the channel's view, lets LayoutAxes fit the copies to the
 * target's size in 1/96-inch logical pixels, then draws the value and date grid lines, the data
 * line from PlotData clipped to the plot area, and the labels from DrawLabels. The caller's views
 * are left unchanged.
 */
#include "GraphFrame.h"

#include <QPainter>
#include <QPolygonF>

// The vector renderer: lines and text onto any painter at its device's resolution, as print
// and `plot` take them.
namespace DataGraph {

QRectF GraphPaint(QPainter& painter, const QRectF& target, const DataSet& data, const DateView& shownDates,
                  int channel, const GraphColours& colours)
{
    // An unknown channel or a painter without a device gives an empty rectangle and paints
    // nothing.
    if (channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size() || painter.device() == nullptr)
        return {};
    // Logical pixels of 1/96 inch, as on the screen; the painter scales them to the device.
    const double scaleUp = painter.device()->logicalDpiX() / 96.0;
    const QSizeF size(target.width() / scaleUp, target.height() / scaleUp);
    DateView dates = shownDates;
    ChannelView view = data.channels[static_cast<std::size_t>(channel)].view;
    painter.save();
    painter.fillRect(target, colours.background);
    // Without room for the layout only the background is painted, and the target is still
    // returned.
    if (!LayoutAxes(dates, view, size)) {
        painter.restore();
        return target;
    }
    painter.translate(target.topLeft());
    painter.scale(scaleUp, scaleUp);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const GraphScale scale = ScaleOf(dates, view, size);
    const double center = dates.center;
    const QPointF plotTopLeft = scale.ToPixel(dates.view_start - center, view.top_value);
    const QPointF plotBottomRight = scale.ToPixel(dates.view_end - center, view.bottom_value);
    const QRectF plot(plotTopLeft, plotBottomRight);

    // Grid lines, then the data line kept inside the plot area.
    const std::vector<double> valueGrid = ValueGridPositions(view, size.height() + 2.0);
    const std::vector<double> dateGrid =
        DateGridPositions(dates.view_start, dates.view_end, dates.date_grid_step, MostDateLabels);
    painter.setPen(QPen(colours.grid, 0.5));
    for (double v : valueGrid) {
        const double y = scale.ToPixel(0.0, v).y();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (double t : dateGrid) {
        const double x = scale.ToPixel(t - center, 0.0).x();
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // The line is reduced at the device's resolution, not the screen's.
    dates.days_per_pixel /= scaleUp;
    const PlotResult plotted = PlotData(data, channel, dates);
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    painter.save();
    // Widened by half a pixel so lines lying on the plot area's edge are not clipped away.
    painter.setClipRect(plot.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setPen(QPen(colours.line, 0.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF line;
    const auto flush = [&] {
        // A run of a single point would draw nothing as a polyline, so it is drawn as a point.
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    for (const PlotPoint& point : plotted.points) {
        const auto j = static_cast<std::size_t>(point.index);
        // A point that starts a new line closes the previous run, so a gap is not bridged.
        if (point.starts_line)
            flush();
        line.append(scale.ToPixel(data.set_date[j] - center, values[j]));
    }
    flush();
    painter.restore();

    DrawLabels(painter, data, channel, dates, view, scale, valueGrid, DateLabels(dateGrid, dates.date_grid_step),
               colours.text, 96.0 / painter.device()->logicalDpiY());
    painter.restore();
    return target;
}

} // namespace DataGraph
