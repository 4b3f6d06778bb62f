/*
 * Prints a data window onto a paged device or a PDF: an information block, then either one graph
 * per displayed channel or a table of samples, with a footer on every page. Print first runs the
 * same body through a PageWriter that paints nothing, to count the pages so that each footer can
 * say "page n of N", and then runs it again for real. PrintInfo, PrintGraphs and PrintList place
 * items by advancing layout.cursor_y in millimetres and call NewPage when the next item would pass
 * layout.bottom. PageWriter converts millimetres to dots, and the Progress callback, when given,
 * receives percentages.
 */
#include "RecDataPrintOut.h"

#include "ChannelSummary.h"
#include "DataFormSupport.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "PrintText.h"
#include "PrintedLimits.h"
#include "ReportText.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace RecDataPrintOut {
namespace {

constexpr double MillimetresPerInch = 25.4;
// About 39.37 inches per metre, used to give a QImage the printer's dots per metre.
constexpr double InchesPerMetre = 1000.0 / MillimetresPerInch;
constexpr double CellPadding = 2.0;
constexpr double MarkGap = 0.5; // mm between a value and its mark
// The list reports progress once every 100 rows.
constexpr int RowsPerProgress = 100;
constexpr int NumberColumnKind = 0;
constexpr int DateColumnKind = 1;
// Index of the time-stamp column, which is left-aligned; the number and value columns are
// right-aligned.
constexpr std::size_t DateColumn = 1; // in the printed table

// Paints in millimetres onto a paged device, or only follows the pages when it has no
// device (the page count).
class PageWriter {
public:
    // Paints onto `device`; every page's footer counts `pages` pages.
    PageWriter(QPagedPaintDevice& device, const PrintLayout& layout, PageFooter::Content footer, int pages)
        : m_device(&device), m_target(&device), m_layout(layout), m_footer(std::move(footer)), m_pages(pages)
    {
    }

    // Follows the pages only. Graphs drawn as lines are measured on `measure`, a device of the
    // printer's resolution, when there is one.
    PageWriter(const PrintLayout& layout, QPaintDevice* measure) : m_target(measure), m_layout(layout) {}

    // Without a target there is no painter: every drawing call is skipped and the writer only
    // counts pages.
    bool Begin()
    {
        if (!m_target)
            return true;
        m_dotsPerMmX = m_target->logicalDpiX() / MillimetresPerInch;
        m_dotsPerMmY = m_target->logicalDpiY() / MillimetresPerInch;
        m_painter = std::make_unique<QPainter>();
        // If the painter fails to begin, Begin returns false and Print gives up.
        if (!m_painter->begin(m_target))
            return false;
        SetFont(PrintLayout::PrintFont());
        m_painter->setPen(QPen(Qt::black, 0));
        return true;
    }

    // A painter on the measuring image does not count as painting; only Graph uses it, to measure.
    bool Painting() const { return m_device != nullptr && m_painter != nullptr; }
    PrintLayout& Layout() { return m_layout; }
    int Page() const { return m_page; }

    void SetFont(const QFont& font)
    {
        if (!m_painter)
            return;
        m_painter->setFont(font);
        // The ascent is kept so that Text can turn a top edge into the baseline that drawText
        // wants.
        m_ascent = QFontMetricsF(font, m_target).ascent();
    }

    // The text's top at y.
    void Text(double x, double y, const QString& text)
    {
        if (Painting())
            m_painter->drawText(QPointF(x * m_dotsPerMmX, y * m_dotsPerMmY + m_ascent), text);
    }

    double TextWidth(const QString& text) const
    {
        // While counting, widths are zero; row heights do not depend on them, so the page count is
        // unaffected.
        if (!Painting())
            return 0.0;
        return QFontMetricsF(m_painter->font(), m_target).horizontalAdvance(text) / m_dotsPerMmX;
    }

    void Line(double x1, double y1, double x2, double y2)
    {
        if (Painting())
            m_painter->drawLine(QPointF(x1 * m_dotsPerMmX, y1 * m_dotsPerMmY),
                                QPointF(x2 * m_dotsPerMmX, y2 * m_dotsPerMmY));
    }

