/*
 * Turns navigation requests into changes of a window's DateView and of each channel's ChannelView,
 * and draws the overlays that go with them. The zoom and scroll entry points hand the view's [low,
 * high] pair to a few interval helpers that move or resize it within limits. RunOperation
 * dispatches one Operation to them, guarded by a per-operation busy flag in NavigationState, and
 * reports which pictures need redrawing. A drag is opened by DragStart, followed through DragPoint
 * and closed by DragEnd, which writes the box into the views. ReadOutIndex finds the sample under
 * the cursor; DrawReadOut marks it and places its text with ReadOutBox against the channel's
 * cached graph_image.
 */
#include "GraphNavigation.h"

#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace GraphNavigation {
namespace {

// Samples skipped per step in the coarse pass of ReadOutIndex; with 250 samples it tries indices
// 1, 101 and 201 before walking one by one.
constexpr std::int32_t ReadOutStride = 100;

// The kind's lowest valid value, or minus infinity for a kind without one, so comparisons against
// this bound then never stop a zoom or scroll.
double LowerLimitOf(const ChannelView& view)
{
    return DataFormSupport::DataLowerLimit(static_cast<int>(view.kind))
        .value_or(-std::numeric_limits<double>::infinity());
}

// Mirror of LowerLimitOf: plus infinity when the kind has no upper bound.
double UpperLimitOf(const ChannelView& view)
{
    return DataFormSupport::DataUpperLimit(static_cast<int>(view.kind))
        .value_or(std::numeric_limits<double>::infinity());
}

// Zoom out of [low, high] by the zoom factor without leaving [lower, upper].
void WidenWithin(double& low, double& high, double lower, double upper)
{
    // Example: the view [0.2, 10.2] within [0, 100] has width 10 and wider 10.5; the centred span
    // [-0.05, 10.45] crosses lower, so the result is [0, 10.5].
    const double width = high - low;
    const double wider = width * ZoomFactor;
    // The view already spans the whole allowed range, so it is left as it is.
    if (upper - lower <= width)
        return;
    // One more step would reach past both limits, so the view snaps to exactly [lower, upper].
    if (upper - lower <= wider) {
        low = lower;
        high = upper;
        return;
    }
    const double mid = (low + high) / 2.0;
    const double hi = mid + wider / 2.0;
    const double lo = mid - wider / 2.0;
    // The centred widening is kept unless it crosses a limit; then the new span is pushed against
    // that limit with its full new width.
    if (hi >= upper) {
        low = upper - wider;
        high = upper;
    } else if (lo <= lower) {
        low = lower;
        high = lower + wider;
    } else {
        low = lo;
        high = hi;
    }
}

// Zoom in on [low, high] by the zoom factor, never below `smallest`. Date-times near 45000
// cannot hold a span of exactly one minute, so a span within rounding of it counts as it.
void NarrowTo(double& low, double& high, double smallest)
{
    const double width = high - low;
    if (width <= smallest * (1.0 + 1e-9))
        return;
    // Example: a span of one day becomes 1/1.05, about 0.952 day, around the same middle; a span
    // of 1.5 minutes becomes one minute rather than 1.43.
    const double narrower = std::max(width / ZoomFactor, smallest);
    const double mid = (low + high) / 2.0;
    low = mid - narrower / 2.0;
    high = mid + narrower / 2.0;
}

// Moves [low, high] down by 5 % of its width, stopping at `lower`. False when already there.
bool ShiftDown(double& low, double& high, double lower)
{
    // A NaN low also ends here, as the comparison is then false.
    if (!(low > lower))
        return false;
    const double width = high - low;
    // Example: [10, 20] with lower 9 moves by 0.5 to [9.5, 19.5]; with lower 9.8 that step would
    // cross it, so the view becomes [9.8, 19.8], its width kept.
    const double d = ScrollFraction * width;
    if (low - d > lower) {
        low -= d;
        high -= d;
    } else {
        low = lower;
        high = lower + width;
    }
    return true;
}

// Mirror of ShiftDown towards `upper`: moves up by 5 % of the width, stops at `upper` with the
// width kept, and returns false when already there.
bool ShiftUp(double& low, double& high, double upper)
{
    if (!(high < upper))
        return false;
    const double width = high - low;
    const double d = ScrollFraction * width;
    if (high + d < upper) {
        low += d;
        high += d;
    } else {
        low = upper - width;
        high = upper;
    }
    return true;
}

// Scales [low, high] by `factor` keeping `at` at its place, no narrower than `smallest`
// and within [lower, upper]. False when nothing changed.
bool ScaleAround(double& low, double& high, double at, double factor, double smallest, double lower, double upper)
{
    const double width = high - low;
    // A collapsed or inverted view, a zero or negative factor, or NaN in either gives no change.
    if (!(width > 0.0) || !(factor > 0.0))
        return false;
    // Clamped between the smallest span and the whole allowed range; for an unbounded kind upper -
    // lower is infinite, so only the lower clamp acts.
    const double scaled = std::min(std::max(width * factor, smallest), upper - lower);
    // With this relative tolerance, a view already pinned at the smallest span or the full range
    // reports no change, and no redraw is asked for.
    if (std::abs(scaled - width) <= width * 1e-12)
        return false;
    // share is where `at` sits in the old span, 0 at low and 1 at high. Example: [0, 10], at 2,
    // factor 0.5 give scaled 5, share 0.2 and the new span [1, 6], with 2 still a fifth of the way
    // across.
    const double share = std::clamp((at - low) / width, 0.0, 1.0);
    double newLow = at - share * scaled;
    double newHigh = newLow + scaled;
    // Sliding back inside a limit keeps the width but moves `at` away from its place in the
    // picture.
    if (newLow < lower) {
        newLow = lower;
        newHigh = lower + scaled;
    } else if (newHigh > upper) {
        newHigh = upper;
        newLow = upper - scaled;
    }
    low = newLow;
    high = newHigh;
    return true;
}

bool IsChannel(const DataSet& data, int channel)
{
    // Guards every index into data.channels; a negative number such as an idle drag's -1 is
    // rejected.
    return channel >= 0 && static_cast<std::size_t>(channel) < data.channels.size();
}

} // namespace

