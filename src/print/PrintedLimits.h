#pragma once

#include <QRectF>

class QPainter;
struct ChannelData;
struct DateView;

// The limit lines of a printed graph: those the screen draws over its graph, in the paper's
// colours, over a graph that DataGraph::GraphPaint drew into `target` (device dots) in the
// time view `dates`.
namespace PrintedLimits {

void Paint(QPainter& painter, const QRectF& target, const DateView& dates, const ChannelData& channel);

} // namespace PrintedLimits
