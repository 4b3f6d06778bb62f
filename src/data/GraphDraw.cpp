#include "GraphDraw.h"

#include "LangageSet.h"
#include "NumberFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <functional>

namespace DataGraph {
namespace {

// Where the time labels go, in label heights: the first line's top below the plot area
// (clear of a value label centred on the lowest grid line), and the room left under the
// second line, so that they never touch the graph below.
constexpr double TimeLabelDrop = 0.5;
constexpr double TimeLabelFoot = 0.4;
constexpr double BottomMarginLines = TimeLabelDrop + 2.0 + TimeLabelFoot;
// Pictures are measured at 96 dots per inch whatever their device pixel ratio.
constexpr int DotsPerMeter = 3780;

const QImage& MeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(DotsPerMeter);
        image.setDotsPerMeterY(DotsPerMeter);
        return image;
    }();
    return device;
}

// The height of a line of `text`, as the sizing samples are measured.
double LineHeight(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.size(Qt::TextSingleLine, text).height();
}

double Round1(double x)
{
    return std::floor(10.0 * x + 0.5) / 10.0;
}

// Graph coordinates to device pixels of the picture being drawn.
struct DeviceMap {
    GraphScale scale;
    double ratio = 1.0;

    QPointF ToDevice(double x, double value) const { return scale.ToPixel(x, value) * ratio; }
    int Column(double x) const { return static_cast<int>(std::floor(ToDevice(x, 0.0).x())); }
    int Row(double value) const { return static_cast<int>(std::floor(ToDevice(0.0, value).y())); }
};

// The first index in [from, limit) whose stamp is at or after `next`, else `limit`: a
// galloping search, as buckets are short against the whole series.
std::int32_t FirstAtOrAfter(const double* t, std::int32_t from, std::int32_t limit, double next)
{
    const auto before = [next](double x) { return !(x >= next); };
    if (from >= limit || !before(t[from]))
        return std::min(from, limit);
    std::int32_t low = from; // t[low] is before next
    std::int32_t step = 1;
    while (low + step < limit && before(t[low + step])) {
        low += step;
        step *= 2;
    }
    const std::int32_t high = std::min(low + step, limit);
    return static_cast<std::int32_t>(std::partition_point(t + low + 1, t + high, before) - t);
}

// Statistics of the samples in view, added in index order: strict comparisons, so the
// earliest extreme wins, as for the data set's own statistics.
struct ViewStatisticsSum {
    std::int32_t min_index = 0;
    std::int32_t max_index = 0;
    double sum = 0.0;

    // The extremes of samples from..to joined to a bucket's `hi` and `lo`: in a bucket the
    // latest of equal values wins. Written without branches, as noisy values would make
    // them mispredicted half the time.
    static void AddBucket(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        double hiValue = v[hi];
        double loValue = v[lo];
        for (std::int32_t j = from; j <= to; ++j) {
            const bool higher = v[j] >= hiValue;
            const bool lower = v[j] <= loValue;
            hiValue = higher ? v[j] : hiValue;
            hi = higher ? j : hi;
            loValue = lower ? v[j] : loValue;
            lo = lower ? j : lo;
        }
    }

    void Add(const double* v, std::int32_t from, std::int32_t to)
    {
        if (from > to)
            return;
        if (min_index == 0)
            min_index = max_index = from;
        std::int32_t unusedHi = from;
        std::int32_t unusedLo = from;
        Walk<false>(v, from, to, unusedHi, unusedLo);
    }

    // Both at once, for a bucket wholly in view after the first sample in view: one pass
    // over the values, whose two chains of comparisons run side by side.
    void AddWithBucket(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        Walk<true>(v, from, to, hi, lo);
    }

private:
    template <bool WithBucket>
    void Walk(const double* v, std::int32_t from, std::int32_t to, std::int32_t& hi, std::int32_t& lo)
    {
        // Locals, so the compiler keeps them in registers; the sum keeps its order.
        std::int32_t lowest = min_index;
        std::int32_t highest = max_index;
        double minValue = v[lowest];
        double maxValue = v[highest];
        double total = sum;
        std::int32_t bucketHi = hi;
        std::int32_t bucketLo = lo;
        double hiValue = v[bucketHi];
        double loValue = v[bucketLo];
        for (std::int32_t j = from; j <= to; ++j) {
            const double x = v[j];
            // Statistics: strict comparisons, so the earliest extreme wins.
            const bool below = x < minValue;
            const bool above = x > maxValue;
            minValue = below ? x : minValue;
            lowest = below ? j : lowest;
            maxValue = above ? x : maxValue;
            highest = above ? j : highest;
            total += x;
            if constexpr (WithBucket) {
                const bool higher = x >= hiValue;
                const bool lower = x <= loValue;
                hiValue = higher ? x : hiValue;
                bucketHi = higher ? j : bucketHi;
                loValue = lower ? x : loValue;
                bucketLo = lower ? j : bucketLo;
            }
        }
        min_index = lowest;
        max_index = highest;
        sum = total;
        hi = bucketHi;
        lo = bucketLo;
    }
};

