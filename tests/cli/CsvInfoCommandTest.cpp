/*
 * Checks the csv-info command, and the notices of the report command, by running the built program
 * and comparing its output with figures computed in this process from the same file through
 * File::CsvFileRead, DataSet, LangageSet and NumberFormat. Fixtures the reader refuses must exit 1
 * with an exact reason. Hostile files (a named pipe, a device, a 2 GiB sparse file, a value that
 * overflows) must be refused without hanging. A crashed file with rows out of order and escape
 * sequences must yield notices on standard error and masked text on standard output. Usage cases
 * check the exit codes 0 and 2.
 */
#include "CliRunner.h"
#include "HostileFiles.h"

#include "DataFormSupport.h"
#include "DataSet.h"
#include "File.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>

namespace {

// Builds the fixture's full path from the build-time folder KELVARIN_FILES_FIXTURES.
QString Fixture(const char* name)
{
    return QStringLiteral(KELVARIN_FILES_FIXTURES "/") + QString::fromUtf8(name);
}

// What csv-info must report, worked out here from the reader's data set.
struct Expected {
    DataSet data;
    QStringList info;

    // Reads the file as the program does; if CsvFileRead fails, data is left unfilled and only the
    // status texts are still worked out.
    explicit Expected(const QString& path)
    {
        File::CsvData file;
        if (File::CsvFileRead(path, file))
            data.AllDataSet(file.channels, file.set_date, file.data_type, file.data_form_type, file.hard_stat);
        // Only the first seven status texts are kept, matching the seven info rows csv-info shows;
        // entries 1 and 2 are also the "first" and "last" fields.
        info = HardStatusText(data.hard_stat, DataFormSupport::TempModeOf(data.ChannelArrays())).mid(0, 7);
    }

    // Element 0 of each channel's values holds its kind, so the samples start at element 1; for
    // values {1, 20.5, 20.7} they are {20.5, 20.7}.
    std::vector<double> Samples(std::size_t channel) const
    {
        const auto& values = data.channels[channel].values;
        return {values.begin() + 1, values.end()};
    }
};

class CsvInfoTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CsvInfoTest, JsonHoldsTheWholeSetFigures)
{
    const Expected expected(Fixture(GetParam()));
    ASSERT_GT(expected.data.sample_count, 0);

    // Run and not RunServing: csv-info needs no logger and no settings folder of its own.
    const CliTest::Result result = CliTest::Run({QStringLiteral("csv-info"), Fixture(GetParam()), QStringLiteral("--json")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    const QJsonObject object = document.object();

    // toInt(-1) makes a missing key fail as -1 rather than pass or fail as 0.
    EXPECT_EQ(object.value(QStringLiteral("data_kind")).toInt(-1), 2);
    EXPECT_EQ(object.value(QStringLiteral("samples")).toInt(), expected.data.sample_count);
    const QJsonArray info = object.value(QStringLiteral("info")).toArray();
    ASSERT_EQ(info.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // Each info entry is a [title, text] pair, and the title must come from LangageSet for the
        // same index.
        EXPECT_EQ(info[i].toArray().at(0).toString(), LangageSet::GetInfoTitle(i));
        EXPECT_EQ(info[i].toArray().at(1).toString(), expected.info[i]);
    }
    EXPECT_EQ(object.value(QStringLiteral("first")).toString(), expected.info[1]);
    EXPECT_EQ(object.value(QStringLiteral("last")).toString(), expected.info[2]);

    const QJsonArray channels = object.value(QStringLiteral("channels")).toArray();
    ASSERT_EQ(static_cast<std::size_t>(channels.size()), expected.data.channels.size());
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const QJsonObject channel = channels[i].toObject();
        const std::vector<double> samples = expected.Samples(static_cast<std::size_t>(i));
        const int kind = static_cast<int>(expected.data.channels[static_cast<std::size_t>(i)].values[0]);
        EXPECT_EQ(channel.value(QStringLiteral("kind")).toInt(), kind);
        EXPECT_EQ(channel.value(QStringLiteral("title")).toString(), LangageSet::GetColumnTitle(kind));
        // Min and max are compared exactly: the program must report one of the sample values
        // unchanged.
        EXPECT_EQ(channel.value(QStringLiteral("min")).toDouble(), *std::min_element(samples.begin(), samples.end()));
        EXPECT_EQ(channel.value(QStringLiteral("max")).toDouble(), *std::max_element(samples.begin(), samples.end()));
        // The average may differ in its last bits from this sum, so it is compared within a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(channel.value(QStringLiteral("average")).toDouble(),
                         std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size());
    }
}

