/*
 * Tests the "print" command, which turns a CSV file into a PDF of graphs or, with --list, a
 * numbered list of rows. The fixture saves PrintTest::MinuteData with 400 samples as oven.csv, and
 * Print runs the command on it with -o out.pdf followed by the given options. The PDF is read back
 * through PdfText, as text per page or as page images at 100 dpi. Tests check which rows appear,
 * page counts, the information panel, footers, limit markers and colours. The error cases check
 * exit codes and that no PDF is created.
 */
#include "CliRunner.h"

#include "File.h"
#include "PdfText.h"
#include "LimitLines.h"
#include "PrintTestData.h"
#include "PrintedPages.h"

#include <QDateTime>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The default list shows only rows 1-100, and --rows 300-401 is refused because 401 is past the
// last sample.
constexpr int Samples = 400;

class PrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The file is written before any test runs; m_data is initialised before SetUp because it
        // is a member initialiser.
        ASSERT_TRUE(File::CsvFileSave(Csv(), m_data.ChannelArrays(), m_data.Taken()->set_date, m_data.data_form_type,
                                      m_data.hard_stat));
    }

    QString Csv() const { return m_folder.filePath(QStringLiteral("oven.csv")); }
    QString Pdf() const { return m_folder.filePath(QStringLiteral("out.pdf")); }

    CliTest::Result Print(const QStringList& options)
    {
        // Every run writes the same out.pdf, so a test that prints twice reads only the latest
        // output.
        return CliTest::Run(QStringList{QStringLiteral("print"), Csv(), QStringLiteral("-o"), Pdf()} + options);
    }

    // Each page's footer must carry the file name and today's date as yyyy/MM/dd.
    static void ExpectFooters(const QStringList& pages)
    {
        PrintTest::ExpectFooters(pages, QStringLiteral("oven.csv"),
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd")));
    }

    QTemporaryDir m_folder;
    // Members are built in declaration order, so the folder exists before the data is made.
    const DataSet m_data = PrintTest::MinuteData(Samples, 3);
};

struct ListCase {
    const char* name;
    QStringList options;
    // first and last are 1-based and inclusive: the sample numbers expected in the list.
    int first;
    int last;
    // Whether the file information block (heading and averages) is expected before the rows.
    bool info;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintListTest : public PrintCommandTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PrintListTest, PrintsTheRowsAskedForOnNumberedPages)
{
    const ListCase& c = GetParam();
    const CliTest::Result result = Print(QStringList{QStringLiteral("--list")} + c.options);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QStringList pages = PdfText::Pages(Pdf());
    ASSERT_FALSE(pages.isEmpty());
    // The command reports the page count it wrote, and this must equal the pages found in the PDF.
    EXPECT_TRUE(result.out.contains(QStringLiteral(": %1 page").arg(pages.size())));
    ExpectFooters(pages);
    const QString all = pages.join(QString());
    const QStringList rows = PrintTest::ListRows(all);
    // Every sample is checked both ways, so a row printed outside the range fails as surely as a
    // missing one.
    for (int s = 1; s <= Samples; ++s) {
        EXPECT_EQ(PrintTest::HasRow(rows, s, PrintTest::StampText(m_data, s)), s >= c.first && s <= c.last)
            << "sample " << s;
    }
    EXPECT_EQ(all.contains(QStringLiteral("File data - \"oven.csv\"")), c.info);
    EXPECT_EQ(all.contains(QStringLiteral("Average")), c.info);
}

