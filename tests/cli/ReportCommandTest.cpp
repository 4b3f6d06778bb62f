/*
 * Tests the "report" command, which sums up each channel of a CSV file: sample count, interval,
 * minimum, maximum, average, mean kinetic temperature, and the events above and below optional
 * limits. ReportData builds a two-channel DataSet one minute apart, and Save writes it as a CSV in
 * the test's temporary folder. Each test runs the command with --json, with no output option (a
 * text table), or with -o for a one-page PDF. JSON figures are compared with values counted by
 * hand, the text table is checked line by line with regular expressions, and the PDF is read back
 * as words and as a 100 dpi image. The refusal suite checks exit code 2, empty stdout, the
 * message, and that no PDF exists.
 */
#include "CliRunner.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "File.h"
#include "LimitLines.h"
#include "PdfText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const double Start = DateTimeValue::FromParts(2024, 3, 5, 10, 0, 0);

// Temperature a minute apart (limits 2 .. 8: above in 1-2, 6 and 13-14, the limit touched
// in 3 and 4, below in 8-10) and a humidity channel without limits.
DataSet ReportData(int temperatureKind, const std::vector<double>& temperatures)
{
    std::vector<double> stamps{0.0};
    std::vector<double> temperature{static_cast<double>(temperatureKind)};
    std::vector<double> humidity{13.0};
    for (std::size_t j = 0; j < temperatures.size(); ++j) {
        stamps.push_back(Start + static_cast<double>(j) * DateTimeValue::OneMinute);
        temperature.push_back(temperatures[j]);
        humidity.push_back(40.0 + static_cast<double>(j));
    }
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    // The JSON test expects this value and unit to come out as an interval of 60 seconds.
    status[StatusSlot::IntervalValue] = StatusValue::number(1);
    status[StatusSlot::IntervalUnit] = StatusValue::number(1);
    // The record count is the number of samples given, 14 for LimitSeries.
    status[StatusSlot::RecordCount] = StatusValue::number(static_cast<double>(temperatures.size()));
    status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    DataSet data;
    data.AllDataSet({temperature, humidity}, stamps, {0}, DataFormDownload, status);
    return data;
}

// With limits 2..8, samples 1, 2, 6, 13 and 14 are above: 5 samples in 3 runs, the longest 2
// minutes. 8.004 is not counted above, while 8.01 is. Samples 8-10 make one run below, and 3.0 and
// 2.0 at 11-12 are not below.
const std::vector<double> LimitSeries{9.0, 8.5, 8.0, 8.004, 5.0, 8.01, 5.0, 1.0, 1.5, 1.0, 3.0, 2.0, 9.5, 9.0};

class ReportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Uses EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void.
    QString Save(const DataSet& data, const QString& name = QStringLiteral("cold.csv"))
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(File::CsvFileSave(path, data.ChannelArrays(), data.Taken()->set_date, data.data_form_type, data.hard_stat));
        return path;
    }

    QString Pdf() const { return m_folder.filePath(QStringLiteral("report.pdf")); }

    // When stdout is not valid JSON, the EXPECT reports it and the empty object returned makes
    // every later lookup fail.
    static QJsonObject Json(const CliTest::Result& result)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object();
    }

    QTemporaryDir m_folder;
};