// Cuts segment a-b to `box` (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

QPoint PixelOf(QPointF device)
{
    return {static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y()))};
}

// Draws the reduced data line in device pixels. Points far outside the picture are cut
// at a box a little larger than it, so the visible part of every line keeps its slope.
class LineDrawer {
public:
    LineDrawer(QPainter& painter, QRectF box) : m_painter(painter), m_box(box) {}

    void MoveTo(QPointF p)
    {
        Flush();
        m_current = p;
    }

    void SetPixel(QPointF p)
    {
        MoveTo(p);
        if (m_box.contains(p))
            m_line.append(PixelOf(p));
    }

    void LineTo(QPointF p)
    {
        QPointF a = m_current;
        QPointF b = p;
        m_current = p;
        if (!ClipSegment(a, b, m_box)) {
            Flush();
            return;
        }
        const QPoint from = PixelOf(a);
        if (m_line.isEmpty() || m_line.back() != from) {
            Flush();
            m_line.append(from);
        }
        const QPoint to = PixelOf(b);
        if (to != m_line.back())
            m_line.append(to);
        if (b != p)
            Flush(); // the line left the box
    }

    void Flush()
    {
        if (m_line.size() == 1)
            m_painter.drawPoint(m_line.front());
        else if (m_line.size() > 1)
            m_painter.drawPolyline(m_line);
        m_line.clear();
    }

private:
    QPainter& m_painter;
    QRectF m_box;
    QPointF m_current;
    QPolygon m_line;
};

QString Text(int index)
{
    return LangageSet::GetMessageText(index);
}

// Draws `text` with its top-left corner at `topLeft` (logical pixels).
void DrawTextAt(QPainter& painter, const QFontMetricsF& metrics, QPointF topLeft, const QString& text)
{
    painter.drawText(topLeft + QPointF(0.0, metrics.ascent()), text);
}

// The margins of every picture, in logical pixels: measured in fixed text sizes, so that
// the plot area keeps its place from one rendering to the next.
struct Margins {
    double side = 0.0;   // left and right: six "A" widths of the name
    double top = 0.0;    // two lines of the name: the name, and room under it
    double bottom = 0.0; // the two lines of time labels with room around them
};

Margins PictureMargins()
{
    const QFontMetricsF name = GraphMetrics(NamePoints);
    return {6.0 * name.horizontalAdvance(QLatin1Char('A')), 2.0 * name.height(),
            BottomMarginLines * GraphMetrics(LabelPoints).height()};
}

// Blank room between two time labels.
double LabelGap(const QFontMetricsF& labels)
{
    return labels.horizontalAdvance(QStringLiteral("   "));
}

// One text of a line of time labels, placed in logical pixels.
struct PlacedText {
    double left = 0.0;
    double width = 0.0;
    QString text;
};

// The texts of one line of time labels (`x` gives each label's grid line): each centred
// under its line; with `moveFirst`, the first moves left as far as it must to clear the next.
std::vector<PlacedText> PlaceLine(const std::vector<DateLabel>& labels, QString DateLabel::*line,
                                  const std::function<double(double)>& x, const QFontMetricsF& metrics,
                                  bool moveFirst)
{
    std::vector<PlacedText> placed;
    for (const DateLabel& label : labels) {
        const QString& text = label.*line;
        if (text.isEmpty())
            continue;
        const double width = metrics.horizontalAdvance(text);
        placed.push_back({x(label.t) - width / 2.0, width, text});
    }
    if (moveFirst && placed.size() >= 2)
        placed[0].left = std::min(placed[0].left, placed[1].left - LabelGap(metrics) - placed[0].width);
    return placed;
}