TEST_P(CsvInfoTest, TextShowsKindItemsAndTwoDecimalFigures)
{
    const Expected expected(Fixture(GetParam()));
    const CliTest::Result result = CliTest::Run({QStringLiteral("csv-info"), Fixture(GetParam())});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11 + static_cast<qsizetype>(expected.data.channels.size()));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("File data")));
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(lines[1 + i].startsWith(LangageSet::GetInfoTitle(i) + u':')) << lines[1 + i].toStdString();
        EXPECT_TRUE(lines[1 + i].endsWith(expected.info[i])) << lines[1 + i].toStdString();
    }
    EXPECT_TRUE(lines[8].endsWith(QString::number(expected.data.sample_count)));
    for (std::size_t i = 0; i < expected.data.channels.size(); ++i) {
        const std::vector<double> samples = expected.Samples(i);
        const QString line = lines[11 + static_cast<qsizetype>(i)];
        const double average = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
        EXPECT_TRUE(line.contains(LangageSet::GetColumnTitle(static_cast<int>(expected.data.channels[i].values[0]))));
        // Figures use NumberFormat's "0.00" pattern, two decimals, and the average must end the
        // line.
        EXPECT_TRUE(line.contains(QStringLiteral("min ") + NumberFormat::Pattern(*std::min_element(samples.begin(), samples.end()), u"0.00")));
        EXPECT_TRUE(line.contains(QStringLiteral("max ") + NumberFormat::Pattern(*std::max_element(samples.begin(), samples.end()), u"0.00")));
        EXPECT_TRUE(line.endsWith(QStringLiteral("average ") + NumberFormat::Pattern(average, u"0.00"))) << line.toStdString();
    }
}

// Fixtures in two code pages, one with an unknown remarks column, and one whose name holds a
// comma.
INSTANTIATE_TEST_SUITE_P(Fixtures, CsvInfoTest,
                         ::testing::Values("japanese_cp932.csv", "english_cp1252.csv", "remarks_unknown_column.csv",
                                           "name_with_comma.csv"));

// A fixture the reader refuses, with the reason text that must follow its path in the message.
struct RefusedCase {
    const char* file;
    const char* why;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.file;
}

class CsvInfoRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CsvInfoRefusedTest, FileNotOpenedExitsWithOneAndSaysWhy)
{
    const QString path = Fixture(GetParam().file);
    const CliTest::Result result = CliTest::Run({QStringLiteral("csv-info"), path, QStringLiteral("--json")});
    EXPECT_EQ(result.exitCode, 1);
    // All of standard error, trimmed, must be exactly this message, e.g. "The file was not opened:
    // <path>: the file is empty".
    EXPECT_EQ(result.err.trimmed(), QStringLiteral("The file was not opened: %1: %2").arg(path, QString::fromUtf8(GetParam().why)));
    EXPECT_TRUE(result.out.isEmpty());
}

// DATA.CSV is refused for its upper-case extension; missing.csv is never created, so the system's
// reason is quoted.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CsvInfoRefusedTest,
    ::testing::Values(RefusedCase{"DATA.CSV", "the name has no \".csv\""}, RefusedCase{"empty.csv", "the file is empty"},
                      RefusedCase{"row_wider_than_head.csv", "line 12: more fields than the head row"},
                      RefusedCase{"unparsable_date.csv", "line 12: \"2009/13/05 14:30:10\" is no date and time"},
                      RefusedCase{"blank_line_after_head.csv", "line 11: a blank line among the samples"},
                      RefusedCase{"no_channel_column.csv", "no temperature, humidity or dew point column"},
                      RefusedCase{"missing.csv", "cannot be read: No such file or directory"}));

