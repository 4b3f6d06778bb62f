#pragma once

#include "DataSet.h"
#include "DateView.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

// Rendering of a data window's graphs into each channel's `graph_image`. Pictures are
// measured in logical pixels; a device pixel ratio above 1 renders a sharper image of the
// same logical size. Light drawing on black: printing inverts it.
namespace DataGraph {

inline const QColor BackgroundColour{0, 0, 0};
inline const QColor TextColour{255, 255, 255};
inline const QColor GridColour{80, 80, 80};
inline const QColor DataLineColour{0, 255, 255};
inline const QColor MarkerColour{255, 0, 0};

// The colours of one rendering.
struct GraphColours {
    QColor background;
    QColor text;
    QColor grid;
    QColor line;
};
// Paper: the screen's colours inverted, dark on white.
inline const GraphColours PrintColours{QColor(255, 255, 255), QColor(0, 0, 0), QColor(175, 175, 175),
                                       QColor(255, 0, 0)};

inline constexpr double LabelPoints = 8.0; // value and time labels, statistics, read-out
inline constexpr double NamePoints = 9.5;  // channel name

QFont GraphFont(double points);
// Metrics of GraphFont(points) in logical pixels of 1/96 inch, the unit of every picture.
QFontMetricsF GraphMetrics(double points);

// Where graph coordinates (x = date-time - center, y = value) lie in a rendered picture.
struct GraphScale {
    double left_x = 0.0;   // graph x at the picture's left edge
    double right_x = 0.0;  // graph x at its right edge
    double top_value = 0.0;    // value at its top edge
    double bottom_value = 0.0; // value at its bottom edge
    double width = 0.0;    // logical pixels
    double height = 0.0;

    bool IsValid() const;
    QPointF ToPixel(double x, double value) const;
    QPointF ToGraph(QPointF pixel) const;
    // The pixel column and row a graph point is drawn in.
    int Column(double x) const;
    int Row(double value) const;
};

// The scale of channel `view`'s last rendering in a picture of `size` logical pixels.
GraphScale ScaleOf(const DateView& dates, const ChannelView& view, QSizeF size);

// The size in device pixels of a picture of `size` logical pixels.
QSize PictureDeviceSize(QSize size, qreal devicePixelRatio);

// Too small for its margins (twelve "A" widths of the name across; the name's two lines
// above the plot and the time labels' room below it), or empty. Such a picture is drawn as
// background only.
bool PictureTooSmall(QSizeF size);

// Spacing of the horizontal grid: 0.1, 1, 10, ... the first above
// edgeRange x 0.7 x lineHeight / height.
double ValueGridStep(double edgeRange, double lineHeight, double height);

// One point of the reduced data line. A point that starts a line is set as a single pixel
// (or, for the first point, only becomes the current position); every other point is
// joined by a line to the one before.
struct PlotPoint {
    std::int32_t index = 0;
    bool starts_line = false;
    bool operator==(const PlotPoint&) const = default;
};

struct PlotResult {
    std::vector<PlotPoint> points;
    ViewRange in_view; // samples whose stamps lie within [view_start, view_end]
    // The view statistics of those samples (earliest of equal extremes); 0 when none.
    std::int32_t view_min_index = 0;
    std::int32_t view_max_index = 0;
    double view_average = 0.0;
};

// The data line of one channel for the current view: at most two points per pixel column
// plus the bucket starts, and the statistics of the samples in view, gathered in the same
// pass. Reads `view_start`, `view_end` and `days_per_pixel`.
PlotResult PlotData(const DataSet& data, int channel, const DateView& dates);

// Renders one channel's picture of `size` logical pixels and stores it in the channel's
// `graph_image`; updates the time view's edges and grid step, the channel's edges, grid
// step and view statistics. Nothing happens when the data set has no channel `channel`.
void GraphDraw(DataSet& data, DateView& dates, int channel, QSize size, qreal devicePixelRatio = 1.0);

// GraphDraw for every channel whose `displayed` flag is set; the others' `graph_image` is
// emptied. Missing flags count as not displayed.
void GraphDrawAll(DataSet& data, DateView& dates, const std::vector<bool>& displayed, QSize size,
                  qreal devicePixelRatio = 1.0);

// How many value grid lines apart the labels go (1, 2, 5, 10, ...) so that labels of
// `textHeight` never touch on a grid `gridSpacing` apart.
int ValueLabelEvery(double gridSpacing, double textHeight);

// Channel `channel` as GraphDraw renders it, drawn as lines and text onto `painter` inside
// `target` (device units) at the device's resolution: text keeps its point size, the view
// is that of `dates` (not changed). Returns the rectangle the drawing covers: `target`,
// which holds the time labels too.
QRectF GraphPaint(QPainter& painter, const QRectF& target, const DataSet& data, const DateView& dates, int channel,
                  const GraphColours& colours = PrintColours);

// Lays out `dates` and `view` (centre, edges, grid steps) as GraphPaint does for a target of
// `size` logical pixels, so that ScaleOf maps onto the drawing; false when it draws no plot.
bool PaintLayout(DateView& dates, ChannelView& view, QSizeF size);

// "Temperature [°C]" ... by channel kind.
QString ChannelName(const ChannelView& view);
// "Minimum 1.00    Maximum 2.00    Average  1.50" of the samples in view, led by "In view: "
// when `dates` leaves part of the recording out; empty when no sample is in view.
QString StatisticsText(const DataSet& data, const DateView& dates, int channel);

} // namespace DataGraph
