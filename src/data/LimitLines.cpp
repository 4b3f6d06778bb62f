#include "LimitLines.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"

#include <QPainter>
#include <QPen>

namespace LimitLines {
namespace {

void Line(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
          double value, const QColor& colour, double width)
{
    if (value > view.top_value || value < view.bottom_value)
        return;
    QPen pen(colour, width, Qt::DashLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPointF from = scale.ToPixel(dates.view_start - dates.center, value);
    const QPointF to = scale.ToPixel(dates.view_end - dates.center, value);
    painter.drawLine(from, to);
}

} // namespace

void Draw(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
          const ChannelLimits& limits, const Style& style)
{
    if (limits.IsEmpty() || !scale.IsValid())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (limits.high)
        Line(painter, scale, dates, view, *limits.high, style.high, style.width);
    if (limits.low)
        Line(painter, scale, dates, view, *limits.low, style.low, style.width);
    painter.restore();
}

} // namespace LimitLines
