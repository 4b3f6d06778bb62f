/*
 * Tests the "plot" command, which draws a CSV file's channels as graphs stacked down one PNG page.
 * The fixture saves a one-day, three-channel file, and each test runs the command through
 * CliTest::Run. Expected draws the same channel with DataGraph::GraphDraw, at the same size and
 * time view. Differences then compares that picture pixel by pixel with the graph's band of the
 * written page. The parameterised suite checks each refused command line for its exit code, its
 * message on stderr, and that no PNG is left behind.
 */
#include "CliRunner.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "DateView.h"
#include "File.h"
#include "GraphDraw.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Date values count in days, so the first sample falls at 13:22 on the fifth and each later one is
// a whole number of minutes after it.
const double Start = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 0);
// A day has 1440 minutes, so adding i * Minute moves a stamp i minutes; for example, 1440 * Minute
// is exactly one day.
constexpr double Minute = 1.0 / 1440.0;

// A temperature/humidity file of one day at one sample a minute.
struct PlotFixture : ::testing::Test {
    QTemporaryDir folder;
    QString csv;

    void SetUp() override
    {
        // Index 0 of the stamps and of each channel holds a leading entry rather than a sample:
        // 0.0 for the time and a per-channel number (ReportData puts the temperature kind there).
        // So sample i lands at index i + 1.
        std::vector<double> stamps{0.0};
        std::vector<std::vector<double>> channels{{11}, {13}, {14}};
        // i runs from 0 to 1440, giving 1441 samples; the last stamp is Start plus one day, 13:22
        // on the sixth.
        for (int i = 0; i < 1441; ++i) {
            stamps.push_back(Start + i * Minute);
            // Smooth curves give continuous lines: channel 1 swings between 18 and 24, channel 2
            // between 40 and 60, and channel 3 between 9 and 11.
            channels[0].push_back(21.0 + 3.0 * std::sin(i / 200.0));
            channels[1].push_back(50.0 + 10.0 * std::cos(i / 150.0));
            channels[2].push_back(10.0 + std::sin(i / 100.0));
        }
        HardStatus status{};
        status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
        csv = folder.filePath(QStringLiteral("day.csv"));
        // An ASSERT in SetUp stops the test when the file cannot be saved, so no test runs against
        // a missing file.
        ASSERT_TRUE(File::CsvFileSave(csv, channels, stamps, DataFormDownload, status));
    }

