/*
 * Lays out a one-page recording report on a paged device in millimetres from the top left of the
 * printable area: a title with a rule, the information lines, a table of figures per channel, the
 * graphs stacked in the room left, and the footer. The Print overload taking a const job copies
 * the data set and passes it to the overload that takes a mutable one. That overload computes the
 * figures unless the job gives exactly one per channel. Each drawing step takes the running top y
 * and returns the y below what it drew, so the steps must run in order on one begun Page.
 */
#include "ReportPrintOut.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "LangageSet.h"
#include "PageFooter.h"
#include "PrintLayout.h"
#include "PrintText.h"
#include "PrintedLimits.h"
#include "ReportText.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace ReportPrintOut {
namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double TitlePoints = 13.0;
constexpr double InfoPoints = 9.0;
constexpr double TablePoints = 8.0;
// Table rows are this many times a text line high, which leaves air between rows.
constexpr double RowFactor = 1.2;
// Millimetres between blocks; half of it follows the title and each graph.
constexpr double Gap = 4.0;
constexpr double CellPadding = 1.5;
// Millimetres; caps a graph's height even when the page has more room.
constexpr double LargestGraphHeight = 75.0;
// Room below a graph for its time labels, which reach below the drawing's own margin.
constexpr double GraphLabelRoom = 3.0;
// Value units put beyond a limit so its line sits inside the graph, not on its edge.
constexpr double ValueMargin = 2.5;

