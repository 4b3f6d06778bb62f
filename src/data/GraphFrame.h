#pragma once

#include "GraphDraw.h"

#include <QPainter>
#include <vector>

// What the screen and the vector renderers of the graphs share: the layout of a picture's
// axes and margins, its grid and the texts around its plot area.
namespace DataGraph {

// Pictures are measured at 96 dots per inch whatever their device pixel ratio.
inline constexpr int DotsPerMeter = 3780;

// The value grid lines from the bottom value up to the top value; at most `limitCount`.
std::vector<double> ValueGridPositions(const ChannelView& view, double limitCount);

// Steps 1 to 5 of a rendering: the view's centre, the time and value axes of a picture of
// `size` logical pixels, and both grid steps. False when the picture has no room for its
// margins or the view no extent.
bool LayoutAxes(DateView& dates, ChannelView& view, QSizeF size);

// Steps 11 to 14: the texts around the plot area, in logical pixels of `scale`. Fonts are
// made `fontScale` times their point size, for painters that scale logical pixels up.
void DrawLabels(QPainter& painter, const DataSet& data, int channel, const DateView& dates, const ChannelView& view,
                const GraphScale& scale, const std::vector<double>& valueGrid, const std::vector<DateLabel>& dateLabels,
                const QColor& colour, double fontScale);

} // namespace DataGraph
