/*
 * Overlays a channel's limit lines on a printed graph. It redoes the graph's layout at screen
 * scale and draws with a painter scaled up to the device.
 */
#include "PrintedLimits.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "LimitLines.h"

#include <QPaintDevice>
#include <QPainter>

namespace PrintedLimits {
namespace {

constexpr double MillimetresPerInch = 25.4;
// GraphPaint draws in logical pixels of 1/96 inch scaled to the device.
constexpr double ScreenDpi = 96.0;
constexpr double LineWidth = 0.35; // mm

} // namespace

void Paint(QPainter& painter, const QRectF& target, const DateView& shownDates, const ChannelData& channel)
{
    if (channel.limits.IsEmpty() || !painter.device())
        return;
    // At 600 dpi scaleUp is 6.25, so a target 1200 dots wide is laid out as 192 pixels.
    const double scaleUp = painter.device()->logicalDpiX() / ScreenDpi;
    const QSizeF size = target.size() / scaleUp;
    // These are copies because PaintLayout adjusts the view; a false result means there is no plot
    // to draw on.
    DateView dates = shownDates;
    ChannelView view = channel.view;
    if (!DataGraph::PaintLayout(dates, view, size))
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scaleUp, scaleUp);
    // 0.35 mm is about 1.32 screen pixels, which the scaling turns back into 0.35 mm.
    const LimitLines::Style style{LimitLines::PaperHighColour, LimitLines::PaperLowColour,
                                  LineWidth * ScreenDpi / MillimetresPerInch};
    LimitLines::Draw(painter, DataGraph::ScaleOf(dates, view, size), dates, view, channel.limits, style);
    painter.restore();
}

} // namespace PrintedLimits