// The test's name, a function that makes the hostile file at a path and reports whether it could,
// and the text the error must contain.
struct HostileCase {
    const char* name;
    bool (*make)(const QString& path);
    const char* why;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvInfoHostileTest : public ::testing::TestWithParam<HostileCase> {};

// The real program, which froze on a pipe and ran out of memory on /dev/zero: it refuses at
// once (a run that hangs is killed after 30 s and fails here).
TEST_P(CsvInfoHostileTest, IsRefusedAtOnceWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    ASSERT_TRUE(GetParam().make(path));
    // The watchdog's 10 s is below Run's 30 s limit; fired() is taken to mean the program waited
    // for a writer on the pipe.
    const HostileFiles::FifoWatchdog watchdog(path, std::chrono::seconds(10));
    const CliTest::Result result = CliTest::Run({QStringLiteral("csv-info"), path});
    EXPECT_FALSE(watchdog.fired()) << "the program waited for a writer";
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(GetParam().why))) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvInfoHostileTest,
    ::testing::Values(
        HostileCase{"NamedPipe", HostileFiles::MakeFifo, "not a regular file but a named pipe"},
        HostileCase{"LinkToDevZero", HostileFiles::LinkToDevZero, "not a regular file but a character device"},
        HostileCase{"SparseTwoGiB", [](const QString& p) { return HostileFiles::MakeSparse(p, 2LL << 30); },
                    "too large for a data file (2,147,483,648 bytes; at most 128,000,128)"},
        HostileCase{"OneValueOutOfRange",
                    [](const QString& p) {
                        QFile file(p);
                        return file.open(QIODevice::WriteOnly)
                            && file.write("Download data\r\nModel name,KV710-TH\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n"
                                          "1,2024/03/05 13:00:00,20.5\r\n2,2024/03/05 13:00:10,1e309\r\n")
                                > 0;
                    },
                    "line 6: the value \"1e309\" is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what the reader changed is said beside the output; the file's texts are masked --------

// Written by a crash in its last row, with two rows out of time and terminal escape sequences
// in its texts.
QByteArray NoticedFile()
{
    return "Download data\r\nRecognition name,\x1b[2J\x1b]0;owned\x07" "AB\r\nRecord interval,10Second \r\n"
           "Model name,KV810-TK\x1b[31m\r\nFirmware version,v1.02\r\n\r\n"
           "Number,Date,Temperature [\xC2\xB0""C]\r\n"
           "1,2024/03/05 13:00:20,20.5\r\n2,2024/03/05 13:00:00,20.6\r\n3,2024/03/05 13:00:10,20.7\r\n"
           "4,2024/03/05 13:00:30,20.8\r\n5,2024/03/05 13:00:4";
}

struct NoticeCommand {
    const char* name;
    QStringList arguments; // the file goes after the first
};

void PrintTo(const NoticeCommand& c, std::ostream* os)
{
    *os << c.name;
}

class CsvNoticeCommandTest : public ::testing::TestWithParam<NoticeCommand> {};

TEST_P(CsvNoticeCommandTest, NoticesGoToStandardErrorAndTheCommandSucceeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(NoticedFile()) > 0);
    file.close();

    QStringList arguments = GetParam().arguments;
    // The file path goes second, after the command name and before options such as --json.
    arguments.insert(1, path);
    const CliTest::Result result = CliTest::Run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, path + QStringLiteral(": line 12 is incomplete and was left out\n") + path
                              + QStringLiteral(": time goes back at line 9: 2 samples were moved up to keep the time in order\n"));
    // ESC (0x1b) and BEL (0x07) must not reach standard output from any of the three commands.
    EXPECT_FALSE(result.out.contains(QChar(0x1b))) << "no escape sequence reaches the terminal";
    EXPECT_FALSE(result.out.contains(QChar(0x07)));
}

INSTANTIATE_TEST_SUITE_P(Commands, CsvNoticeCommandTest,
                         ::testing::Values(NoticeCommand{"CsvInfo", {QStringLiteral("csv-info")}},
                                           NoticeCommand{"CsvInfoJson", {QStringLiteral("csv-info"), QStringLiteral("--json")}},
                                           NoticeCommand{"Report", {QStringLiteral("report")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvInfoMaskTest, TheFileTextsAreShownWithTheirControlCharactersMasked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(NoticedFile()) > 0);
    file.close();
    const CliTest::Result result = CliTest::Run({QStringLiteral("csv-info"), path});
    ASSERT_EQ(result.exitCode, 0);
    // Each control character is shown as '?', so ESC[2J becomes ?[2J and the BEL before AB becomes
    // ?; of the five rows, the cut one is left out, leaving 4 samples.
    EXPECT_TRUE(result.out.contains(QStringLiteral("Recognition name:   ?[2J?]0;owned?AB\n"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Model name:         KV810-TK?[31m\n"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Samples:            4\n"))) << result.out.toStdString();
}

// An argument list and the exit code it must give: 2 for a usage error, 0 for help.
struct UsageCase {
    QStringList arguments;
    int exitCode;
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << '"' << c.arguments.join(u' ').toStdString() << "\" exits " << c.exitCode;
}

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, ExitCode)
{
    const CliTest::Result result = CliTest::Run(GetParam().arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << GetParam().arguments.join(u' ').toStdString();
    // A usage error must print "Usage:" on standard error; help must go to standard output and
    // name csv-info.
    if (GetParam().exitCode == 2)
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage:"))) << result.err.toStdString();
    else
        EXPECT_TRUE(result.out.contains(QStringLiteral("csv-info"))) << result.out.toStdString();
}

// Refused lists: no arguments, an unknown command, csv-info with no file, two files, and the
// unknown option --xml.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(UsageCase{{}, 2}, UsageCase{{"no-such-command"}, 2}, UsageCase{{"csv-info"}, 2},
                      UsageCase{{"csv-info", "a.csv", "b.csv"}, 2}, UsageCase{{"csv-info", "a.csv", "--xml"}, 2},
                      UsageCase{{"--help"}, 0}, UsageCase{{"-h"}, 0}, UsageCase{{"csv-info", "--help"}, 0}));

} // namespace
