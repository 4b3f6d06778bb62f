#pragma once

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"

#include <QPainter>
#include <QPointF>
#include <array>
#include <cstddef>
#include <cstdint>

// Zoom, scroll, full range, drag zoom and cursor read-out on a window's views. Graph
// coordinates are x = date-time - center and y = the channel's value.
namespace GraphNavigation {

inline constexpr double ZoomFactor = 1.05;
inline constexpr double ScrollFraction = 0.05;
inline constexpr double SmallestSpan = 1.0 / 1440.0; // one minute
inline constexpr double SmallestRange = 0.5;         // in the channel's unit
inline constexpr int HoldDelayMs = 500;
inline constexpr int RepeatPeriodMs = 50;

enum class Operation : int {
    FullRange,
    DateZoomIn,
    DateZoomOut,
    ScrollEarlier,
    ScrollLater,
    ValueZoomIn,
    ValueZoomOut,
    ScrollUp,
    ScrollDown,
};
inline constexpr std::size_t OperationCount = 9;

// What has to be drawn again after an operation.
enum class Redraw {
    None,
    Channel, // GraphDraw of the channel concerned
    All,     // GraphDrawAll
};

struct DragState {
    bool dragging = false;
    int channel = -1;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// Per window.
struct NavigationState {
    bool navigation_enabled = true;
    bool button_held = false;
    std::array<bool, OperationCount> busy{};
    DragState drag;
};

// Time steps. Each returns whether the graphs are to be redrawn.
bool DateZoomIn(DateView& dates);
bool DateZoomOut(DateView& dates);
bool ScrollEarlier(DateView& dates);
bool ScrollLater(DateView& dates);

// Value steps within the valid range of the channel kind (none for an unknown kind).
bool ValueZoomIn(ChannelView& view);
bool ValueZoomOut(ChannelView& view);
bool ScrollUp(ChannelView& view);
bool ScrollDown(ChannelView& view);

// Wheel zoom: the view scaled by `factor` (below 1 zooms in) around date-time `at` or
// value `at`, which stays where it was in the picture; within the same limits as the steps.
bool DateZoomAt(DateView& dates, double at, double factor);
bool ValueZoomAt(ChannelView& view, double at, double factor);

// Whole time range (to 2100-01-01 for a single sample) and every channel fitted to its
// whole-set extremes.
void FullRange(DataSet& data, DateView& dates);

// Runs one operation on `channel` (ignored for time operations) unless the operation is
// already running; says what has to be redrawn.
Redraw RunOperation(NavigationState& state, Operation operation, DataSet& data, DateView& dates, int channel = -1);

// Drag zoom. Points are graph coordinates of `channel`'s picture.
QPointF ClampToPlotArea(const DateView& dates, const ChannelView& view, QPointF point);
bool IsValidDragBox(QPointF from, QPointF to);
// Starts a drag when navigation is enabled and none runs; returns whether it started.
bool DragStart(NavigationState& state, const DataSet& data, const DateView& dates, int channel, QPointF point);
// The clamped end point of the box to show while dragging.
QPointF DragPoint(const NavigationState& state, const DataSet& data, const DateView& dates, QPointF point);
// Ends a drag. A valid box becomes the time view and the value range of the drag's
// channel; returns whether the views changed (then every graph is redrawn).
bool DragEnd(NavigationState& state, DataSet& data, DateView& dates, QPointF point);

// The sample nearest to date-time t, searched in strides of 100 and then one by one;
// 0 when t or the samples lie outside the view. Equal distances give the earlier sample.
std::int32_t ReadOutIndex(const DataSet& data, const DateView& dates, double t);

// Overlays, drawn in a picture's logical pixels over a copy of its `graph_image`.
void DrawDragBox(QPainter& painter, const DataGraph::GraphScale& scale, QPointF from, QPointF to);
// The read-out: a ring round the sample with its date and value beside it.
void DrawReadOut(QPainter& painter, const DataSet& data, const DateView& dates, int channel,
                 std::int32_t sample, const DataGraph::GraphScale& scale);
inline constexpr double ReadOutRingRadius = 5.0; // logical pixels
inline const QColor ReadOutBackground{0, 0, 0, 170};
// Where the read-out's text of `textSize` goes beside the ring at `mark` (logical pixels):
// of the places in the plot area right or left of it, above or below, the one that hides
// least of the data line in the channel's snapshot, a crossed limit line counting as hidden
// along the box's whole width.
QRectF ReadOutBox(const DateView& dates, const ChannelData& channel, const DataGraph::GraphScale& scale, QPointF mark,
                  QSizeF textSize);
QString ReadOutText(const DataSet& data, int channel, std::int32_t sample);

} // namespace GraphNavigation