bool DateZoomIn(DateView& dates)
{
    // Returns true even when NarrowTo left the span unchanged at its smallest, so RunOperation
    // still redraws every graph.
    NarrowTo(dates.view_start, dates.view_end, SmallestSpan);
    return true;
}

bool DateZoomOut(DateView& dates)
{
    WidenWithin(dates.view_start, dates.view_end, dates.lower_limit, dates.upper_limit);
    return true;
}

bool DateZoomAt(DateView& dates, double at, double factor)
{
    return ScaleAround(dates.view_start, dates.view_end, at, factor, SmallestSpan, dates.lower_limit, dates.upper_limit);
}

bool ValueZoomAt(ChannelView& view, double at, double factor)
{
    return ScaleAround(view.bottom_value, view.top_value, at, factor, SmallestRange, LowerLimitOf(view),
                       UpperLimitOf(view));
}

bool ScrollEarlier(DateView& dates)
{
    return ShiftDown(dates.view_start, dates.view_end, dates.lower_limit);
}

bool ScrollLater(DateView& dates)
{
    return ShiftUp(dates.view_start, dates.view_end, dates.upper_limit);
}

bool ValueZoomIn(ChannelView& view)
{
    NarrowTo(view.bottom_value, view.top_value, SmallestRange);
    return true;
}

bool ValueZoomOut(ChannelView& view)
{
    WidenWithin(view.bottom_value, view.top_value, LowerLimitOf(view), UpperLimitOf(view));
    return true;
}

bool ScrollUp(ChannelView& view)
{
    return ShiftUp(view.bottom_value, view.top_value, UpperLimitOf(view));
}

bool ScrollDown(ChannelView& view)
{
    return ShiftDown(view.bottom_value, view.top_value, LowerLimitOf(view));
}

void FullRange(DataSet& data, DateView& dates)
{
    // A recording has grown since its window opened: its last sample is the newest one.
    if (data.sample_count >= 1) {
        // set_date is indexed from 1, so sample 1 is the first and sample_count the last; with no
        // samples the stored first and last dates stay.
        dates.first_date = data.set_date[1];
        dates.last_date = data.set_date[static_cast<std::size_t>(data.sample_count)];
    }
    dates.view_start = dates.first_date;
    // A single sample or equal stamps would give a view of zero width, so its end falls back to
    // the upper limit.
    dates.view_end = dates.last_date > dates.first_date ? dates.last_date : dates.upper_limit;
    for (ChannelData& channel : data.channels)
        DataSet::FitValueRange(channel);
}

