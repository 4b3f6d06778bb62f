/*
 * Tests printing recorded data to PDF: list prints of a chosen sample range and graph prints of
 * channel pictures. The PrintToPdf fixture runs one job through a new PDF writer with a fixed
 * footer. It records the page estimate from ListPageCount, the print result and every progress
 * percent, then reads the file back as page texts. Checks use the PrintedPages helpers for
 * footers, list rows and fonts, and they sample page pixels at places recomputed from PrintLayout.
 * The layout is in millimetres, and the pixel checks convert it to dots of the rendered page.
 */
#include "RecDataPrintOut.h"

#include "PdfText.h"
#include "PrintTestData.h"
#include "PrintedPages.h"
#include "PrintText.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using RecDataPrintOut::PrintJob;

// Converts the layout's millimetres to dots of a page image rendered at a given resolution.
constexpr double MmPerInch = 25.4;

// The outcome of one print run: the estimate made before printing, the result, the page texts read
// back, and the progress percents in the order the callback got them.
struct Printed {
    RecDataPrintOut::PrintResult result;
    int estimate = 0;
    QStringList pages;
    std::vector<int> progress;
};

class PrintToPdf : public ::testing::Test {
protected:
    // Every Print in a test writes this same file, so checks made after a second Print see only
    // the latest print.
    QString PdfPath() const { return m_folder.filePath(QStringLiteral("print.pdf")); }

    // Printed with the footer of a file named "oven.csv" printed at 2024/03/05 12:00:00.
    Printed Print(const PrintJob& job)
    {
        // The job is copied, so the caller's job is left unchanged and can be printed again, as
        // the limit test does after it changes the data.
        PrintJob withFooter = job;
        // The footer time is an offset from the first stamp of the test data, so the printed time
        // is fixed and ExpectFooters can compare it as text.
        withFooter.footer = {FooterName, PrintTest::FirstStamp() + 0.5};
        Printed printed;
        {
            // The writer lives in this inner scope, so it is destroyed before PdfText reads the
            // file at the end of Print.
            auto writer = RecDataPrintOut::NewPdfWriter(PdfPath(), QStringLiteral("test"));
            // The estimate uses the same writer's layout before anything is printed, so tests can
            // compare it with the real page count.
            printed.estimate = RecDataPrintOut::ListPageCount(PrintLayout::For(*writer), withFooter);
            printed.result = RecDataPrintOut::Print(
                *writer, withFooter, [&printed](int percent) { printed.progress.push_back(percent); });
        }
        printed.pages = PdfText::Pages(PdfPath());
        return printed;
    }

    // Every page must end with the fixed name, its own "page N of M", and the fixed print time.
    static void ExpectFooters(const QStringList& pages)
    {
        PrintTest::ExpectFooters(pages, FooterName, QStringLiteral("2024/03/05 12:00:00"));
    }

    // The file name written into every footer by Print and expected by ExpectFooters.
    static inline const QString FooterName = QStringLiteral("oven.csv");

    // Each test gets its own temporary folder, which is removed together with the fixture.
    QTemporaryDir m_folder;
};

// One list case: the number of samples and channels in the data, an inclusive 1-based range
// first..last, and whether the information block is printed.
struct ListCase {
    const char* name;
    int samples;
    int channels;
    int first;
    int last;
    bool info;
};