    void Picture(const QRectF& mm, const QImage& image)
    {
        if (!Painting())
            return;
        const QRectF target = Dots(mm);
        m_painter->drawImage(target, image);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(target);
    }

    // Channel `channel` drawn into `mm` with its limit lines and a frame round it; the height
    // in millimetres it took, its time labels included.
    double Graph(const QRectF& mm, const DataSet& data, const DateView& dates, int channel)
    {
        // Without any painter, the graph is taken to fill its rectangle exactly.
        if (!m_painter)
            return mm.height();
        const QRectF target = Dots(mm);
        // GraphPaint returns the area it covered, which may reach below the target for the time
        // labels; on the measuring image that height is all that is needed.
        const QRectF covered = DataGraph::GraphPaint(*m_painter, target, data, dates, channel);
        if (Painting()) {
            PrintedLimits::Paint(*m_painter, target, dates, data.channels[static_cast<std::size_t>(channel)]);
            m_painter->setPen(QPen(Qt::black, 0));
            m_painter->setBrush(Qt::NoBrush);
            m_painter->drawRect(covered);
        }
        return covered.height() / m_dotsPerMmY;
    }

    bool NewPage()
    {
        // The footer goes on the page being left, with that page's number, before the increment.
        Footer();
        // A device that cannot add a page ends the job.
        if (m_device && !m_device->newPage())
            return false;
        ++m_page;
        m_layout.cursor_y = m_layout.top;
        return true;
    }

    bool Finish()
    {
        // The last page's footer is drawn here, since no NewPage follows it.
        Footer();
        // Counting with no painter counts as success.
        return !m_painter || m_painter->end();
    }

private:
    QRectF Dots(const QRectF& mm) const
    {
        return {mm.x() * m_dotsPerMmX, mm.y() * m_dotsPerMmY, mm.width() * m_dotsPerMmX,
                mm.height() * m_dotsPerMmY};
    }

    void Footer()
    {
        if (Painting())
            PageFooter::Paint(*m_painter, m_layout, m_footer, m_page, m_pages);
    }

