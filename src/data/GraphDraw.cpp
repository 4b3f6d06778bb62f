#include "GraphFrame.h"

#include "ChannelSummary.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

// The screen renderer: a picture of device pixels, its grid written with XOR, its data line
// drawn without smoothing.
namespace DataGraph {
namespace {

// Graph coordinates to device pixels of the picture being drawn.
struct DeviceMap {
    GraphScale scale;
    double ratio = 1.0;

    QPointF ToDevice(double x, double value) const { return scale.ToPixel(x, value) * ratio; }
    int Column(double x) const { return static_cast<int>(std::floor(ToDevice(x, 0.0).x())); }
    int Row(double value) const { return static_cast<int>(std::floor(ToDevice(0.0, value).y())); }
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

// A picture of `size` cleared to the background: `previous` itself when no one else holds it
// and it has the size, so that a redraw neither allocates nor faults in fresh memory.
QImage NewPicture(QImage&& previous, QSize size, qreal ratio)
{
    const QSize device = PictureDeviceSize(size, ratio);
    const bool reusable = !previous.isNull() && previous.isDetached() && previous.size() == device
                          && previous.format() == QImage::Format_RGB32;
    QImage image = reusable ? std::move(previous) : QImage(device, QImage::Format_RGB32);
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
    // The points lie far apart in a long recording: read in a loop of their own, their stamps
    // and values are fetched side by side instead of one after the other.
    std::vector<QPointF> pixels(plot.points.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto j = static_cast<std::size_t>(plot.points[i].index);
        pixels[i] = QPointF(data.set_date[j] - center, values[j]);
    }
    painter.setPen(QPen(DataLineColour, 1));
    const double margin = 4.0;
    LineDrawer line(painter, QRectF(-margin, -margin, device.width() + 2 * margin, device.height() + 2 * margin));
    bool firstPoint = true;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const PlotPoint& point = plot.points[i];
        const QPointF p = map.ToDevice(pixels[i].x(), pixels[i].y());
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

QString Text(int index)
{
    return LangageSet::GetMessageText(index);
}

} // namespace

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
    QImage image = NewPicture(std::move(view.graph_image), size.expandedTo(QSize(0, 0)), ratio);

    if (!LayoutAxes(dates, view, size)) {
        // A picture without room for its margins (or a view without extent) would invert
        // the axes or never end the grid loops: it shows the background only.
        const ViewRange inView = data.FindViewRange(dates.view_start, dates.view_end);
        ChannelSummary::SetViewStatistics(view, ChannelSummary::ExtremesOf(data, channel, inView));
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