Redraw RunOperation(NavigationState& state, Operation operation, DataSet& data, DateView& dates, int channel)
{
    // A call that arrives while the same operation is still running returns None without touching
    // any view.
    bool& busy = state.busy[static_cast<std::size_t>(operation)];
    if (busy)
        return Redraw::None;
    busy = true;
    // Relies on the enum order: every operation from ValueZoomIn on acts on a channel, each one
    // before it on the time view.
    const bool valueOperation = operation >= Operation::ValueZoomIn;
    Redraw redraw = Redraw::None;
    // A value operation on a channel that does not exist matches neither branch and asks for no
    // redraw.
    if (valueOperation && IsChannel(data, channel)) {
        ChannelView& view = data.channels[static_cast<std::size_t>(channel)].view;
        bool changed = false;
        switch (operation) {
        case Operation::ValueZoomIn:
            changed = ValueZoomIn(view);
            break;
        case Operation::ValueZoomOut:
            changed = ValueZoomOut(view);
            break;
        case Operation::ScrollUp:
            changed = ScrollUp(view);
            break;
        default:
            changed = ScrollDown(view);
            break;
        }
        // Only this channel's picture changes, as the time view is untouched.
        redraw = changed ? Redraw::Channel : Redraw::None;
    } else if (!valueOperation) {
        // FullRange keeps changed true; it also refits every channel, and each date step moves
        // every graph, hence Redraw::All.
        bool changed = true;
        switch (operation) {
        case Operation::FullRange:
            FullRange(data, dates);
            break;
        case Operation::DateZoomIn:
            changed = DateZoomIn(dates);
            break;
        case Operation::DateZoomOut:
            changed = DateZoomOut(dates);
            break;
        case Operation::ScrollEarlier:
            changed = ScrollEarlier(dates);
            break;
        default:
            changed = ScrollLater(dates);
            break;
        }
        redraw = changed ? Redraw::All : Redraw::None;
    }
    busy = false;
    return redraw;
}

QPointF ClampToPlotArea(const DateView& dates, const ChannelView& view, QPointF point)
{
    // Graph x is date-time minus center, so the view's ends are shifted by center; taking the max
    // with the start keeps each upper bound at or above its lower one, which std::clamp requires.
    return {std::clamp(point.x(), dates.view_start - dates.center, std::max(dates.view_start, dates.view_end) - dates.center),
            std::clamp(point.y(), view.bottom_value, std::max(view.bottom_value, view.top_value))};
}

bool IsValidDragBox(QPointF from, QPointF to)
{
    // Both sides must reach the zoom floors, one minute across and half a unit up, so a drag box
    // can never zoom in further than the steps.
    return std::abs(to.x() - from.x()) >= SmallestSpan && std::abs(to.y() - from.y()) >= SmallestRange;
}

bool DragStart(NavigationState& state, const DataSet& data, const DateView& dates, int channel, QPointF point)
{
    if (!state.navigation_enabled || state.drag.dragging || !IsChannel(data, channel))
        return false;
    const QPointF start = ClampToPlotArea(dates, data.channels[static_cast<std::size_t>(channel)].view, point);
    // Both corners start at the clamped press point; x2 and y2 are rewritten only when the drag
    // ends with a valid box.
    state.drag = DragState{true, channel, start.x(), start.y(), start.x(), start.y()};
    return true;
}

QPointF DragPoint(const NavigationState& state, const DataSet& data, const DateView& dates, QPointF point)
{
    // With no valid drag channel the point is returned unclamped.
    if (!IsChannel(data, state.drag.channel))
        return point;
    return ClampToPlotArea(dates, data.channels[static_cast<std::size_t>(state.drag.channel)].view, point);
}

bool DragEnd(NavigationState& state, DataSet& data, DateView& dates, QPointF point)
{
    if (!state.drag.dragging)
        return false;
    // Cleared before the checks, so even a rejected box ends the drag and the next DragStart is
    // allowed.
    state.drag.dragging = false;
    if (!IsChannel(data, state.drag.channel))
        return false;
    const QPointF start(state.drag.x1, state.drag.y1);
    const QPointF end = DragPoint(state, data, dates, point);
    if (!IsValidDragBox(start, end))
        return false;
    state.drag.x2 = end.x();
    state.drag.y2 = end.y();
    const double center = dates.center;
    // Adding center turns graph x back into a date-time; min and max order the corners whichever
    // way the box was dragged. Example: center 45000 with corner x -0.1 and 0.2 gives a view from
    // 44999.9 to 45000.2.
    dates.view_start = center + std::min(start.x(), end.x());
    dates.view_end = center + std::max(start.x(), end.x());
    ChannelView& view = data.channels[static_cast<std::size_t>(state.drag.channel)].view;
    view.top_value = std::max(start.y(), end.y());
    view.bottom_value = std::min(start.y(), end.y());
    return true;
}