// Starts from the layout's print font, so reports differ from other prints only in size and
// weight.
QFont Font(double points, bool bold = false)
{
    QFont font = PrintLayout::PrintFont();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Paints in millimetres from the top left of the printable area.
class Page {
public:
    // Logical DPI over 25.4 gives dots per millimetre, e.g. 600 dpi gives about 23.6.
    explicit Page(QPagedPaintDevice& device)
        : m_device(device),
          m_dotsPerMmX(device.logicalDpiX() / MillimetresPerInch),
          m_dotsPerMmY(device.logicalDpiY() / MillimetresPerInch)
    {
    }

    // Fails when the painter cannot begin on the device; Print then returns a failed result with
    // no pages. The zero-width pen is cosmetic: one device pixel at any resolution.
    bool Begin()
    {
        if (!m_painter.begin(&m_device))
            return false;
        m_painter.setPen(QPen(Qt::black, 0));
        return true;
    }
    bool End() { return m_painter.end(); }

    QPainter& Painter() { return m_painter; }

    // Scales x and y by their own resolution, so devices with unequal DPI still map millimetres
    // correctly.
    QRectF Dots(const QRectF& mm) const
    {
        return {mm.x() * m_dotsPerMmX, mm.y() * m_dotsPerMmY, mm.width() * m_dotsPerMmX, mm.height() * m_dotsPerMmY};
    }
    double DotsPerMmX() const { return m_dotsPerMmX; }
    double DotsPerMmY() const { return m_dotsPerMmY; }

    // Height of a line of text in `font`, in millimetres.
    double TextHeight(const QFont& font) const { return QFontMetricsF(font, &m_device).height() / m_dotsPerMmY; }
    double TextWidth(const QFont& font, const QString& text) const
    {
        return QFontMetricsF(font, &m_device).horizontalAdvance(text) / m_dotsPerMmX;
    }

    // The pen is reset to black because Line may have left a wide one; text is single-line and
    // vertically centred in the rectangle.
    void Text(const QFont& font, const QRectF& mm, Qt::Alignment align, const QString& text)
    {
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(Dots(mm), static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }

    // The width converts with the horizontal resolution; the default 0 gives a cosmetic hairline.
    void Line(double x1, double y1, double x2, double y2, double widthMm = 0.0)
    {
        m_painter.setPen(QPen(Qt::black, widthMm * m_dotsPerMmX));
        m_painter.drawLine(QPointF(x1 * m_dotsPerMmX, y1 * m_dotsPerMmY), QPointF(x2 * m_dotsPerMmX, y2 * m_dotsPerMmY));
    }

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    double m_dotsPerMmX;
    double m_dotsPerMmY;
};

double Title(Page& page, const PrintLayout& layout, double y)
{
    const QFont font = Font(TitlePoints, true);
    const double height = page.TextHeight(font);
    page.Text(font, QRectF(layout.left, y, layout.right - layout.left, height), Qt::AlignLeft,
              QStringLiteral("Recording report"));
    y += height;
    page.Line(layout.left, y, layout.right, y, 0.3);
    return y + Gap / 2;
}

// The first information line across the page, the others in two columns.
double Information(Page& page, const PrintLayout& layout, const QString& infoText, double y)
{
    // Whitespace-only lines are removed before the column split so they take no row.
    QStringList lines = PrintText::InfoLines(infoText);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    if (lines.isEmpty())
        return y;
    const QFont font = Font(InfoPoints);
    const double height = page.TextHeight(font);
    // The bold first line spans the width; takeFirst removes it so only the rest fill the columns.
    page.Text(Font(InfoPoints, true), QRectF(layout.left, y, layout.right - layout.left, height), Qt::AlignLeft,
              lines.takeFirst());
    y += height;
    const qsizetype perColumn = (lines.size() + 1) / 2;
    const double columnWidth = (layout.right - layout.left) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double x = layout.left + (i < perColumn ? 0.0 : columnWidth);
        const double top = y + static_cast<double>(i % perColumn) * height;
        page.Text(font, QRectF(x, top, columnWidth - CellPadding, height), Qt::AlignLeft, lines[i]);
    }
    // Returns below the left column, which is never shorter than the right.
    return y + static_cast<double>(perColumn) * height + Gap;
}

double Table(Page& page, const PrintLayout& layout, const DataSet& data,
             const std::vector<RangeFigures::Figures>& figures, double activationEnergy, double y)
{
    const std::vector<ReportText::Row> rows = ReportText::FigureRows(figures, activationEnergy);
    const QFont font = Font(TablePoints);
    const QFont bold = Font(TablePoints, true);
    const double rowHeight = RowFactor * page.TextHeight(font);
    // The label column is as wide as the widest label plus padding on both sides.
    double labelWidth = 0.0;
    for (const ReportText::Row& row : rows)
        labelWidth = std::max(labelWidth, page.TextWidth(font, row.label));
    labelWidth += 2 * CellPadding;
    // At least one column, so no channels never divides by zero.
    const double columns = std::max<double>(1.0, static_cast<double>(data.channels.size()));
    // E.g. 180 mm wide, 40 mm of labels and 4 channels give 35 mm per column.
    const double columnWidth = (layout.right - layout.left - labelWidth) / columns;
    const auto cellRect = [&](std::size_t column, double top) {
        return QRectF(layout.left + labelWidth + static_cast<double>(column) * columnWidth + CellPadding, top,
                      columnWidth - 2 * CellPadding, rowHeight);
    };

    for (std::size_t c = 0; c < data.channels.size(); ++c)
        page.Text(bold, cellRect(c, y), Qt::AlignRight,
                  ReportText::ChannelTitle(static_cast<int>(data.channels[c].view.kind)));
    y += rowHeight;
    page.Line(layout.left, y, layout.right, y, 0.25);
    for (const ReportText::Row& row : rows) {
        // Heading rows get a hairline above; the rules under the header and at the end are 0.25
        // mm.
        if (row.heading)
            page.Line(layout.left, y, layout.right, y);
        page.Text(row.heading ? bold : font, QRectF(layout.left + CellPadding, y, labelWidth, rowHeight),
                  Qt::AlignLeft, row.label);
        // Cells are laid out by their index in the row, one column per channel.
        for (qsizetype c = 0; c < row.cells.size(); ++c)
            page.Text(font, cellRect(static_cast<std::size_t>(c), y), Qt::AlignRight, row.cells[c]);
        y += rowHeight;
    }
    page.Line(layout.left, y, layout.right, y, 0.25);
    return y + Gap;
}

// The value range widened so that both limits lie inside it.
void FitLimits(ChannelData& channel)
{
    // Changes the channel's view in place; ReportViews saves it first.
    ChannelView& view = channel.view;
    if (channel.limits.high)
        view.top_value = std::max(view.top_value, *channel.limits.high + ValueMargin);
    if (channel.limits.low)
        view.bottom_value = std::min(view.bottom_value, *channel.limits.low - ValueMargin);
}

// The report's views on a data set while it prints, put back after: the whole recording,
// each range widened to show its limits, the figures as its statistics line.
class ReportViews {
public:
    // Saves every view before changing it; figures apply only to channels that have one, the
    // others keep their statistics.
    ReportViews(DataSet& data, const std::vector<RangeFigures::Figures>& figures) : m_data(data)
    {
        for (std::size_t i = 0; i < data.channels.size(); ++i) {
            ChannelData& channel = data.channels[i];
            m_saved.push_back(channel.view);
            FitLimits(channel);
            if (i < figures.size()) {
                channel.view.view_min_index = figures[i].min_index;
                channel.view.view_max_index = figures[i].max_index;
                channel.view.view_average = figures[i].average;
            }
        }
    }
    // Restores by index, so the channel count must not change while the report prints.
    ~ReportViews()
    {
        for (std::size_t i = 0; i < m_saved.size(); ++i)
            m_data.channels[i].view = m_saved[i];
    }
    // Copying is deleted so the saved views are restored only once.
    ReportViews(const ReportViews&) = delete;
    ReportViews& operator=(const ReportViews&) = delete;

private:
    DataSet& m_data;
    std::vector<ChannelView> m_saved;
};

// The graphs as lines and text at the device's resolution, through the graph print's
// rendering; each framed with its time labels.
void Graphs(Page& page, const PrintLayout& layout, DataSet& data, const std::vector<RangeFigures::Figures>& figures,
            const std::vector<bool>& displayed, double y, double bottom)
{
    std::vector<int> shown;
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        if (i >= displayed.size() || displayed[i])
            shown.push_back(static_cast<int>(i));
    }
    // Nothing is drawn without a shown channel or a sample.
    if (shown.empty() || data.sample_count < 1)
        return;
    const double width = layout.right - layout.left;
    // The room left is split evenly, minus half a gap and the label room per graph, capped at 75
    // mm: 150 mm for 3 graphs gives 50 − 2 − 3 = 45 mm.
    const double height = std::min(LargestGraphHeight, (bottom - y) / static_cast<double>(shown.size())
                                                           - Gap / 2 - GraphLabelRoom);
    // When the graphs cannot fit, all of them are left out; the footer still prints.
    if (height <= 0.0)
        return;

    // The changed views last until the function returns, covering every graph drawn below.
    const ReportViews views(data, figures);
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    QPainter& painter = page.Painter();
    for (const int channel : shown) {
        const QRectF target = page.Dots(QRectF(layout.left, y, width, height));
        // The frame goes round the area the graph reports it covered, not the target.
        const QRectF covered = DataGraph::GraphPaint(painter, target, data, dates, channel);
        PrintedLimits::Paint(painter, target, dates, data.channels[static_cast<std::size_t>(channel)]);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(covered);
        // Moves down by the taller of the covered and target heights, so a graph that grew does
        // not overlap the next.
        y += std::max(covered.height() / page.DotsPerMmY(), height) + Gap / 2;
    }
}

} // namespace

