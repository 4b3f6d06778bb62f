#include "RecDataPrintOut.h"

#include "PdfText.h"
#include "PrintTestData.h"
#include "PrintText.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using RecDataPrintOut::PrintJob;

constexpr double MmPerInch = 25.4;

struct Printed {
    RecDataPrintOut::PrintResult result;
    int estimate = 0;
    QStringList pages;
    std::vector<int> progress;
};

class PrintToPdf : public ::testing::Test {
protected:
    QString PdfPath() const { return m_folder.filePath(QStringLiteral("print.pdf")); }

    Printed Print(const PrintJob& job)
    {
        Printed printed;
        {
            auto writer = RecDataPrintOut::NewPdfWriter(PdfPath(), QStringLiteral("test"));
            printed.estimate = RecDataPrintOut::ListPageCount(PrintLayout::For(*writer), job);
            printed.result = RecDataPrintOut::Print(
                *writer, job, [&printed](int percent) { printed.progress.push_back(percent); });
        }
        printed.pages = PdfText::Pages(PdfPath());
        return printed;
    }

    QTemporaryDir m_folder;
};

// A page's footer is the lone number on its last line.
void ExpectFooters(const QStringList& pages)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList lines = PdfText::Lines(pages[i]);
        if (pages.size() == 1) {
            EXPECT_FALSE(lines.contains(QStringLiteral("1"))) << "a single page carries no number";
            continue;
        }
        ASSERT_FALSE(lines.isEmpty()) << "page " << i + 1;
        EXPECT_EQ(lines.back(), QString::number(i + 1)) << "page " << i + 1;
    }
}

