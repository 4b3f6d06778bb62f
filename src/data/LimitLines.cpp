#include "LimitLines.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace LimitLines {
namespace {

// A limit beyond the plotted range: a triangle inside the plot area near its right end,
// pointing out through the edge the limit lies beyond, with the value to its left.
void Arrow(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
           double value, const QColor& colour)
{
    const bool above = value > view.top_value;
    const QPointF corner = scale.ToPixel(dates.view_end - dates.center, above ? view.top_value : view.bottom_value);
    const double side = ArrowSize;
    const double tipX = corner.x() - side;
    // One pixel inside the edge, so the plot area's border never cuts the tip.
    const double tipY = above ? corner.y() + 1.0 : corner.y() - 1.0;
    const double baseY = above ? tipY + side * 0.87 : tipY - side * 0.87;
    const QPolygonF triangle{QPointF(tipX, tipY), QPointF(tipX - side / 2.0, baseY), QPointF(tipX + side / 2.0, baseY)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);

    // The painter's units are logical pixels of 1/96 inch whatever its device's resolution.
    const double fontScale = painter.device() != nullptr ? 96.0 / painter.device()->logicalDpiY() : 1.0;
    painter.setFont(DataGraph::GraphFont(DataGraph::LabelPoints * fontScale));
    const QFontMetricsF metrics = DataGraph::GraphMetrics(DataGraph::LabelPoints);
    const QString text = NumberFormat::Pattern(value, LangageSet::GetMessageText(Msg::TwoDecimals));
    const double textRight = tipX - side / 2.0 - 2.0;
    const double middle = (tipY + baseY) / 2.0;
    painter.setPen(colour);
    painter.drawText(QPointF(textRight - metrics.horizontalAdvance(text), middle - metrics.height() / 2.0 + metrics.ascent()),
                     text);
}

void Line(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
          double value, const QColor& colour, double width)
{
    if (value > view.top_value || value < view.bottom_value) {
        Arrow(painter, scale, dates, view, value, colour);
        return;
    }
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