// gtest uses this to name a case in failure output, instead of dumping the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListPrintTest : public PrintToPdf, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListPrintTest, PrintsExactlyTheChosenRowsOnNumberedPages)
{
    const ListCase& c = GetParam();
    const DataSet data = PrintTest::MinuteData(c.samples, c.channels);
    // The information text ends with the range's figures, so both its heading and "Average" must
    // appear exactly when print_info is set.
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

    // The pages are joined without a separator, so rows and text can be searched across page
    // breaks.
    const QString all = printed.pages.join(QString());
    const QStringList rows = PrintTest::ListRows(all);
    // Only chosen rows are printed. For MiddleRangeOverPages that is 311 - 37 + 1 = 275 rows,
    // spread over several pages.
    EXPECT_EQ(rows.size(), c.last - c.first + 1);
    // Every sample is checked, both inside and outside the range, so a row printed outside the
    // range also fails.
    for (int s = 1; s <= c.samples; ++s) {
        const bool chosen = s >= c.first && s <= c.last;
        EXPECT_EQ(PrintTest::HasRow(rows, s, PrintTest::StampText(data, s)), chosen) << "sample " << s;
    }
    // The table head opens every page that holds rows.
    for (const QString& page : printed.pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Temperature [°C]")));
    EXPECT_EQ(all.contains(QStringLiteral("Heading of the information block")), c.info);
    EXPECT_EQ(all.contains(QStringLiteral("Average")), c.info);

    // Progress must be reported, never go down, and end at exactly 100.
    ASSERT_FALSE(printed.progress.empty());
    EXPECT_EQ(printed.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(printed.progress.begin(), printed.progress.end()));
}

// The ranges cover one page with and without information, a middle range over several pages, a
// whole set, and a single last row.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ListPrintTest,
    ::testing::Values(ListCase{"OnePageWithInformation", 250, 3, 1, 20, true},
                      ListCase{"OnePageWithoutInformation", 250, 1, 5, 30, false},
                      ListCase{"MiddleRangeOverPages", 400, 3, 37, 311, true},
                      ListCase{"WholeSetWithoutInformation", 300, 2, 1, 300, false},
                      ListCase{"SingleRow", 10, 3, 10, 10, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Values 20 + (i % 50) x 0.25 against the limits 21 .. 31 of the temperature: samples 1-3
// (20.25-20.75) and 50-53 (20.00-20.75) lie below, 45-49 (31.25-32.25) above; 4 (21.00) and
// 44 (31.00) are on the limits. The humidity has none.
TEST_F(PrintToPdf, ListMarksValuesBeyondALimitBoldWithAnArrow)
{
    DataSet data = PrintTest::MinuteData(60, 2);
    // The arrow glyphs used for values beyond a limit: down for below, up for above.
    const QString down = QStringLiteral("\u25BC");
    const QString up = QStringLiteral("\u25B2");
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.print_info = false;
    job.data = &data;
    job.last = 60;

    // The first print has no limits, so it must show no arrows and use no bold font.
    Printed plain = Print(job);
    ASSERT_TRUE(plain.result.ok);
    const QString plainText = plain.pages.join(QString());
    EXPECT_FALSE(plainText.contains(up) || plainText.contains(down));
    EXPECT_FALSE(PrintTest::UsesBoldFont(PdfPath())) << "no limits, nothing bold";

    // Limits are set on the temperature channel only; the same job is printed again and overwrites
    // the PDF.
    data.channels[0].limits = ChannelLimits{21.0, 31.0};
    const Printed marked = Print(job);
    ASSERT_TRUE(marked.result.ok);
    EXPECT_EQ(marked.estimate, marked.result.pages);
    const QString all = marked.pages.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("Limits of Temperature [°C]: 21.00 .. 31.00"))) << all.toStdString();
    const QStringList rows = PrintTest::ListRows(all);
    // All 60 rows are printed in sample order, so row s - 1 belongs to sample s.
    ASSERT_EQ(rows.size(), 60);
    for (int s = 1; s <= 60; ++s) {
        const QString row = rows[s - 1];
        // Values are indexed by sample number, starting at 1.
        const double value = data.channels[0].values[static_cast<std::size_t>(s)];
        const QString shown = QString::number(value, 'f', 2);
        // The limits themselves are not beyond. Sample 45 at 31.25 gets the up arrow, but sample
        // 44 at 31.00 and sample 4 at 21.00 get none.
        const QString expected = value > 31.0 ? up : value < 21.0 ? down : QString();
        // The arrow must follow the printed value, with only whitespace between them.
        EXPECT_EQ(row.contains(QRegularExpression(QRegularExpression::escape(shown) + QStringLiteral("\\s*[\u25B2\u25BC]"))),
                  !expected.isEmpty())
            << row.toStdString();
        // A marked row holds exactly one arrow, and an unmarked row holds none.
        EXPECT_EQ(row.count(up) + row.count(down), expected.isEmpty() ? 0 : 1) << row.toStdString();
        if (!expected.isEmpty()) {
            EXPECT_TRUE(row.contains(expected)) << row.toStdString();
        }
    }
    // This checks the second print, because the file was overwritten at the second Print.
    EXPECT_TRUE(PrintTest::UsesBoldFont(PdfPath())) << "the marked values are bold";
}

// Rows at 7.5 point or more, at least 60 of them on every full A4 page.
TEST_F(PrintToPdf, ListFitsSixtyReadableRowsOnAnA4Page)
{
    const DataSet data = PrintTest::MinuteData(300, 3);
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.print_info = false;
    job.data = &data;
    job.last = 300;
    const Printed printed = Print(job);
    ASSERT_TRUE(printed.result.ok);
    // At least two pages are needed, so that one page is full; the loop below skips the last page
    // because it may be partial.
    ASSERT_GE(printed.pages.size(), 2);
    for (qsizetype i = 0; i + 1 < printed.pages.size(); ++i)
        EXPECT_GE(PrintTest::ListRows(printed.pages[i]).size(), 60) << "page " << i + 1;

    // A word's box is the font's height, about 1.16 times its size for the print's typeface:
    // 8.7 points at 7.5 point, 8.1 at 7 point.
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    int stamps = 0;
    // Only the words of page 1 are read, and only those that are a time of day are kept.
    for (const PdfText::Word& word : PdfText::Words(PdfPath(), 1)) {
        if (!stamp.match(word.text).hasMatch())
            continue;
        ++stamps;
        EXPECT_GE(word.box.height(), 8.4) << word.text.toStdString();
    }
    EXPECT_GE(stamps, 60);
}

// With 1000 rows, progress must move through at least 10 different values, not jump straight to
// 100.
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
    // Consecutive repeats of the same percent are removed, so only actual changes are counted.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 10u);
}