    // Null while counting, so NewPage then turns no real page.
    QPagedPaintDevice* m_device = nullptr; // null: nothing is printed
    QPaintDevice* m_target = nullptr;      // painted on: the device, or the measuring one
    std::unique_ptr<QPainter> m_painter;
    PrintLayout m_layout;
    PageFooter::Content m_footer;
    int m_pages = 1;
    double m_dotsPerMmX = 1.0;
    double m_dotsPerMmY = 1.0;
    double m_ascent = 0.0;
    // The current page, starting at 1; each NewPage adds one.
    int m_page = 1;
};

int Percent(double done, double total)
{
    // Rounds to the nearest percent: 1 of 3 gives 33 and 2 of 3 gives 67; a total of zero means
    // done.
    return total <= 0.0 ? 100 : static_cast<int>(100.0 * done / total + 0.5);
}

void Report(const Progress& progress, int percent)
{
    if (progress)
        progress(percent);
}

bool PrintInfo(PageWriter& writer, const PrintJob& job)
{
    PrintLayout& layout = writer.Layout();
    if (job.print_info) {
        for (const QString& line : PrintText::InfoLines(job.info_text)) {
            // The cursor_y > top test stops a line too tall for an empty page from turning pages
            // without end; such a line is drawn there anyway.
            if (layout.cursor_y + layout.text_height > layout.bottom && layout.cursor_y > layout.top
                && !writer.NewPage())
                return false;
            writer.Text(layout.left, layout.cursor_y, line);
            layout.cursor_y += layout.text_height;
        }
    }
    // The gap is added even without the block, so the body always starts below top.
    layout.cursor_y += PrintLayout::BlockGap;
    return true;
}

// Room below a drawn graph for its time labels, in millimetres.
constexpr double GraphLabelRoom = 3.0;
// A printed graph is at least this part of its width high, so that its text leaves room
// for the plot.
constexpr double LeastGraphProportion = 0.4;

bool PrintVectorGraph(PageWriter& writer, const PrintJob& job, int channel, QSize shown)
{
    PrintLayout& layout = writer.Layout();
    const double width = layout.right - layout.left;
    const double pageRoom = layout.bottom - layout.top - GraphLabelRoom;
    // A shown size of zero width gives proportion 0, which is then raised to the least proportion.
    const double proportion = shown.width() > 0 ? static_cast<double>(shown.height()) / shown.width() : 0.0;
    // Width 170 mm and a shown 800 x 300 graph give 0.375, raised to 0.4, so 68 mm, capped at a
    // page height less the label room.
    const double height = std::min(width * std::max(proportion, LeastGraphProportion), pageRoom);
    if (layout.cursor_y + height + GraphLabelRoom > layout.bottom && layout.cursor_y > layout.top && !writer.NewPage())
        return false;
    const double used = writer.Graph(QRectF(layout.left, layout.cursor_y, width, height), *job.data, *job.dates, channel);
    // The cursor moves past the labels when they reach below the frame.
    layout.cursor_y += std::max(used, height) + PrintLayout::BlockGap;
    return true;
}

bool PrintGraphs(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    PrintLayout& layout = writer.Layout();
    // Graphs are drawn as lines only when the job carries both data and dates; otherwise the
    // window's images are printed.
    const bool vectors = job.data != nullptr && job.dates != nullptr;
    std::vector<QSize> shown = vectors ? job.graph_size : std::vector<QSize>();
    // When there are no graph sizes, the image sizes are used, and a null image marks a channel
    // that is skipped.
    if (shown.empty()) {
        for (const QImage& image : job.graph_image)
            shown.push_back(image.isNull() ? QSize() : image.size());
    }
    // Only channels with a size are printed, so only they count towards progress.
    const auto count = std::count_if(shown.begin(), shown.end(), [](QSize size) { return !size.isEmpty(); });
    Report(progress, 0);
    int done = 0;
    const double width = layout.right - layout.left;
    const double pageRoom = layout.bottom - layout.top;
    for (std::size_t channel = 0; channel < shown.size(); ++channel) {
        if (shown[channel].isEmpty())
            continue;
        if (vectors) {
            if (!PrintVectorGraph(writer, job, static_cast<int>(channel), shown[channel]))
                return false;
            Report(progress, Percent(++done, static_cast<double>(count)));
            continue;
        }
        const QImage& image = job.graph_image[channel];
        // Every graph spans the printable width; one taller than a page shrinks to fit it.
        QSizeF size(width, width * image.height() / image.width());
        if (size.height() > pageRoom)
            size = QSizeF(pageRoom * image.width() / image.height(), pageRoom);
        if (layout.cursor_y + size.height() > layout.bottom && layout.cursor_y > layout.top
            && !writer.NewPage())
            return false;
        // The graphs are drawn light on black; paper wants them dark on white.
        QImage inverted = image.convertToFormat(QImage::Format_RGB32);
        inverted.invertPixels();
        writer.Picture(QRectF(QPointF(layout.left, layout.cursor_y), size), inverted);
        layout.cursor_y += size.height() + PrintLayout::BlockGap;
        Report(progress, Percent(++done, static_cast<double>(count)));
    }
    return true;
}

using RangeFigures::Against;
using RangeFigures::Beyond;

// Up and down triangles drawn after values above or below a limit.
const QString AboveMark = QStringLiteral("\u25B2");
const QString BelowMark = QStringLiteral("\u25BC");

class ListTable {
public:
    // The list font is set before any width is measured.
    ListTable(PageWriter& writer, const DataSet& data) : m_writer(writer), m_data(data)
    {
        writer.SetFont(m_font);
        const PrintLayout& layout = writer.Layout();
        // The row number first: the range is chosen by it.
        m_titles << LangageSet::GetColumnTitle(NumberColumnKind) << LangageSet::GetColumnTitle(DateColumnKind);
        for (const ChannelData& channel : data.channels)
            m_titles << LangageSet::GetColumnTitle(static_cast<int>(channel.view.kind));
        m_datePattern = LangageSet::GetMessageText(Msg::DateTimePattern);
        m_valuePattern = LangageSet::GetMessageText(Msg::TwoDecimals);
        for (const ChannelData& channel : data.channels) {
            if (channel.limits.IsEmpty())
                continue;
            // The line explaining the marks is added once, before the first channel's limits, and
            // only when some channel has limits.
            if (m_legend.isEmpty())
                m_legend << QStringLiteral("Values beyond a limit are bold: %1 above the high limit, %2 below the low limit.")
                                .arg(AboveMark, BelowMark);
            m_legend << QStringLiteral("Limits of %1: %2")
                            .arg(LangageSet::GetColumnTitle(static_cast<int>(channel.view.kind)),
                                 ReportText::LimitsText(channel.limits));
        }

        // The columns widen when a title or a time stamp would run into the next one.
        const double numberWidth = std::max(writer.TextWidth(m_titles[0]),
                                            writer.TextWidth(QString::number(data.sample_count)))
                                   + 2 * CellPadding;
        // The date column is at least the layout's date width, widened to fit a formatted stamp or
        // its title.
        double dateWidth = std::max(layout.date_width,
                                    writer.TextWidth(Stamp(1)) + 2 * CellPadding);
        dateWidth = std::max(dateWidth, writer.TextWidth(m_titles[1]) + 2 * CellPadding);
        m_writer.SetFont(m_bold);
        // The marks are drawn in bold, so they are measured in bold.
        m_markWidth = std::max(writer.TextWidth(AboveMark), writer.TextWidth(BelowMark)) + MarkGap;
        m_writer.SetFont(m_font);
        double valueWidth = layout.value_width;
        for (qsizetype i = 2; i < m_titles.size(); ++i)
            valueWidth = std::max(valueWidth, writer.TextWidth(m_titles[i]) + 2 * CellPadding);
        // Column edges are table_left and then one edge after each column; with two channels there
        // are five edges, and the last is the table's right edge.
        m_columnX.push_back(layout.table_left);
        m_columnX.push_back(layout.table_left + numberWidth);
        m_columnX.push_back(m_columnX.back() + dateWidth);
        for (std::size_t i = 0; i < data.channels.size(); ++i)
            m_columnX.push_back(m_columnX.back() + valueWidth);
        // Centres the text vertically within its row.
        m_textOffset = (layout.line_height - layout.list_text_height) / 2.0;
    }