std::int32_t ReadOutIndex(const DataSet& data, const DateView& dates, double t)
{
    const std::int32_t n = data.sample_count;
    // No samples: 0, which ReadOutText and DrawReadOut treat as no read-out.
    if (n < 1)
        return 0;
    const std::span<const double> stamps = data.set_date;
    const auto at = [&stamps](std::int32_t j) { return stamps[static_cast<std::size_t>(j)]; };
    // 0 unless the recording overlaps the view and t itself lies inside it.
    if (at(n) < dates.view_start || at(1) > dates.view_end || t < dates.view_start || t > dates.view_end)
        return 0;
    // t at or past the last sample, or at or before the first, returns that end sample without
    // searching.
    if (t >= at(n))
        return n;
    if (t <= at(1))
        return 1;

    // Coarse pass in strides, then one by one. Where stamps repeat, this finds the first
    // sample at or after t from the stride start, not necessarily the first of the run.
    std::int32_t j = 1;
    // Keeps the last stride start whose stamp is not after t; at(1) < t holds here, so j starts as
    // a valid sample.
    for (std::int32_t k = 1; k <= n && at(k) <= t; k += ReadOutStride)
        j = k;
    // Stops at the first stamp at or after t; at(n) > t here, so j never passes n, and j ends at 2
    // or more, so j - 1 is a sample.
    while (at(j) < t)
        ++j;
    // The earlier neighbour lies before the view, so the later one is the nearest visible sample.
    if (at(j - 1) < dates.view_start)
        return j;
    // The later sample wins only when strictly closer and inside the view. Example: stamps 10 and
    // 12 with t 11 give j - 1; t 11.5 gives j.
    if (at(j) <= dates.view_end && t - at(j - 1) > at(j) - t)
        return j;
    return j - 1;
}

void DrawDragBox(QPainter& painter, const DataGraph::GraphScale& scale, QPointF from, QPointF to)
{
    // A box too small to zoom is drawn in the marker colour and crossed by both diagonals, unlike
    // one that will zoom on release.
    const bool valid = IsValidDragBox(from, to);
    const QPointF a = scale.ToPixel(from.x(), from.y());
    const QPointF b = scale.ToPixel(to.x(), to.y());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(valid ? DataGraph::TextColour : DataGraph::MarkerColour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(a, b).normalized());
    if (!valid) {
        painter.drawLine(a, b);
        painter.drawLine(QPointF(a.x(), b.y()), QPointF(b.x(), a.y()));
    }
    painter.restore();
}

QString ReadOutText(const DataSet& data, int channel, std::int32_t sample)
{
    // Samples are counted from 1, so the 0 of ReadOutIndex gives an empty text.
    if (!IsChannel(data, channel) || sample < 1 || sample > data.sample_count)
        return {};
    const auto j = static_cast<std::size_t>(sample);
    return DateTimeValue::Format(data.set_date[j], LangageSet::GetMessageText(Msg::DateTimePattern))
        + QStringLiteral("   ")
        + NumberFormat::Pattern(data.channels[static_cast<std::size_t>(channel)].values[j],
                                LangageSet::GetMessageText(Msg::TwoDecimals));
}