struct ListCase {
    const char* name;
    int samples;
    int channels;
    int first;
    int last;
    bool info;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListPrintTest : public PrintToPdf, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListPrintTest, PrintsExactlyTheChosenRowsOnNumberedPages)
{
    const ListCase& c = GetParam();
    const DataSet data = PrintTest::MinuteData(c.samples, c.channels);
    const QString info = PrintText::RangeInfo(
        PrintText::DataInfo(data, QStringLiteral("Heading of the information block")), data, c.first, c.last);
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.print_info = c.info;
    job.info_text = info;
    job.data = &data;
    job.first = c.first;
    job.last = c.last;

    const Printed printed = Print(job);

    ASSERT_TRUE(printed.result.ok);
    ASSERT_EQ(printed.pages.size(), printed.result.pages);
    EXPECT_EQ(printed.estimate, printed.result.pages);
    ExpectFooters(printed.pages);

    const QString all = printed.pages.join(QString());
    for (int s = 1; s <= c.samples; ++s) {
        const bool chosen = s >= c.first && s <= c.last;
        EXPECT_EQ(all.contains(PrintTest::StampText(data, s)), chosen) << "sample " << s;
    }
    // The table head opens every page that holds rows.
    for (const QString& page : printed.pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Temperature [°C]")));
    EXPECT_EQ(all.contains(QStringLiteral("Heading of the information block")), c.info);
    EXPECT_EQ(all.contains(QStringLiteral("Average")), c.info);

    ASSERT_FALSE(printed.progress.empty());
    EXPECT_EQ(printed.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(printed.progress.begin(), printed.progress.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ListPrintTest,
    ::testing::Values(ListCase{"OnePageWithInformation", 250, 3, 1, 20, true},
                      ListCase{"OnePageWithoutInformation", 250, 1, 5, 30, false},
                      ListCase{"MiddleRangeOverPages", 400, 3, 37, 311, true},
                      ListCase{"WholeSetWithoutInformation", 300, 2, 1, 300, false},
                      ListCase{"SingleRow", 10, 3, 10, 10, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintToPdf, ListPrintProgressMovesWhileRowsArePrinted)
{
    const DataSet data = PrintTest::MinuteData(1000, 1);
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.data = &data;
    job.last = 1000;

    const Printed printed = Print(job);

    ASSERT_TRUE(printed.result.ok);
    std::vector<int> distinct = printed.progress;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 10u);
}

TEST_F(PrintToPdf, ListOutsideTheDataPrintsNothing)
{
    const DataSet data = PrintTest::MinuteData(50, 1);
    const std::pair<int, int> ranges[] = {{0, 10}, {10, 51}, {20, 19}};
    for (const auto& [first, last] : ranges) {
        PrintJob job;
        job.kind = RecDataPrintOut::ListPrint;
        job.data = &data;
        job.first = first;
        job.last = last;
        EXPECT_FALSE(Print(job).result.ok) << first << ".." << last;
        EXPECT_FALSE(QFile::exists(PdfPath()));
    }
}

TEST_F(PrintToPdf, UnwritableFileFails)
{
    const DataSet data = PrintTest::MinuteData(5, 1);
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.data = &data;
    job.last = 5;
    auto writer = RecDataPrintOut::NewPdfWriter(m_folder.filePath(QStringLiteral("missing/print.pdf")),
                                                QString());
    EXPECT_FALSE(RecDataPrintOut::Print(*writer, job).ok);
}

// A graph picture of one colour; the print shows it inverted.
QImage Graph(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct GraphCase {
    const char* name;
    QSize size;
    int graphs;
    bool info;
};

void PrintTo(const GraphCase& c, std::ostream* os)
{
    *os << c.name;
}

class GraphPrintTest : public PrintToPdf, public ::testing::WithParamInterface<GraphCase> {};

// Every graph spans the printable width at its own aspect, whatever its size on screen, and
// a graph that would run past the bottom starts a new page.
TEST_P(GraphPrintTest, ScalesEachGraphToTheWidthAndBreaksPages)
{
    const GraphCase& c = GetParam();
    const QColor colours[] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255)};
    PrintJob job;
    job.print_info = c.info;
    job.info_text = QStringLiteral("Download data - AB12\r\n\r\nModel name KV710-TH");
    for (int i = 0; i < c.graphs; ++i)
        job.graph_image.push_back(Graph(c.size.width(), c.size.height(), colours[i]));
    job.graph_image.insert(job.graph_image.begin() + 1, QImage()); // a hidden channel

    const Printed printed = Print(job);
    ASSERT_TRUE(printed.result.ok);
    ASSERT_EQ(printed.pages.size(), printed.result.pages);
    ExpectFooters(printed.pages);
    EXPECT_EQ(printed.pages.join(QString()).contains(QStringLiteral("Model name KV710-TH")), c.info);

    // Follow the pagination rule, then look at each graph's place on its page.
    auto writer = RecDataPrintOut::NewPdfWriter(PdfPath() + QStringLiteral(".unused"), QString());
    const PrintLayout layout = PrintLayout::For(*writer);
    // Across the printable width; a graph taller than a page shrinks to the page's height.
    double width = layout.right - layout.left;
    double height = width * c.size.height() / c.size.width();
    if (height > layout.bottom - layout.top) {
        height = layout.bottom - layout.top;
        width = height * c.size.width() / c.size.height();
    }
    double y = layout.top + (c.info ? 3 * layout.text_height : 0.0) + PrintLayout::BlockGap;
    int page = 1;
    constexpr int Dpi = 50;
    const auto dots = [](double mm) { return static_cast<int>(mm * Dpi / MmPerInch); };
    for (int i = 0; i < c.graphs; ++i) {
        if (y + height > layout.bottom) {
            ++page;
            y = layout.top;
        }
        const QImage image = PdfText::PageImage(PdfPath(), page, Dpi);
        ASSERT_FALSE(image.isNull());
        const QColor printedColour = QColor(255 - colours[i].red(), 255 - colours[i].green(),
                                            255 - colours[i].blue());
        const int middle = dots(y + height / 2);
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(layout.left + 2), middle), printedColour)) << "graph " << i;
        const double right = layout.left + width;
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(right - 2), middle), printedColour)) << "graph " << i;
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(right + 3), middle), Qt::white)) << "graph " << i;
        y += height + PrintLayout::BlockGap;
    }
    EXPECT_EQ(page, printed.result.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GraphPrintTest,
    ::testing::Values(GraphCase{"WiderThanThePage", QSize(3000, 700), 3, true},
                      GraphCase{"NarrowerThanThePage", QSize(300, 120), 3, false},
                      GraphCase{"TallGraphsOverThreePages", QSize(800, 600), 3, true},
                      GraphCase{"OneGraph", QSize(1200, 500), 1, false},
                      GraphCase{"TallerThanAPage", QSize(300, 900), 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintToPdf, GraphPrintWithoutGraphsPrintsTheInformationOnly)
{
    PrintJob job;
    job.info_text = QStringLiteral("Only this line");
    job.graph_image = {QImage(), QImage()};
    const Printed printed = Print(job);
    ASSERT_TRUE(printed.result.ok);
    ASSERT_EQ(printed.pages.size(), 1);
    EXPECT_EQ(PdfText::Lines(printed.pages.front()), QStringList{QStringLiteral("Only this line")});
}

TEST_F(PrintToPdf, LongInformationContinuesOnTheNextPage)
{
    PrintJob job;
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Information line %1").arg(i);
    job.info_text = lines.join(QStringLiteral("\r\n"));
    const Printed printed = Print(job);
    ASSERT_TRUE(printed.result.ok);
    EXPECT_GE(printed.result.pages, 2);
    ExpectFooters(printed.pages);
    const QString all = printed.pages.join(QString());
    for (const QString& line : lines)
        EXPECT_TRUE(all.contains(line + QLatin1Char('\n'))) << line.toStdString();
}

} // namespace