    // What the marks stand for and the limits they are taken against, before the table.
    void Legend()
    {
        PrintLayout& layout = m_writer.Layout();
        for (const QString& line : m_legend) {
            m_writer.Text(layout.table_left, layout.cursor_y, line);
            layout.cursor_y += layout.list_text_height;
        }
        if (!m_legend.isEmpty())
            layout.cursor_y += layout.list_text_height / 2;
    }

    double LegendHeight() const
    {
        // Matches the advance made by Legend: one line per entry plus half a line after, and
        // nothing when there is no legend.
        const double lines = m_legend.isEmpty() ? 0.0 : static_cast<double>(m_legend.size()) + 0.5;
        return lines * m_writer.Layout().list_text_height;
    }

    void Rule()
    {
        const double y = m_writer.Layout().cursor_y;
        m_writer.Line(m_columnX.front(), y, m_columnX.back(), y);
    }

    void Head()
    {
        // Draws the rule above the head row; Row draws the one below it.
        Rule();
        std::vector<Cell> cells;
        for (const QString& title : m_titles)
            cells.push_back({title, Beyond::None});
        Row(cells, true);
    }

    void Sample(int s)
    {
        // While counting, an empty row only advances the cursor and skips the formatting.
        if (!m_writer.Painting()) {
            Row({});
            return;
        }
        const auto index = static_cast<std::size_t>(s);
        std::vector<Cell> cells{{QString::number(s), Beyond::None}, {Stamp(s), Beyond::None}};
        for (const ChannelData& channel : m_data.channels) {
            const double value = channel.values[index];
            cells.push_back({NumberFormat::Pattern(value, m_valuePattern), Against(value, channel.limits)});
        }
        Row(cells);
    }

private:
    struct Cell {
        QString text;
        Beyond beyond;
    };