// Whether a line's texts lie within the picture's `width` and apart from each other.
bool LineFits(const std::vector<PlacedText>& placed, double width, const QFontMetricsF& metrics)
{
    const double gap = LabelGap(metrics);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].left < 0.0 || placed[i].left + placed[i].width > width)
            return false;
        if (i > 0 && placed[i].left < placed[i - 1].left + placed[i - 1].width + gap)
            return false;
    }
    return true;
}

std::vector<double> ValueGridPositions(const ChannelView& view, double limitCount)
{
    std::vector<double> positions;
    const double step = view.value_grid_step;
    if (!(step > 0.0))
        return positions;
    double first = Round1(std::floor(view.bottom_value / step) * step);
    if (first < view.bottom_value)
        first += step;
    // A picture has fewer grid lines than pixel rows, so the count bound never cuts a
    // grid short; it only ends a loop that float steps could not end.
    for (double v = first; v <= view.top_value && static_cast<double>(positions.size()) < limitCount;
         v += step)
        positions.push_back(Round1(v));
    return positions;
}

// XOR pen lines of `thickness` device pixels, written straight into the picture: drawing
// with the XOR raster operation through QPainter spreads every line over worker threads.
void XorRows(QImage& image, int row, int thickness, int fromColumn, int toColumn, QRgb colour)
{
    const int left = std::max(0, std::min(fromColumn, toColumn));
    const int right = std::min(image.width() - 1, std::max(fromColumn, toColumn));
    const QRgb bits = colour & 0x00ffffffu;
    for (int y = std::max(0, row); y < std::min(image.height(), row + thickness); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x <= right; ++x)
            line[x] ^= bits;
    }
}

void XorColumns(QImage& image, int column, int thickness, int fromRow, int toRow, QRgb colour)
{
    const int top = std::max(0, std::min(fromRow, toRow));
    const int bottom = std::min(image.height() - 1, std::max(fromRow, toRow));
    const int left = std::max(0, column);
    const int right = std::min(image.width(), column + thickness);
    const QRgb bits = colour & 0x00ffffffu;
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x < right; ++x)
            line[x] ^= bits;
    }
}

QImage NewPicture(QSize size, qreal ratio)
{
    QImage image(PictureDeviceSize(size, ratio), QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter);
    image.setDotsPerMeterY(DotsPerMeter);
    image.setDevicePixelRatio(ratio);
    // QImage::fill spreads a large fill over worker threads; a picture is filled faster
    // on this one.
    if (!image.isNull())
        std::fill_n(reinterpret_cast<QRgb*>(image.bits()), image.sizeInBytes() / sizeof(QRgb), BackgroundColour.rgb());
    return image;
}

void PlotLine(QPainter& painter, const DataSet& data, int channel, const PlotResult& plot, const DeviceMap& map,
              double center, QSize device)
{
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    painter.setPen(QPen(DataLineColour, 1));
    const double margin = 4.0;
    LineDrawer line(painter, QRectF(-margin, -margin, device.width() + 2 * margin, device.height() + 2 * margin));
    bool firstPoint = true;
    for (const PlotPoint& point : plot.points) {
        const auto j = static_cast<std::size_t>(point.index);
        const QPointF p = map.ToDevice(data.set_date[j] - center, values[j]);
        if (firstPoint) {
            line.MoveTo(p);
            firstPoint = false;
        } else if (point.starts_line) {
            line.SetPixel(p);
        } else {
            line.LineTo(p);
        }
    }
    line.Flush();
}