TEST_F(PrintToPdf, ListOutsideTheDataPrintsNothing)
{
    const DataSet data = PrintTest::MinuteData(50, 1);
    // The ranges are: first below 1; last past the 50 samples; first after last.
    const std::pair<int, int> ranges[] = {{0, 10}, {10, 51}, {20, 19}};
    for (const auto& [first, last] : ranges) {
        PrintJob job;
        job.kind = RecDataPrintOut::ListPrint;
        job.data = &data;
        job.first = first;
        job.last = last;
        EXPECT_FALSE(Print(job).result.ok) << first << ".." << last;
        // A failed list print must leave no PDF file behind.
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
    // The folder "missing" is never created, so the writer cannot open its file.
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

// One graph case: the picture size in pixels, how many visible graphs, and whether the information
// block is printed.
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
    // Yellow, cyan and magenta invert to blue, red and green, so each printed graph can be told
    // from its neighbours and from white paper.
    const QColor colours[] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255)};
    PrintJob job;
    job.print_info = c.info;
    job.info_text = QStringLiteral("Download data - AB12\r\n\r\nModel name KV710-TH");
    for (int i = 0; i < c.graphs; ++i)
        job.graph_image.push_back(Graph(c.size.width(), c.size.height(), colours[i]));
    // An empty image at index 1 takes no space, so visible graph i still uses colours[i] in the
    // loop below. With one graph the empty image goes at the end.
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
    // The graph keeps its aspect ratio. 3000 x 700 gets a height of 7/30 of the width; 300 x 900
    // would be three widths tall, taller than the page, so it is cut to the page height and
    // narrowed to one third of that.
    double height = width * c.size.height() / c.size.width();
    if (height > layout.bottom - layout.top) {
        height = layout.bottom - layout.top;
        width = height * c.size.width() / c.size.height();
    }
    // The information text has three lines (the blank one counts), and they come before the first
    // graph's gap only when it is printed.
    double y = layout.top + (c.info ? 3 * layout.text_height : 0.0) + PrintLayout::BlockGap;
    int page = 1;
    constexpr int Dpi = 50;
    // Millimetres to dots at 50 dpi: 25.4 mm is 50 dots.
    const auto dots = [](double mm) { return static_cast<int>(mm * Dpi / MmPerInch); };
    for (int i = 0; i < c.graphs; ++i) {
        // A graph that would pass the bottom starts at the top of a new page, with no gap before
        // it.
        if (y + height > layout.bottom) {
            ++page;
            y = layout.top;
        }
        const QImage image = PdfText::PageImage(PdfPath(), page, Dpi);
        ASSERT_FALSE(image.isNull());
        const QColor printedColour = QColor(255 - colours[i].red(), 255 - colours[i].green(),
                                            255 - colours[i].blue());
        const int middle = dots(y + height / 2);
        // Points 2 mm inside the left and right edges, at half the graph's height, must show the
        // inverted colour.
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(layout.left + 2), middle), printedColour)) << "graph " << i;
        const double right = layout.left + width;
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(right - 2), middle), printedColour)) << "graph " << i;
        // A point 3 mm past the right edge must be white, which shows the graph was scaled to
        // exactly this width.
        EXPECT_TRUE(PdfText::NearColour(image.pixel(dots(right + 3), middle), Qt::white)) << "graph " << i;
        y += height + PrintLayout::BlockGap;
    }
    // The pages counted by the rule must equal the pages printed.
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
    // Two empty images leave nothing to draw, so only the information and the footer are printed.
    job.graph_image = {QImage(), QImage()};
    const Printed printed = Print(job);
    ASSERT_TRUE(printed.result.ok);
    ASSERT_EQ(printed.pages.size(), 1);
    const QStringList lines = PdfText::Lines(printed.pages.front());
    // One information line plus the footer line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.front(), QStringLiteral("Only this line"));
    ExpectFooters(printed.pages);
}

TEST_F(PrintToPdf, LongInformationContinuesOnTheNextPage)
{
    PrintJob job;
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Information line %1").arg(i);
    // 120 lines joined with CR LF, too many for one page.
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