    QString Stamp(int s) const
    {
        // The index is clamped to the last time stamp, so that the width probe Stamp(1) can be
        // used as well.
        const auto index = std::min(static_cast<std::size_t>(s), m_data.set_date.size() - 1);
        return DateTimeValue::Format(m_data.set_date[index], m_datePattern);
    }

    void Row(const std::vector<Cell>& cells, bool heading = false)
    {
        PrintLayout& layout = m_writer.Layout();
        const double y = layout.cursor_y + m_textOffset;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const Cell& cell = cells[column];
            // Titles and time stamps start at the left edge of their cell.
            if (heading || column == DateColumn) {
                m_writer.Text(m_columnX[column] + CellPadding, y, cell.text);
                continue;
            }
            // Numbers end at one edge; values leave room for a mark so that marked and plain
            // ones line up.
            double right = m_columnX[column + 1] - CellPadding;
            if (column > DateColumn)
                right -= m_markWidth;
            if (cell.beyond == Beyond::None) {
                m_writer.Text(right - m_writer.TextWidth(cell.text), y, cell.text);
                continue;
            }
            // A value beyond a limit is printed in bold with its mark after it; the regular font
            // is then restored for the next cell.
            m_writer.SetFont(m_bold);
            m_writer.Text(right - m_writer.TextWidth(cell.text), y, cell.text);
            m_writer.Text(right + MarkGap, y, cell.beyond == Beyond::Above ? AboveMark : BelowMark);
            m_writer.SetFont(m_font);
        }
        // Draws vertical lines at every edge, then the rule under the row.
        for (const double x : m_columnX)
            m_writer.Line(x, layout.cursor_y, x, layout.cursor_y + layout.line_height);
        layout.cursor_y += layout.line_height;
        Rule();
    }

    // The list font in bold, used for values beyond a limit and for their marks.
    static QFont Bold()
    {
        QFont font = PrintLayout::ListFont();
        font.setBold(true);
        return font;
    }

    PageWriter& m_writer;
    const DataSet& m_data;
    const QFont m_font = PrintLayout::ListFont();
    const QFont m_bold = Bold();
    QStringList m_titles;
    QStringList m_legend;
    QString m_datePattern;
    QString m_valuePattern;
    std::vector<double> m_columnX;
    double m_markWidth = 0.0;
    double m_textOffset = 0.0;
};

bool ValidList(const PrintJob& job)
{
    // Samples are numbered from 1; the range must lie within 1..sample_count and must not be
    // reversed.
    return job.data && job.first >= 1 && job.first <= job.last && job.last <= job.data->sample_count;
}

bool PrintList(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    PrintLayout& layout = writer.Layout();
    ListTable table(writer, *job.data);
    // The legend and the head row do not stay alone at the foot of a page.
    if (layout.cursor_y + table.LegendHeight() + 2 * layout.line_height >= layout.bottom
        && layout.cursor_y > layout.top && !writer.NewPage())
        return false;
    table.Legend();
    table.Head();
    const double rows = job.last - job.first + 1;
    for (int s = job.first; s <= job.last; ++s) {
        // Progress is reported at every hundredth row: 250 rows report 0, 40 and 80, then 100 at
        // the end.
        if ((s - job.first) % RowsPerProgress == 0)
            Report(progress, Percent(s - job.first, rows));
        // A row that would reach bottom starts a new page, and the head row is repeated there.
        if (layout.cursor_y + layout.line_height >= layout.bottom) {
            if (!writer.NewPage())
                return false;
            table.Head();
        }
        table.Sample(s);
    }
    Report(progress, 100);
    return true;
}

std::unique_ptr<QPdfWriter> Prepared(std::unique_ptr<QPdfWriter> writer, const QString& title)
{
    // A4 portrait with no margins, so the 20 mm margins come from PrintLayout alone.
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer->setTitle(title);
    writer->setCreator(QStringLiteral("Kelvarin Control"));
    return writer;
}

// The information block comes first, then the body; a failed page turn stops both.
bool PrintBody(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    if (!PrintInfo(writer, job))
        return false;
    // Any job that is not a list prints graphs.
    return job.kind == ListPrint ? PrintList(writer, job, progress) : PrintGraphs(writer, job, progress);
}