// Steps 1 to 5 of a rendering: the view's centre, the time and value axes of a picture of
// `size` logical pixels, and both grid steps. False when the picture has no room for its
// margins or the view no extent.
bool LayoutAxes(DateView& dates, ChannelView& view, QSizeF size)
{
    // 1. Centre of the view.
    dates.center = (dates.view_start + dates.view_end) / 2.0;
    const double span = dates.view_end - dates.view_start;
    const double range = view.top_value - view.bottom_value;
    if (PictureTooSmall(size) || !(span > 0.0) || !(range > 0.0))
        return false;
    const Margins margins = PictureMargins();

    // 2. Time axis.
    const double W = size.width();
    const double across = 1.0 - 2.0 * margins.side / W;
    dates.days_per_pixel = span / (across * W);
    dates.left_edge = dates.view_start - (margins.side / W) / across * span;
    dates.right_edge = dates.view_end + (margins.side / W) / across * span;

    // 3. Time grid step: the shortest whose labels are few enough and stand apart.
    const QFontMetricsF labels = GraphMetrics(LabelPoints);
    const auto x = [&dates, W](double t) { return (t - dates.left_edge) / (dates.right_edge - dates.left_edge) * W; };
    dates.date_grid_step = ChooseDateGridStep(dates.view_start, dates.view_end, [&](const std::vector<DateLabel>& shown) {
        return LineFits(PlaceLine(shown, &DateLabel::first_line, x, labels, false), W, labels)
               && LineFits(PlaceLine(shown, &DateLabel::second_line, x, labels, true), W, labels);
    });

    // 4. Value axis.
    const double H = size.height();
    const double down = 1.0 - (margins.top + margins.bottom) / H;
    view.value_per_pixel = range / (down * H);
    view.top_edge_value = view.top_value + (margins.top / H) / down * range;
    view.bottom_edge_value = view.bottom_value - (margins.bottom / H) / down * range;

    // 5. Value grid step, in the label size.
    view.value_grid_step = ValueGridStep(view.top_edge_value - view.bottom_edge_value,
                                         LineHeight(GraphMetrics(LabelPoints), Text(Msg::DigitsSample)), H);
    return true;
}

// Steps 11 to 14: the texts around the plot area, in logical pixels of `scale`. Fonts are
// made `fontScale` times their point size, for painters that scale logical pixels up.
void DrawLabels(QPainter& painter, const DataSet& data, int channel, const DateView& dates, const ChannelView& view,
                const GraphScale& scale, const std::vector<double>& valueGrid, const std::vector<DateLabel>& dateLabels,
                const QColor& colour, double fontScale)
{
    const QFontMetricsF labels = GraphMetrics(LabelPoints);
    const double center = dates.center;
    painter.setPen(colour);
    painter.setFont(GraphFont(LabelPoints * fontScale));

    // 11. Value labels, ending at view_start and centred on their line; on every line only
    // while they do not touch.
    const QString valuePattern = Text(view.value_grid_step < 1.0 ? Msg::OneDecimal : Msg::WholeNumber);
    const double plotLeft = scale.ToPixel(dates.view_start - center, 0.0).x();
    const double gridSpacing = view.value_per_pixel > 0.0 ? view.value_grid_step / view.value_per_pixel : 0.0;
    const int every = ValueLabelEvery(gridSpacing, labels.height());
    for (double v : valueGrid) {
        if (std::llround(v / view.value_grid_step) % every != 0)
            continue;
        const QString text = NumberFormat::Pattern(v, valuePattern) + QLatin1Char(' ');
        const double y = scale.ToPixel(0.0, v).y();
        DrawTextAt(painter, labels, QPointF(plotLeft - labels.horizontalAdvance(text), y - labels.height() / 2.0), text);
    }

    // 12. Time labels under the vertical grid lines: the second line only where it changes.
    const double plotBottom = scale.ToPixel(0.0, view.bottom_value).y();
    const auto x = [&scale, center](double t) { return scale.ToPixel(t - center, 0.0).x(); };
    const double firstTop = plotBottom + TimeLabelDrop * labels.height();
    for (const PlacedText& text : PlaceLine(dateLabels, &DateLabel::first_line, x, labels, false))
        DrawTextAt(painter, labels, QPointF(text.left, firstTop), text.text);
    for (const PlacedText& text : PlaceLine(dateLabels, &DateLabel::second_line, x, labels, true))
        DrawTextAt(painter, labels, QPointF(text.left, firstTop + labels.height()), text.text);

    // 13. Channel name.
    const QFontMetricsF nameMetrics = GraphMetrics(NamePoints);
    painter.setFont(GraphFont(NamePoints * fontScale));
    DrawTextAt(painter, nameMetrics, QPointF(nameMetrics.horizontalAdvance(QLatin1Char('A')), 0.0), ChannelName(view));

    // 14. Statistics line, ending at view_end.
    const QString statistics = StatisticsText(data, dates, channel);
    if (!statistics.isEmpty()) {
        painter.setFont(GraphFont(LabelPoints * fontScale));
        const double plotRight = scale.ToPixel(dates.view_end - center, 0.0).x();
        DrawTextAt(painter, labels, QPointF(plotRight - labels.horizontalAdvance(statistics), 0.0), statistics);
    }
}

} // namespace