// The default prints rows 1-100 with information. --rows accepts both a separate value and the "="
// form, and --no-info drops the information block.
INSTANTIATE_TEST_SUITE_P(
    Options, PrintListTest,
    ::testing::Values(ListCase{"FirstHundredByDefault", {}, 1, 100, true},
                      ListCase{"ChosenRows", {QStringLiteral("--rows"), QStringLiteral("95-260")}, 95, 260, true},
                      ListCase{"LastRowsWithoutInformation",
                               {QStringLiteral("--rows=390-400"), QStringLiteral("--no-info")}, 390, 400, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommandTest, GraphPrintFollowsTheGivenSize)
{
    // Two graphs (the dew point is not shown at first) across the page width: flat ones
    // share a page, square ones take one page each.
    const struct {
        const char* size;
        int pages;
    } cases[] = {{"900x300", 1}, {"300x300", 2}};
    for (const auto& c : cases) {
        const CliTest::Result result = Print({QStringLiteral("--size"), QString::fromLatin1(c.size)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList pages = PdfText::Pages(Pdf());
        EXPECT_EQ(pages.size(), c.pages) << c.size;
        // pages.value(0) gives an empty string when there are no pages, so these checks fail
        // instead of indexing past the end.
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Recognition name AB12"))) << c.size;
        // The information the window's panel shows.
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Final record date ") + PrintTest::StampText(m_data, Samples)));
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Record point 400"))) << c.size;
        ExpectFooters(pages);
    }
    // --no-info must remove the recognition name shown in the panel.
    const CliTest::Result bare = Print({QStringLiteral("--no-info")});
    ASSERT_EQ(bare.exitCode, 0);
    EXPECT_FALSE(PdfText::Pages(Pdf()).join(QString()).contains(QStringLiteral("AB12")));
    // The graphs are pictures: their data lines, drawn cyan on black, print red on white.
    const QImage page = PdfText::PageImage(Pdf(), 1, 100);
    ASSERT_FALSE(page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            // A pixel counts as red when its red part exceeds both green and blue by more than 60,
            // which leaves out grey anti-aliasing.
            red += qRed(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qBlue(pixel) + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100);
}

// Values 20 + (i % 50) x 0.25 against 21 .. 31: samples 45-49 show above, 1-3 and 50-53 below.
TEST_F(PrintCommandTest, LimitsAreDrawnOnTheGraphsAndMarkedInTheList)
{
    // Channel 1 gets low limit 21 and high limit 31.
    const QStringList limit{QStringLiteral("--limit"), QStringLiteral("1=21:31")};
    const CliTest::Result list = Print(QStringList{QStringLiteral("--list"), QStringLiteral("--no-info")} + limit);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList rows = PrintTest::ListRows(PdfText::Pages(Pdf()).join(QString()));
    // With --list and no --rows, the first 100 rows are printed.
    ASSERT_EQ(rows.size(), 100);
    const QString up = QStringLiteral("\u25B2");
    const QString down = QStringLiteral("\u25BC");
    // As in the comment above, with i = s % 50, sample 4 gives 21.00 and sample 44 gives 31.00;
    // both sit on a limit and are unmarked. Sample 45 gives 31.25 and is marked up, and sample 50
    // (i = 0) gives 20.00 and is marked down.
    for (int s = 1; s <= 100; ++s) {
        const int i = s % 50;
        const bool above = i >= 45;
        const bool below = i < 4;
        EXPECT_EQ(rows[s - 1].contains(up), above) << rows[s - 1].toStdString();
        EXPECT_EQ(rows[s - 1].contains(down), below) << rows[s - 1].toStdString();
    }
    EXPECT_TRUE(PrintTest::UsesBoldFont(Pdf()));

    // Without --list the graphs are printed, and both limit lines must show in their paper
    // colours.
    const CliTest::Result graphs = Print(limit);
    ASSERT_EQ(graphs.exitCode, 0) << graphs.err.toStdString();
    const QImage page = PdfText::PageImage(Pdf(), 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperHighColour));
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperLowColour));

    // Refused limits: channel 4, low above high, and values that are not numbers; each exits 2 and
    // names --limit.
    for (const char* wrong : {"4=1:2", "1=3:2", "1=a:b"}) {
        const CliTest::Result result = Print({QStringLiteral("--limit"), QString::fromLatin1(wrong)});
        EXPECT_EQ(result.exitCode, 2) << wrong;
        EXPECT_TRUE(result.err.contains(QStringLiteral("--limit"))) << wrong;
    }
}

TEST_F(PrintCommandTest, WrongArgumentsAndFailuresAreReported)
{
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--rows"), QStringLiteral("1-5")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("5-2")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("0-2")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("a-b")}, 2},
        {{QStringLiteral("--list"), QStringLiteral("--rows"), QStringLiteral("300-401")}, 2},
        {{QStringLiteral("--size"), QStringLiteral("0x300")}, 2},
        {{QStringLiteral("--size"), QStringLiteral("900")}, 2},
        {{QStringLiteral("--landscape")}, 2},
    };
    for (const auto& c : cases) {
        const CliTest::Result result = Print(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty());
        // This holds because each test has a fresh folder and every case fails, so nothing wrote
        // out.pdf before.
        EXPECT_FALSE(QFile::exists(Pdf())) << c.arguments.join(u' ').toStdString();
    }

    EXPECT_EQ(CliTest::Run({QStringLiteral("print"), Csv()}).exitCode, 2) << "no -o";
    const CliTest::Result missing = CliTest::Run(
        {QStringLiteral("print"), m_folder.filePath(QStringLiteral("none.csv")), QStringLiteral("-o"), Pdf()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("The file was not opened")));
    const CliTest::Result unwritable = CliTest::Run(
        {QStringLiteral("print"), Csv(), QStringLiteral("-o"), m_folder.filePath(QStringLiteral("no/out.pdf"))});
    EXPECT_EQ(unwritable.exitCode, 1);
}

} // namespace