// The pages the job takes, found by running it without printing. Graphs drawn as lines
// reach below their frames by what their labels need, so they are drawn, out of sight, at
// the printer's resolution (`device`); lists and pictures need no drawing.
int PageCount(const PrintLayout& layout, const PrintJob& job, const QPaintDevice* device)
{
    QImage measure;
    // Only graphs drawn as lines need measuring, and only when a device gives the resolution.
    if (device && job.kind == GraphPrint && job.data && job.dates) {
        measure = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        measure.setDotsPerMeterX(qRound(device->logicalDpiX() * InchesPerMetre));
        measure.setDotsPerMeterY(qRound(device->logicalDpiY() * InchesPerMetre));
    }
    // A null image means there is no measuring target, so the writer paints nothing at all.
    PageWriter writer(layout, measure.isNull() ? nullptr : &measure);
    writer.Begin();
    PrintBody(writer, job, {});
    writer.Finish();
    // Pages are numbered from 1, so the last page's number is the page count.
    return writer.Page();
}

} // namespace

PrintResult Print(QPagedPaintDevice& device, const PrintJob& job, const Progress& progress)
{
    // An invalid list range prints nothing and gives the default result.
    if (job.kind == ListPrint && !ValidList(job))
        return {};
    const PrintLayout layout = PrintLayout::For(device);
    // The count is taken before painting, so every footer knows the total.
    PageWriter writer(device, layout, job.footer, PageCount(layout, job, &device));
    if (!writer.Begin())
        return {};
    const bool printed = PrintBody(writer, job, progress);
    // Finish runs even after a failure, to end the painter; the result is true only when both
    // steps succeed.
    const bool ended = writer.Finish();
    return {printed && ended, writer.Page()};
}

int ListPageCount(const PrintLayout& layout, const PrintJob& job)
{
    if (!ValidList(job))
        return 0;
    // With no device, list rows are never measured, only counted.
    return PageCount(layout, job, nullptr);
}

void GraphsAsOpened(PrintJob& job, DataSet& data, DateView& dates, QSize size)
{
    DataGraph::DateViewInit(dates, data);
    // Dew-point channels are left out, as the window leaves them out.
    const std::vector<bool> displayed = WindowDisplay(data);
    job.graph_image.clear();
    job.graph_size.clear();
    // Statistics come only from the samples within the dates in view.
    const ViewRange inView = data.FindViewRange(dates.view_start, dates.view_end);
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        data.channels[i].view.graph_image = QImage();
        if (displayed[i])
            ChannelSummary::SetViewStatistics(data.channels[i].view,
                                              ChannelSummary::ExtremesOf(data, static_cast<int>(i), inView));
        // One size per channel, empty for a hidden channel, so that PrintGraphs skips it.
        job.graph_size.push_back(displayed[i] ? size : QSize());
    }
    // The job keeps pointers, so data and dates must outlive its printing.
    job.data = &data;
    job.dates = &dates;
}

std::vector<QImage> DisplayedGraphs(const DataSet& data, const std::vector<bool>& displayed)
{
    std::vector<QImage> images;
    images.reserve(data.channels.size());
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        // Channels past the end of displayed count as shown.
        const bool shown = i >= displayed.size() || displayed[i];
        images.push_back(shown ? data.channels[i].view.graph_image : QImage());
    }
    return images;
}

std::unique_ptr<QPdfWriter> NewPdfWriter(const QString& path, const QString& title)
{
    // The path form and the device form differ only in where the PDF is written.
    return Prepared(std::make_unique<QPdfWriter>(path), title);
}

std::unique_ptr<QPdfWriter> NewPdfWriter(QIODevice& device, const QString& title)
{
    return Prepared(std::make_unique<QPdfWriter>(&device), title);
}

std::vector<bool> WindowDisplay(const DataSet& data)
{
    std::vector<bool> displayed;
    for (const ChannelData& channel : data.channels) {
        const int kind = static_cast<int>(channel.view.kind);
        // Only the two dew-point kinds are hidden; every other kind is displayed.
        displayed.push_back(kind != DataFormSupport::KindDewPointC && kind != DataFormSupport::KindDewPointF);
    }
    return displayed;
}

} // namespace RecDataPrintOut