QFont GraphFont(double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

QFontMetricsF GraphMetrics(double points)
{
    return QFontMetricsF(GraphFont(points), &MeasuringDevice());
}

bool GraphScale::IsValid() const
{
    return width > 0.0 && height > 0.0 && right_x > left_x && top_value > bottom_value;
}

QPointF GraphScale::ToPixel(double x, double value) const
{
    return {(x - left_x) / (right_x - left_x) * width, (top_value - value) / (top_value - bottom_value) * height};
}

QPointF GraphScale::ToGraph(QPointF pixel) const
{
    return {left_x + pixel.x() / width * (right_x - left_x),
            top_value - pixel.y() / height * (top_value - bottom_value)};
}

int GraphScale::Column(double x) const
{
    return static_cast<int>(std::floor(ToPixel(x, 0.0).x()));
}

int GraphScale::Row(double value) const
{
    return static_cast<int>(std::floor(ToPixel(0.0, value).y()));
}

GraphScale ScaleOf(const DateView& dates, const ChannelView& view, QSizeF size)
{
    return {dates.left_edge - dates.center, dates.right_edge - dates.center, view.top_edge_value,
            view.bottom_edge_value, size.width(), size.height()};
}

QSize PictureDeviceSize(QSize size, qreal devicePixelRatio)
{
    return {static_cast<int>(std::lround(size.width() * devicePixelRatio)),
            static_cast<int>(std::lround(size.height() * devicePixelRatio))};
}

bool PictureTooSmall(QSizeF size)
{
    const Margins margins = PictureMargins();
    return size.isEmpty() || size.width() <= 2.0 * margins.side || size.height() <= margins.top + margins.bottom;
}

double ValueGridStep(double edgeRange, double lineHeight, double height)
{
    const double threshold = edgeRange * 0.7 * lineHeight / height;
    double step = 0.1;
    // Bounded, so a threshold that is not a number cannot keep the loop running.
    for (int i = 0; i < 400 && !(step > threshold); ++i)
        step *= 10.0;
    return step;
}

PlotResult PlotData(const DataSet& data, int channel, const DateView& dates)
{
    PlotResult result;
    const std::int32_t n = data.sample_count;
    if (n < 1 || channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size())
        return result;
    const std::span<const double> stamps = data.set_date;
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    const std::span<const int> marks = data.data_type;
    if (stamps[static_cast<std::size_t>(n)] < dates.view_start || stamps[1] > dates.view_end)
        return result;

    // Stamps are non-decreasing, so a binary search finds the same first index as a scan.
    const auto begin = stamps.begin() + 1;
    const auto inFirst = static_cast<std::int32_t>(
        std::lower_bound(begin, stamps.begin() + n + 1, dates.view_start) - stamps.begin());
    const std::int32_t first = inFirst <= 1 ? 1 : inFirst - 1; // the line enters from the left margin

    result.points.reserve(1024);
    result.points.push_back({first, true});
    auto plot = [&](std::int32_t k) {
        const int mark = marks[static_cast<std::size_t>(k)];
        result.points.push_back({k, mark == MarkRecordStart || mark == MarkPauseEnd});
    };

    const double* t = stamps.data();
    const double* v = values.data();
    // The samples in view form one run from inFirst; the walk ends at the first sample
    // after the view, or at the last sample.
    const auto afterView = static_cast<std::int32_t>(
        std::partition_point(t + inFirst, t + n + 1, [&](double x) { return !(x > dates.view_end); }) - t);
    const std::int32_t inLast = afterView - 1;
    const std::int32_t lastVisited = std::min(afterView, n);

    ViewStatisticsSum statistics;
    std::int32_t hi = first;
    std::int32_t lo = first;
    double next = dates.view_start;
    for (std::int32_t k = first;;) {
        // A bucket closes at its first sample at or after `next`; every sample up to that
        // one joins it. Searching for that sample gives the same buckets as testing every
        // stamp, without reading the stamps in between.
        const std::int32_t close = FirstAtOrAfter(t, k, lastVisited, next);
        const std::int32_t from = std::max(k, inFirst);
        const std::int32_t to = std::min(close, inLast);
        if (from == k && to == close && statistics.min_index != 0)
            statistics.AddWithBucket(v, k, close, hi, lo);
        else {
            statistics.AddBucket(v, k, close, hi, lo);
            statistics.Add(v, from, to);
        }
        std::int32_t last;
        if (hi < lo) {
            plot(hi);
            plot(lo);
            last = lo;
        } else {
            plot(lo);
            plot(hi);
            last = hi;
        }
        hi = lo = last;
        if (close >= lastVisited)
            break;
        next = t[close] + dates.days_per_pixel;
        k = close + 1;
    }
    if (inFirst <= inLast) {
        result.in_view = ViewRange{inFirst, inLast};
        result.view_min_index = statistics.min_index;
        result.view_max_index = statistics.max_index;
        result.view_average = statistics.sum / static_cast<double>(inLast - inFirst + 1);
    }
    return result;
}

QString ChannelName(const ChannelView& view)
{
    return LangageSet::GetColumnTitle(static_cast<int>(view.kind));
}

QString StatisticsText(const DataSet& data, const DateView& dates, int channel)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size())
        return {};
    const ChannelData& ch = data.channels[static_cast<std::size_t>(channel)];
    const ChannelView& view = ch.view;
    if (view.view_min_index == 0)
        return {};
    const QString pattern = Text(Msg::TwoDecimals);
    const QString gap = QStringLiteral("    ");
    // Figures of part of the recording must not pass for those of the whole.
    const std::int32_t n = data.sample_count;
    const bool partial = n >= 1
                         && (dates.view_start > data.set_date[1]
                             || dates.view_end < data.set_date[static_cast<std::size_t>(n)]);
    return (partial ? QStringLiteral("In view: ") : QString()) + Text(Msg::Minimum) + QLatin1Char(' ')
        + NumberFormat::Pattern(ch.values[static_cast<std::size_t>(view.view_min_index)], pattern) + gap
        + Text(Msg::Maximum) + QLatin1Char(' ')
        + NumberFormat::Pattern(ch.values[static_cast<std::size_t>(view.view_max_index)], pattern) + gap
        + Text(Msg::Average) + QLatin1Char(' ') + NumberFormat::Pattern(view.view_average, pattern);
}

