#include "RecDataPrintOut.h"

#include "DataFormSupport.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "PrintText.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

namespace RecDataPrintOut {
namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double CellPadding = 2.0;
constexpr int RowsPerProgress = 100;
constexpr int NumberColumnKind = 0;
constexpr int DateColumnKind = 1;
constexpr std::size_t DateColumn = 1; // in the printed table

// Paints in millimetres onto a paged device, or only follows the pages when it has no
// device (the page estimate).
class PageWriter {
public:
    PageWriter(QPagedPaintDevice* device, const PrintLayout& layout)
        : m_device(device), m_layout(layout)
    {
        if (m_device) {
            m_dotsPerMmX = m_device->logicalDpiX() / MillimetresPerInch;
            m_dotsPerMmY = m_device->logicalDpiY() / MillimetresPerInch;
        }
    }

    bool Begin()
    {
        if (!m_device)
            return true;
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_device))
            return false;
        m_painter->setFont(PrintLayout::PrintFont());
        m_ascent = QFontMetricsF(m_painter->font(), m_device).ascent();
        m_painter->setPen(QPen(Qt::black, 0));
        return true;
    }

    bool Painting() const { return m_painter != nullptr; }
    PrintLayout& Layout() { return m_layout; }
    int Page() const { return m_page; }

    // The text's top at y.
    void Text(double x, double y, const QString& text)
    {
        if (m_painter)
            m_painter->drawText(QPointF(x * m_dotsPerMmX, y * m_dotsPerMmY + m_ascent), text);
    }

    double TextWidth(const QString& text) const
    {
        if (!m_painter)
            return 0.0;
        return QFontMetricsF(m_painter->font(), m_device).horizontalAdvance(text) / m_dotsPerMmX;
    }

    void Line(double x1, double y1, double x2, double y2)
    {
        if (m_painter)
            m_painter->drawLine(QPointF(x1 * m_dotsPerMmX, y1 * m_dotsPerMmY),
                                QPointF(x2 * m_dotsPerMmX, y2 * m_dotsPerMmY));
    }

    void Picture(const QRectF& mm, const QImage& image)
    {
        if (!m_painter)
            return;
        const QRectF target = Dots(mm);
        m_painter->drawImage(target, image);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(target);
    }

    // Channel `channel` drawn into `mm` with a frame round it; the height in millimetres
    // it took, its time labels included.
    double Graph(const QRectF& mm, const DataSet& data, const DateView& dates, int channel)
    {
        if (!m_painter)
            return mm.height();
        const QRectF covered = DataGraph::GraphPaint(*m_painter, Dots(mm), data, dates, channel);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(covered);
        return covered.height() / m_dotsPerMmY;
    }

    bool NewPage()
    {
        Footer();
        if (m_device && !m_device->newPage())
            return false;
        ++m_page;
        m_layout.cursor_y = m_layout.top;
        return true;
    }

    // A document of one page carries no page number.
    bool Finish()
    {
        if (m_page > 1)
            Footer();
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
        if (!m_painter)
            return;
        const QRectF area(m_layout.left, m_layout.bottom, m_layout.right - m_layout.left,
                          m_layout.page_height - m_layout.bottom);
        m_painter->drawText(Dots(area), Qt::AlignCenter, QString::number(m_page));
    }

    QPagedPaintDevice* m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    PrintLayout m_layout;
    double m_dotsPerMmX = 1.0;
    double m_dotsPerMmY = 1.0;
    double m_ascent = 0.0;
    int m_page = 1;
};

int Percent(double done, double total)
{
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
            if (layout.cursor_y + layout.text_height > layout.bottom && layout.cursor_y > layout.top
                && !writer.NewPage())
                return false;
            writer.Text(layout.left, layout.cursor_y, line);
            layout.cursor_y += layout.text_height;
        }
    }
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
    const double proportion = shown.width() > 0 ? static_cast<double>(shown.height()) / shown.width() : 0.0;
    const double height = std::min(width * std::max(proportion, LeastGraphProportion), pageRoom);
    if (layout.cursor_y + height + GraphLabelRoom > layout.bottom && layout.cursor_y > layout.top && !writer.NewPage())
        return false;
    const double used = writer.Graph(QRectF(layout.left, layout.cursor_y, width, height), *job.data, *job.dates, channel);
    layout.cursor_y += std::max(used, height) + PrintLayout::BlockGap;
    return true;
}