// The copy keeps the job's data set untouched; the other overload avoids copying a large
// recording.
RecDataPrintOut::PrintResult Print(QPagedPaintDevice& device, const ReportJob& job)
{
    if (!job.data || job.data->sample_count < 1)
        return {};
    DataSet data = *job.data;
    return Print(device, job, data);
}

RecDataPrintOut::PrintResult Print(QPagedPaintDevice& device, const ReportJob& job, DataSet& data)
{
    if (data.sample_count < 1)
        return {};
    // Given figures count only when there is exactly one per channel; otherwise they are computed
    // from the channel limits and the job's activation energy.
    const bool given = job.figures && job.figures->size() == data.channels.size();
    std::vector<RangeFigures::Figures> computed;
    if (!given) {
        std::vector<ChannelLimits> limits;
        for (const ChannelData& channel : data.channels)
            limits.push_back(channel.limits);
        ChannelSummary::Options options;
        options.activation_energy = job.activation_energy;
        computed = ChannelSummary::ComputeAll(data, limits, options);
    }
    const std::vector<RangeFigures::Figures>& figures = given ? *job.figures : computed;

    // The device is begun only after the figures exist; if it cannot be painted on, nothing is
    // printed.
    Page page(device);
    if (!page.Begin())
        return {};
    const PrintLayout layout = PrintLayout::For(device);
    double y = Title(page, layout, layout.top);
    y = Information(page, layout, job.info_text, y);
    y = Table(page, layout, data, figures, job.activation_energy, y);
    // An empty display list falls back to the channels a newly opened data window shows.
    Graphs(page, layout, data, figures, job.displayed.empty() ? RecDataPrintOut::WindowDisplay(data) : job.displayed, y, layout.bottom);
    PageFooter::Paint(page.Painter(), layout, {job.file_name, job.print_date}, 1, 1);
    // Always reports one page; ok is whether the painter ended successfully.
    return {page.End(), 1};
}

// Each item's title comes from its index; lines are joined with LF, which the information block
// splits again.
QString InfoText(const DataSet& data, const QString& caption)
{
    QStringList lines{caption};
    const QStringList items = data.DataInfoTexts();
    for (qsizetype i = 0; i < items.size(); ++i)
        lines << LangageSet::GetInfoTitle(static_cast<int>(i)) + QStringLiteral(": ") + items[i];
    return lines.join(QLatin1Char('\n'));
}

} // namespace ReportPrintOut