void GraphDraw(DataSet& data, DateView& dates, int channel, QSize size, qreal devicePixelRatio)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size())
        return;
    ChannelData& ch = data.channels[static_cast<std::size_t>(channel)];
    ChannelView& view = ch.view;
    const qreal ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    QImage image = NewPicture(size.expandedTo(QSize(0, 0)), ratio);

    if (!LayoutAxes(dates, view, size)) {
        // A picture without room for its margins (or a view without extent) would invert
        // the axes or never end the grid loops: it shows the background only.
        const ViewRange inView = data.FindViewRange(dates.view_start, dates.view_end);
        DataSet::ViewStatistics(ch, inView);
        dates.view_first_index = inView.first;
        dates.view_last_index = inView.last;
        view.graph_image = image;
        return;
    }
    const double W = size.width();
    const double H = size.height();

    // 6. Clear (done by NewPicture) and set the coordinate system.
    const DeviceMap map{ScaleOf(dates, view, QSizeF(W, H)), ratio};
    const double center = dates.center;
    const int startColumn = map.Column(dates.view_start - center);
    const int endColumn = map.Column(dates.view_end - center);
    const int topRow = map.Row(view.top_value);
    const int bottomRow = map.Row(view.bottom_value);

    // 7, 8. Grid lines with an XOR pen: where two cross, the background shows.
    const std::vector<double> valueGrid = ValueGridPositions(view, H + 2.0);
    const std::vector<double> dateGrid = DateGridPositions(dates.view_start, dates.view_end, dates.date_grid_step,
                                                           MostDateLabels);
    const int lineWidth = std::max(1, static_cast<int>(std::lround(ratio)));
    for (double v : valueGrid)
        XorRows(image, map.Row(v), lineWidth, startColumn, endColumn, GridColour.rgb());
    for (double t : dateGrid)
        XorColumns(image, map.Column(t - center), lineWidth, topRow, bottomRow, GridColour.rgb());

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Lines are drawn in device pixels; text in logical ones.
    painter.setTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));

    // 9. Data line and the statistics of the samples in view.
    const PlotResult plot = PlotData(data, channel, dates);
    PlotLine(painter, data, channel, plot, map, center, image.size());
    view.view_min_index = plot.view_min_index;
    view.view_max_index = plot.view_max_index;
    view.view_average = plot.view_average;
    dates.view_first_index = plot.in_view.first;
    dates.view_last_index = plot.in_view.last;

    // 10. Masks: only the plot area keeps what was drawn.
    const int deviceWidth = image.width();
    const int deviceHeight = image.height();
    painter.fillRect(QRect(0, 0, deviceWidth, std::max(0, topRow)), BackgroundColour);
    painter.fillRect(QRect(0, bottomRow + 1, deviceWidth, std::max(0, deviceHeight - bottomRow - 1)), BackgroundColour);
    painter.fillRect(QRect(0, 0, std::max(0, startColumn), deviceHeight), BackgroundColour);
    painter.fillRect(QRect(endColumn + 1, 0, std::max(0, deviceWidth - endColumn - 1), deviceHeight), BackgroundColour);

    painter.resetTransform();
    DrawLabels(painter, data, channel, dates, view, map.scale, valueGrid, DateLabels(dateGrid, dates.date_grid_step),
               TextColour, 1.0);
    painter.end();

    // 15. Snapshot.
    view.graph_image = image;
}

