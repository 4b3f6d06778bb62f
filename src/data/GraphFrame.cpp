#include "GraphFrame.h"

#include "LangageSet.h"
#include "NumberFormat.h"

#include <QFontMetricsF>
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

} // namespace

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

bool PaintLayout(DateView& dates, ChannelView& view, QSizeF size)
{
    return LayoutAxes(dates, view, size);
}

} // namespace DataGraph
