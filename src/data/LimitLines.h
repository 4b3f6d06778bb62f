#pragma once

#include "ChannelLimits.h"

#include <QColor>

class QPainter;
struct ChannelView;
struct DateView;

namespace DataGraph {
struct GraphScale;
}

// The limits of a channel as dashed lines across a graph's plot area.
namespace LimitLines {

// On the graphs' black.
inline const QColor ScreenHighColour{255, 90, 90};
inline const QColor ScreenLowColour{90, 170, 255};
// On paper, apart from the red of the printed data line.
inline const QColor PaperHighColour{220, 110, 0};
inline const QColor PaperLowColour{0, 70, 200};

struct Style {
    QColor high = ScreenHighColour;
    QColor low = ScreenLowColour;
    double width = 1.0; // in the painter's units
};

// The side of the triangle that stands for a limit outside the plotted range, in the
// painter's units (logical pixels of 1/96 inch).
inline constexpr double ArrowSize = 8.0;

// Draws each limit that lies within the plotted value range from the view's start to its
// end; `scale` maps graph coordinates to the painter's. A limit above or below the range
// shows as a small triangle pointing out of the plot area at its top or bottom edge, near
// the right end, with the limit's value beside it.
void Draw(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
          const ChannelLimits& limits, const Style& style = {});

} // namespace LimitLines