int ValueLabelEvery(double gridSpacing, double textHeight)
{
    // 1, 2, 5, 10, 20, 50 ... grid lines apart.
    static constexpr int Factors[] = {1, 2, 5};
    for (int decade = 1; decade <= 100000; decade *= 10) {
        for (int factor : Factors) {
            if (!(gridSpacing * factor * decade < textHeight))
                return factor * decade;
        }
    }
    return 1000000;
}

QRectF GraphPaint(QPainter& painter, const QRectF& target, const DataSet& data, const DateView& shownDates,
                  int channel, const GraphColours& colours)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size() || painter.device() == nullptr)
        return {};
    // Logical pixels of 1/96 inch, as on the screen; the painter scales them to the device.
    const double scaleUp = painter.device()->logicalDpiX() / 96.0;
    const QSizeF size(target.width() / scaleUp, target.height() / scaleUp);
    DateView dates = shownDates;
    ChannelView view = data.channels[static_cast<std::size_t>(channel)].view;
    painter.save();
    painter.fillRect(target, colours.background);
    if (!LayoutAxes(dates, view, size)) {
        painter.restore();
        return target;
    }
    painter.translate(target.topLeft());
    painter.scale(scaleUp, scaleUp);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const GraphScale scale = ScaleOf(dates, view, size);
    const double center = dates.center;
    const QPointF plotTopLeft = scale.ToPixel(dates.view_start - center, view.top_value);
    const QPointF plotBottomRight = scale.ToPixel(dates.view_end - center, view.bottom_value);
    const QRectF plot(plotTopLeft, plotBottomRight);

    // Grid lines, then the data line kept inside the plot area.
    const std::vector<double> valueGrid = ValueGridPositions(view, size.height() + 2.0);
    const std::vector<double> dateGrid =
        DateGridPositions(dates.view_start, dates.view_end, dates.date_grid_step, MostDateLabels);
    painter.setPen(QPen(colours.grid, 0.5));
    for (double v : valueGrid) {
        const double y = scale.ToPixel(0.0, v).y();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (double t : dateGrid) {
        const double x = scale.ToPixel(t - center, 0.0).x();
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // The line is reduced at the device's resolution, not the screen's.
    dates.days_per_pixel /= scaleUp;
    const PlotResult plotted = PlotData(data, channel, dates);
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    painter.save();
    painter.setClipRect(plot.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setPen(QPen(colours.line, 0.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF line;
    const auto flush = [&] {
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    for (const PlotPoint& point : plotted.points) {
        const auto j = static_cast<std::size_t>(point.index);
        if (point.starts_line)
            flush();
        line.append(scale.ToPixel(data.set_date[j] - center, values[j]));
    }
    flush();
    painter.restore();

    DrawLabels(painter, data, channel, dates, view, scale, valueGrid, DateLabels(dateGrid, dates.date_grid_step),
               colours.text, 96.0 / painter.device()->logicalDpiY());
    painter.restore();
    return target;
}

bool PaintLayout(DateView& dates, ChannelView& view, QSizeF size)
{
    return LayoutAxes(dates, view, size);
}

void GraphDrawAll(DataSet& data, DateView& dates, const std::vector<bool>& displayed, QSize size,
                  qreal devicePixelRatio)
{
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        if (i < displayed.size() && displayed[i])
            GraphDraw(data, dates, static_cast<int>(i), size, devicePixelRatio);
        else
            data.channels[i].view.graph_image = QImage();
    }
}

} // namespace DataGraph