bool PrintGraphs(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    PrintLayout& layout = writer.Layout();
    const bool vectors = job.data != nullptr && job.dates != nullptr;
    std::vector<QSize> shown = vectors ? job.graph_size : std::vector<QSize>();
    if (shown.empty()) {
        for (const QImage& image : job.graph_image)
            shown.push_back(image.isNull() ? QSize() : image.size());
    }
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

class ListTable {
public:
    ListTable(PageWriter& writer, const DataSet& data) : m_writer(writer), m_data(data)
    {
        const PrintLayout& layout = writer.Layout();
        // The row number first: the range is chosen by it.
        m_titles << LangageSet::GetColumnTitle(NumberColumnKind) << LangageSet::GetColumnTitle(DateColumnKind);
        for (const ChannelData& channel : data.channels)
            m_titles << LangageSet::GetColumnTitle(static_cast<int>(channel.view.kind));
        m_datePattern = LangageSet::GetMessageText(Msg::DateTimePattern);
        m_valuePattern = LangageSet::GetMessageText(Msg::TwoDecimals);

        // The columns widen when a title or a time stamp would run into the next one.
        const double numberWidth = std::max(writer.TextWidth(m_titles[0]),
                                            writer.TextWidth(QString::number(data.sample_count)))
                                   + 2 * CellPadding;
        double dateWidth = std::max(layout.date_width,
                                    writer.TextWidth(Stamp(1)) + 2 * CellPadding);
        dateWidth = std::max(dateWidth, writer.TextWidth(m_titles[1]) + 2 * CellPadding);
        double valueWidth = layout.value_width;
        for (qsizetype i = 2; i < m_titles.size(); ++i)
            valueWidth = std::max(valueWidth, writer.TextWidth(m_titles[i]) + 2 * CellPadding);
        m_columnX.push_back(layout.table_left);
        m_columnX.push_back(layout.table_left + numberWidth);
        m_columnX.push_back(m_columnX.back() + dateWidth);
        for (std::size_t i = 0; i < data.channels.size(); ++i)
            m_columnX.push_back(m_columnX.back() + valueWidth);
        m_textOffset = (layout.line_height - layout.text_height) / 2.0;
    }

    void Rule()
    {
        const double y = m_writer.Layout().cursor_y;
        m_writer.Line(m_columnX.front(), y, m_columnX.back(), y);
    }

    void Head()
    {
        Rule();
        Row(m_titles, true);
    }

    void Sample(int s)
    {
        if (!m_writer.Painting()) {
            Row({});
            return;
        }
        const auto index = static_cast<std::size_t>(s);
        QStringList cells{QString::number(s), Stamp(s)};
        for (const ChannelData& channel : m_data.channels)
            cells << NumberFormat::Pattern(channel.values[index], m_valuePattern);
        Row(cells);
    }

private:
    QString Stamp(int s) const
    {
        const auto index = std::min(static_cast<std::size_t>(s), m_data.set_date.size() - 1);
        return DateTimeValue::Format(m_data.set_date[index], m_datePattern);
    }

    void Row(const QStringList& cells, bool heading = false)
    {
        PrintLayout& layout = m_writer.Layout();
        const double y = layout.cursor_y;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const auto column = static_cast<std::size_t>(i);
            // Numbers (row numbers and values) end at their column's right edge; headers and
            // stamps start at its left.
            const bool number = !heading && column != DateColumn;
            const double x = number ? m_columnX[column + 1] - CellPadding - m_writer.TextWidth(cells[i])
                                    : m_columnX[column] + CellPadding;
            m_writer.Text(x, y + m_textOffset, cells[i]);
        }
        for (const double x : m_columnX)
            m_writer.Line(x, y, x, y + layout.line_height);
        layout.cursor_y += layout.line_height;
        Rule();
    }

    PageWriter& m_writer;
    const DataSet& m_data;
    QStringList m_titles;
    QString m_datePattern;
    QString m_valuePattern;
    std::vector<double> m_columnX;
    double m_textOffset = 0.0;
};

bool ValidList(const PrintJob& job)
{
    return job.data && job.first >= 1 && job.first <= job.last && job.last <= job.data->sample_count;
}

bool PrintList(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    PrintLayout& layout = writer.Layout();
    ListTable table(writer, *job.data);
    // The head row does not stay alone at the foot of a page.
    if (layout.cursor_y + 2 * layout.line_height >= layout.bottom && layout.cursor_y > layout.top
        && !writer.NewPage())
        return false;
    table.Head();
    const double rows = job.last - job.first + 1;
    for (int s = job.first; s <= job.last; ++s) {
        if ((s - job.first) % RowsPerProgress == 0)
            Report(progress, Percent(s - job.first, rows));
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
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer->setTitle(title);
    writer->setCreator(QStringLiteral("Kelvarin Control"));
    return writer;
}

bool PrintBody(PageWriter& writer, const PrintJob& job, const Progress& progress)
{
    if (!PrintInfo(writer, job))
        return false;
    return job.kind == ListPrint ? PrintList(writer, job, progress) : PrintGraphs(writer, job, progress);
}

} // namespace

PrintResult Print(QPagedPaintDevice& device, const PrintJob& job, const Progress& progress)
{
    if (job.kind == ListPrint && !ValidList(job))
        return {};
    PageWriter writer(&device, PrintLayout::For(device));
    if (!writer.Begin())
        return {};
    const bool printed = PrintBody(writer, job, progress);
    const bool ended = writer.Finish();
    return {printed && ended, writer.Page()};
}

int ListPageCount(const PrintLayout& layout, const PrintJob& job)
{
    if (!ValidList(job))
        return 0;
    PageWriter writer(nullptr, layout);
    PrintBody(writer, job, {});
    return writer.Page();
}

void GraphsAsOpened(PrintJob& job, DataSet& data, DateView& dates, QSize size)
{
    DataGraph::DateViewInit(dates, data);
    const std::vector<bool> displayed = WindowDisplay(data);
    job.graph_image.clear();
    job.graph_size.clear();
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        data.channels[i].view.graph_image = QImage();
        if (displayed[i])
            data.UpdateViewStatistics(static_cast<int>(i), dates.view_start, dates.view_end);
        job.graph_size.push_back(displayed[i] ? size : QSize());
    }
    job.data = &data;
    job.dates = &dates;
}

std::vector<QImage> DisplayedGraphs(const DataSet& data, const std::vector<bool>& displayed)
{
    std::vector<QImage> images;
    images.reserve(data.channels.size());
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        const bool shown = i >= displayed.size() || displayed[i];
        images.push_back(shown ? data.channels[i].view.graph_image : QImage());
    }
    return images;
}

std::unique_ptr<QPdfWriter> NewPdfWriter(const QString& path, const QString& title)
{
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
        displayed.push_back(kind != DataFormSupport::KindDewPointC && kind != DataFormSupport::KindDewPointF);
    }
    return displayed;
}

} // namespace RecDataPrintOut