TEST_F(ReportCommandTest, JsonHoldsTheHandCountedFigures)
{
    const QString csv = Save(ReportData(11, LimitSeries));
    const CliTest::Result result = CliTest::Run({QStringLiteral("report"), csv, QStringLiteral("--json"),
                                                 QStringLiteral("--limit"), QStringLiteral("1=2:8")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject report = Json(result);
    EXPECT_EQ(report.value(u"file").toString(), QStringLiteral("cold.csv"));
    EXPECT_EQ(report.value(u"samples").toInt(), 14);
    EXPECT_EQ(report.value(u"interval_s").toDouble(), 60.0);
    // The last sample is 13 minutes after the first, at 10:13.
    EXPECT_EQ(report.value(u"first").toString(), QStringLiteral("2024/03/05 10:00:00"));
    EXPECT_EQ(report.value(u"last").toString(), QStringLiteral("2024/03/05 10:13:00"));

    const QJsonArray channels = report.value(u"channels").toArray();
    ASSERT_EQ(channels.size(), 2);
    const QJsonObject t = channels[0].toObject();
    EXPECT_EQ(t.value(u"number").toInt(), 1);
    EXPECT_EQ(t.value(u"title").toString(), QStringLiteral("Temperature [°C]"));
    EXPECT_EQ(t.value(u"samples").toInt(), 14);
    // Both 1.0 values, at 10:07 and 10:09, are minimums; the first one's time is reported.
    EXPECT_EQ(t.value(u"min").toObject(), (QJsonObject{{"value", 1.0}, {"time", "2024/03/05 10:07:00"}}));
    EXPECT_EQ(t.value(u"max").toObject(), (QJsonObject{{"value", 9.5}, {"time", "2024/03/05 10:12:00"}}));
    // An exact comparison: the JSON carries the average already rounded to two decimals.
    EXPECT_EQ(t.value(u"average").toDouble(), 5.61); // 78.514 / 14 = 5.608
    EXPECT_TRUE(t.value(u"mkt").isDouble());
    EXPECT_EQ(t.value(u"limits").toObject(), (QJsonObject{{"low", 2.0}, {"high", 8.0}}));
    // Each above sample counts 60 s: 5 samples make 300 s, and the two-sample runs give the
    // longest, 120 s.
    EXPECT_EQ(t.value(u"above").toObject(),
              (QJsonObject{{"events", 3}, {"samples", 5}, {"duration_s", 300.0}, {"longest_s", 120.0},
                           {"first", "2024/03/05 10:00:00"}}));
    EXPECT_EQ(t.value(u"below").toObject(),
              (QJsonObject{{"events", 1}, {"samples", 3}, {"duration_s", 180.0}, {"longest_s", 180.0},
                           {"first", "2024/03/05 10:07:00"}}));

    // No limits, no temperature: the figures a channel does not have are null.
    const QJsonObject h = channels[1].toObject();
    EXPECT_EQ(h.value(u"title").toString(), QStringLiteral("Humidity [%RH]"));
    EXPECT_TRUE(h.value(u"mkt").isNull());
    EXPECT_TRUE(h.value(u"above").isNull());
    EXPECT_TRUE(h.value(u"below").isNull());
    // A channel without limits still has the limits object, with both ends null.
    EXPECT_EQ(h.value(u"limits").toObject(), (QJsonObject{{"low", QJsonValue::Null}, {"high", QJsonValue::Null}}));
}

TEST_F(ReportCommandTest, FahrenheitFileAndAnOpenLowEnd)
{
    // Fahrenheit temperatures, with only the 50.0 at the third sample (10:02) above 46.4; the
    // other three equal the high limit.
    const QString csv = Save(ReportData(12, {46.4, 46.4, 50.0, 46.4}));
    const CliTest::Result result =
        CliTest::Run({QStringLiteral("report"), csv, QStringLiteral("--json"), QStringLiteral("--limit=1=:46.4"),
                      QStringLiteral("--activation-energy"), QStringLiteral("60")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject t = Json(result).value(u"channels").toArray()[0].toObject();
    EXPECT_EQ(t.value(u"title").toString(), QStringLiteral("Temperature [°F]"));
    // The average is (3 x 46.4 + 50) / 4 = 47.3, and the mean kinetic temperature must lie between
    // it and the maximum of 50.
    EXPECT_GT(t.value(u"mkt").toDouble(), t.value(u"average").toDouble());
    EXPECT_LT(t.value(u"mkt").toDouble(), 50.0);
    EXPECT_TRUE(t.value(u"below").isNull());
    EXPECT_EQ(t.value(u"above").toObject().value(u"events").toInt(), 1);
    EXPECT_EQ(t.value(u"above").toObject().value(u"first").toString(), QStringLiteral("2024/03/05 10:02:00"));
}

TEST_F(ReportCommandTest, TextTableWithoutOptions)
{
    const QString csv = Save(ReportData(11, LimitSeries));
    const CliTest::Result result =
        CliTest::Run({QStringLiteral("report"), csv, QStringLiteral("--limit"), QStringLiteral("1=2:8")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Temperature [°C]")));
    // The trailing "-" is the humidity column, which has no limits.
    EXPECT_TRUE(result.out.contains(QRegularExpression(QStringLiteral("Above: events +3 +-\n"))));
    // 300 s of above time prints as 0:05:00.
    EXPECT_TRUE(result.out.contains(QRegularExpression(QStringLiteral("  time +0:05:00 +-\n"))));
    // 5.61 is the temperature average and 46.50 the humidity one.
    EXPECT_TRUE(result.out.contains(QRegularExpression(QStringLiteral("Average +5\\.61 +46\\.50\n"))));
}

struct BadArguments {
    const char* name;
    QStringList arguments;
    const char* message;
};

class ReportRefusalTest : public ReportCommandTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(ReportRefusalTest, WrongCommandLineExitsTwoWithAMessage)
{
    const BadArguments& c = GetParam();
    const QString csv = Save(ReportData(11, LimitSeries));
    const CliTest::Result result = CliTest::Run(QStringList{QStringLiteral("report"), csv} + c.arguments);
    EXPECT_EQ(result.exitCode, 2);
    // A refused command prints nothing on stdout, so only the message on stderr appears.
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(Pdf()));
}

// Only ChannelNotInFile can be checked against the file, and its message gives the channel range
// 1-2. ChannelTwice is refused even though the second limit has an open high end.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReportRefusalTest,
    ::testing::Values(
        BadArguments{"LowAboveHigh", {"--limit", "1=8:2"}, "--limit 1=8:2: write N=LOW:HIGH"},
        BadArguments{"NoChannel", {"--limit", "=2:8"}, "write N=LOW:HIGH"},
        BadArguments{"NoColon", {"--limit", "1=8"}, "write N=LOW:HIGH"},
        BadArguments{"BothEndsEmpty", {"--limit", "1=:"}, "write N=LOW:HIGH"},
        BadArguments{"NotANumber", {"--limit", "1=two:8"}, "write N=LOW:HIGH"},
        BadArguments{"ChannelZero", {"--limit", "0=2:8"}, "write N=LOW:HIGH"},
        BadArguments{"ChannelNotInFile", {"--limit", "3=2:8", "-o", "report.pdf"}, "the file has channels 1-2"},
        BadArguments{"ChannelTwice", {"--limit", "1=2:8", "--limit", "1=3:"}, "names channel 1 twice"},
        BadArguments{"EnergyNotPositive", {"--activation-energy", "0"}, "--activation-energy takes kJ/mol"},
        BadArguments{"EnergyNotANumber", {"--activation-energy", "high"}, "--activation-energy takes kJ/mol"},
        BadArguments{"UnknownOption", {"--limits", "1=2:8"}, "unknown option --limits"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCommandTest, PdfReportIsOnePageWithFiguresLimitsAndFooter)
{
    // The space in the file name must survive into the footer text.
    const QString csv = Save(ReportData(11, LimitSeries), QStringLiteral("fridge 3.csv"));
    const CliTest::Result result = CliTest::Run({QStringLiteral("report"), csv, QStringLiteral("-o"), Pdf(),
                                                 QStringLiteral("--limit"), QStringLiteral("1=2:8")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // On success stdout is just the PDF path and its page count.
    EXPECT_EQ(result.out, Pdf() + QStringLiteral(": 1 page\n"));

    const QStringList pages = PdfText::Pages(Pdf());
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.front();
    for (const char* expected : {"Recording report", "Record point", "AB12", "Temperature [°C]", "Humidity [%RH]",
                                 "2024/03/05 10:07:00", "5.61", "Low limit", "2.00", "8.00", "Above: events",
                                 "0:05:00", "fridge 3.csv", "Printed "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The graphs are lines and text, not pictures: their names are found beside the table's.
    EXPECT_EQ(PdfText::ImageCount(Pdf()), 0) << "no raster picture of a graph";
    EXPECT_GE(text.count(QStringLiteral("Humidity [%RH]")), 2) << text.toStdString();
    // The temperature graph's statistics line, of the whole recording.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Minimum 1\\.00 +Maximum 9\\.50 +Average"))))
        << text.toStdString();

    // The two limit lines, in their paper colours.
    constexpr int Dpi = 100;
    const QImage page = PdfText::PageImage(Pdf(), 1, Dpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperHighColour));
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperLowColour));

    // No text below 7 point; no frame or rule runs through a time label; dark on white.
    constexpr double PointsPerInch = 72.0;
    // Rows of the rendered page that PdfText takes for horizontal rules or frame edges.
    const QList<int> rules = PdfText::DarkRows(page);
    // Matches a whole word of the form hh:mm or hh:mm:ss, as on a time axis.
    static const QRegularExpression timeLabel(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    int timeLabels = 0;
    for (const PdfText::Word& word : PdfText::Words(Pdf(), 1)) {
        // A box height under 7 points means the word was printed below 7 point.
        EXPECT_GE(word.box.height(), 7.0) << word.text.toStdString();
        if (!timeLabel.match(word.text).hasMatch())
            continue;
        ++timeLabels;
        const double top = word.box.top() * Dpi / PointsPerInch;
        const double bottom = word.box.bottom() * Dpi / PointsPerInch;
        for (const int row : rules)
            EXPECT_FALSE(row >= top && row <= bottom) << word.text.toStdString() << " at row " << row;
    }
    // More than four labels must be found, so the rule check above cannot pass by finding none.
    EXPECT_GT(timeLabels, 4);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    }
    // Pixels with grey under 100 must stay below one twentieth of the page, which a dark
    // background would exceed.
    EXPECT_LT(dark, page.width() * page.height() / 20);
}

// Without --limit, neither paper limit colour may appear, the counterpart of the check in the test
// above.
TEST_F(ReportCommandTest, WithoutLimitsThePdfHasNoLimitLines)
{
    const QString csv = Save(ReportData(11, LimitSeries));
    const CliTest::Result result = CliTest::Run({QStringLiteral("report"), csv, QStringLiteral("-o"), Pdf()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QImage page = PdfText::PageImage(Pdf(), 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_FALSE(PdfText::HasColour(page, LimitLines::PaperHighColour));
    EXPECT_FALSE(PdfText::HasColour(page, LimitLines::PaperLowColour));
}

} // namespace
