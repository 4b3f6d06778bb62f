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

// Draws each limit that lies within the plotted value range from the view's start to its
// end; `scale` maps graph coordinates to the painter's. A limit outside the range is not
// drawn: the edges of the graph would misstate it.
void Draw(QPainter& painter, const DataGraph::GraphScale& scale, const DateView& dates, const ChannelView& view,
          const ChannelLimits& limits, const Style& style = {});

} // namespace LimitLines