    // Every output path lies in the fixture's temporary folder, which is removed together with
    // everything written into it.
    QString Out(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // The picture the renderer itself draws for the file's channel `channel`, so the page
    // can be checked graph by graph.
    QImage Expected(int channel, QSize size, double from = 0.0, double to = 0.0) const
    {
        // The reference reads the saved file back rather than using the vectors in memory, so it
        // goes through the same CSV read as the command.
        File::CsvData file;
        EXPECT_TRUE(File::CsvFileRead(csv, file));
        DataSet data;
        data.AllDataSet(file.channels, file.set_date, file.data_type, file.data_form_type, file.hard_stat);
        DateView dates;
        DataGraph::DateViewInit(dates, data);
        // A from of 0.0 means "keep the view DateViewInit chose", so these pictures cannot ask for
        // a view starting at date zero.
        if (from != 0.0) {
            dates.view_start = from;
            dates.view_end = to;
        }
        DataGraph::GraphDraw(data, dates, channel, size);
        return data.channels[static_cast<std::size_t>(channel)].view.graph_image;
    }
};

// Counts the pixels of graph that differ from the page band starting at row top, compared from the
// left edge; the graph must fit inside the page below top.
int Differences(const QImage& page, const QImage& graph, int top)
{
    int different = 0;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            different += page.pixel(x, top + y) != graph.pixel(x, y) ? 1 : 0;
    return different;
}

// Without --size or --channels, the command draws channels 1 and 2 on a 1000x900 page, each graph
// taking half the height.
TEST_F(PlotFixture, DrawsTheGraphsADataWindowShowsAtFirstStacked)
{
    const CliTest::Result result = CliTest::Run({QStringLiteral("plot"), csv, QStringLiteral("-o"), Out("day.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("channels 1,2,")));
    const QImage page(Out("day.png"));
    ASSERT_EQ(page.size(), QSize(1000, 900));
    const QImage first = Expected(0, QSize(1000, 450));
    const QImage second = Expected(1, QSize(1000, 450));
    EXPECT_EQ(Differences(page, first, 0), 0);
    EXPECT_EQ(Differences(page, second, 450), 0);
    // The data line is in both graphs.
    int cyan = 0;
    // Cyan pixels in the top graph add 1 and those in the bottom graph add 1000, so one sum holds
    // both counts; for example, 3 and 2 give 2003. This works because a column has at most 450
    // rows per graph.
    for (int y = 0; y < 900; ++y)
        cyan += page.pixel(500, y) == qRgb(0, 255, 255) ? (y < 450 ? 1 : 1000) : 0;
    EXPECT_GE(cyan % 1000, 1);
    EXPECT_GE(cyan / 1000, 1);
}

// The odd height 601 splits into 300 and 301, with the extra row going to the lower graph. "3,1"
// draws channel 3 first and channel 1 below it, in the order given, and --from accepts a time
// without seconds.
TEST_F(PlotFixture, ChosenChannelsSizeAndTimeView)
{
    const CliTest::Result result = CliTest::Run(
        {QStringLiteral("plot"), csv, QStringLiteral("-o"), Out("part.png"), QStringLiteral("--size"),
         QStringLiteral("800x601"), QStringLiteral("--channels"), QStringLiteral("3,1"), QStringLiteral("--from"),
         QStringLiteral("2024/03/05 18:00"), QStringLiteral("--to"), QStringLiteral("2024/03/05 20:30:00")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QImage page(Out("part.png"));
    ASSERT_EQ(page.size(), QSize(800, 601));
    const double from = DateTimeValue::FromParts(2024, 3, 5, 18, 0, 0);
    const double to = DateTimeValue::FromParts(2024, 3, 5, 20, 30, 0);
    EXPECT_EQ(Differences(page, Expected(2, QSize(800, 300), from, to), 0), 0);
    EXPECT_EQ(Differences(page, Expected(0, QSize(800, 301), from, to), 300), 0);
}

struct RefusalCase {
    const char* name;
    QStringList arguments; // after "plot FILE"
    // 2 for a command line that is refused, 1 when the command is accepted but fails while
    // running.
    int exitCode;
    // Only needs to appear somewhere in stderr, not match it exactly.
    const char* message;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlotRefusalTest : public PlotFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PlotRefusalTest, RefusesWithAClearMessageAndWritesNothing)
{
    const RefusalCase& c = GetParam();
    QStringList arguments{QStringLiteral("plot"), csv};
    for (const QString& argument : c.arguments)
        arguments << (argument == QLatin1String("OUT") ? Out("refused.png") : argument);
    const CliTest::Result result = CliTest::Run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(Out("refused.png")));
}

// The test name of each case is its name field, so names must be unique and usable as identifiers.
// A 1000x100 page is refused because the two default graphs do not fit, and 60 pixels is too
// narrow for any graph. Only the missing output folder, a failure at write time, exits 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PlotRefusalTest,
    ::testing::Values(
        RefusalCase{"NoOutput", {}, 2, "-o OUT.png"},
        RefusalCase{"UnknownOption", {"-o", "OUT", "--json"}, 2, "unknown option --json"},
        RefusalCase{"BadSize", {"-o", "OUT", "--size", "1000by900"}, 2, "WIDTHxHEIGHT"},
        RefusalCase{"ZeroSize", {"-o", "OUT", "--size", "0x900"}, 2, "WIDTHxHEIGHT"},
        RefusalCase{"PageTooSmallForItsGraphs", {"-o", "OUT", "--size", "1000x100"}, 2, "too small for 2 graph"},
        RefusalCase{"PageTooNarrow", {"-o", "OUT", "--size", "60x900"}, 2, "too small"},
        RefusalCase{"NoSuchChannel", {"-o", "OUT", "--channels", "1,4"}, 2, "no channel \"4\""},
        RefusalCase{"ChannelTwice", {"-o", "OUT", "--channels", "2,2"}, 2, "channel 2 is given twice"},
        RefusalCase{"BadDate", {"-o", "OUT", "--from", "yesterday"}, 2, "--from takes a date"},
        RefusalCase{"FromAfterTo", {"-o", "OUT", "--from", "2024/03/06", "--to", "2024/03/05"}, 2,
                    "the time view is empty"},
        RefusalCase{"OutputFolderMissing", {"-o", "/nonexistent-folder/x.png"}, 1,
                    "cannot write \"/nonexistent-folder/x.png\": No such file or directory"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A missing input file is reported with the same message and exit code 1 that the CSV info command
// gives.
TEST(PlotCommandTest, AFileThatIsNotOpenedIsRefusedAsCsvInfoRefusesIt)
{
    QTemporaryDir folder;
    const CliTest::Result result = CliTest::Run(
        {QStringLiteral("plot"), folder.filePath(QStringLiteral("missing.csv")), QStringLiteral("-o"),
         folder.filePath(QStringLiteral("x.png"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("The file was not opened")));
}

} // namespace