void DrawReadOut(QPainter& painter, const DataSet& data, const DateView& dates, int channel,
                 std::int32_t sample, const DataGraph::GraphScale& scale)
{
    const QString text = ReadOutText(data, channel, sample);
    // An empty text means no channel or sample to show, so nothing is drawn.
    if (text.isEmpty())
        return;
    const ChannelData& ch = data.channels[static_cast<std::size_t>(channel)];
    const QFont font = DataGraph::GraphFont(DataGraph::LabelPoints);
    const QFontMetricsF metrics = DataGraph::GraphMetrics(DataGraph::LabelPoints);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    const auto j = static_cast<std::size_t>(sample);
    const double value = ch.values[j];
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    // The plot area's right edge in logical pixels, where the fallback text box ends.
    const double right = scale.ToPixel(dates.view_end - dates.center, 0.0).x();
    // A value outside the view keeps the corner, under the statistics line.
    QRectF box(QPointF(right - textSize.width(), metrics.height()), textSize);
    // Only a value inside the channel's shown range gets a ring and a place beside it; any other
    // keeps the top right corner.
    if (ch.view.bottom_value <= value && value <= ch.view.top_value) {
        const QPointF mark = scale.ToPixel(data.set_date[j] - dates.center, value);
        painter.setPen(QPen(DataGraph::MarkerColour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark, ReadOutRingRadius, ReadOutRingRadius);
        box = ReadOutBox(dates, ch, scale, mark, textSize);
        // Whatever the box still lies over shows through it.
        painter.fillRect(box, ReadOutBackground);
    }
    painter.setPen(DataGraph::TextColour);
    painter.drawText(box.topLeft() + QPointF(0.0, metrics.ascent()), text);
    painter.restore();
}

QRectF ReadOutBox(const DateView& dates, const ChannelData& channel, const DataGraph::GraphScale& scale, QPointF mark,
                  QSizeF textSize)
{
    const ChannelView& view = channel.view;
    // The plot area in logical pixels, from the view's top-left corner to its bottom-right one.
    const QRectF plot(scale.ToPixel(dates.view_start - dates.center, view.top_value),
                      scale.ToPixel(dates.view_end - dates.center, view.bottom_value));
    // Three pixels of space beyond the ring's radius.
    const double gap = ReadOutRingRadius + 3.0;
    const double w = textSize.width();
    const double h = textSize.height();
    // Beside the ring, right before left and above before below while the places tie.
    const QPointF corners[] = {{mark.x() + gap, mark.y() - gap - h},
                               {mark.x() - gap - w, mark.y() - gap - h},
                               {mark.x() + gap, mark.y() + gap},
                               {mark.x() - gap - w, mark.y() + gap}};
    const QImage& snapshot = view.graph_image;
    // The snapshot is in device pixels, so each box in logical pixels is multiplied by this ratio
    // before its pixels are read.
    const double ratio = snapshot.devicePixelRatio();
    const QRgb line = DataGraph::DataLineColour.rgb();
    std::vector<double> limitRows;
    // Pixel rows of the high and low limits, taken only for limits inside the shown value range.
    for (const std::optional<double>& limit : {channel.limits.high, channel.limits.low}) {
        if (limit && view.bottom_value <= *limit && *limit <= view.top_value)
            limitRows.push_back(scale.ToPixel(0.0, *limit).y());
    }
    // What a box would hide: the pixels of the data line under it, and a limit line it
    // crosses counts as hidden along the box's whole width.
    const auto hidden = [&](const QRectF& box) {
        long long count = 0;
        // Intersected with the image, so a box partly outside it reads no pixel beyond its edges.
        const QRect device = QRectF(box.topLeft() * ratio, box.size() * ratio).toAlignedRect() & snapshot.rect();
        for (int y = device.top(); y <= device.bottom(); ++y) {
            const auto* pixels = reinterpret_cast<const QRgb*>(snapshot.constScanLine(y));
            for (int x = device.left(); x <= device.right(); ++x)
                count += (pixels[x] & 0x00ffffffu) == (line & 0x00ffffffu) ? 1 : 0;
        }
        for (double row : limitRows)
            count += box.top() <= row + 1.0 && row - 1.0 <= box.bottom() ? static_cast<long long>(device.width()) : 0;
        return count;
    };
    std::optional<QRectF> best;
    long long bestHidden = 0;
    for (const QPointF& corner : corners) {
        const QRectF box(corner, textSize);
        if (!plot.contains(box))
            continue;
        const long long count = hidden(box);
        // Strict less keeps the earlier of equal places, so the order of the corners decides ties.
        if (!best || count < bestHidden) {
            best = box;
            bestHidden = count;
        }
    }
    if (best)
        return *best;
    // No place beside the ring lies in the plot area: the nearest that stays in the picture.
    const double x = mark.x() + gap + w <= plot.right() ? mark.x() + gap : mark.x() - gap - w;
    const double y = mark.y() - gap - h >= 0.0 ? mark.y() - gap - h : mark.y() + gap;
    return QRectF(QPointF(std::max(0.0, x), y), textSize);
}

} // namespace GraphNavigation
