#include "File.h"

#include "FilesTestSupport.h"
#include "HostileFiles.h"
#include "SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// 360 samples of three channels: a file a little under 16 KiB, small enough to stay in the
// write buffer until the file is closed.
struct Recording {
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    std::vector<double> stamps{0.0};
    HardStatus status = FilesTest::DownloadStatus(QStringLiteral("AB12"), QStringLiteral("KV710-TH"), 10, 0);

    Recording()
    {
        for (int i = 0; i < 360; ++i) {
            stamps.push_back(DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0) + i * 10 * DateTimeValue::OneSecond);
            channels[0].push_back(20.0 + i / 100.0);
            channels[1].push_back(45.5 - i / 50.0);
            channels[2].push_back(8.25 + i / 200.0);
        }
    }
    QByteArray Bytes() const { return File::CsvFileBytes(channels, stamps, 0, status); }
    bool Save(const QString& path, QString* why) const
    {
        return File::CsvFileSave(path, channels, stamps, 0, status, why);
    }
};

struct FullDiskCase {
    const char* name;
    bool earlierFile;
    qint64 freeBytes; // left free before the save
};

void PrintTo(const FullDiskCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvSaveOnASmallDisk : public ::testing::TestWithParam<FullDiskCase> {};

// The file, the earlier one of its name and the disk: a save that does not fit fails, says
// why and leaves the earlier file and no half-written one behind.
TEST_P(CsvSaveOnASmallDisk, ASaveThatDoesNotFitFailsAndKeepsTheEarlierFile)
{
    const FullDiskCase& c = GetParam();
    SmallDisk disk(64);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.failure().toStdString();
    }
    const Recording recording;
    ASSERT_GT(recording.Bytes().size(), 12 * 1024);
    ASSERT_LT(recording.Bytes().size(), 16 * 1024);
    const QString path = disk.filePath(QStringLiteral("AB12.csv"));
    const QByteArray earlier = "Download data\r\nRecognition name,OLD1\r\n";
    if (c.earlierFile) {
        ASSERT_TRUE(FilesTest::WriteAll(path, earlier));
    }
    ASSERT_TRUE(disk.FillLeaving(c.freeBytes));

    QString why;
    EXPECT_FALSE(recording.Save(path, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("No space left on device"))) << why.toStdString();
    if (c.earlierFile) {
        EXPECT_EQ(FilesTest::ReadAll(path), earlier) << "the earlier file is kept as it was";
    } else {
        EXPECT_FALSE(QFile::exists(path));
    }
    const QStringList left = QDir(disk.path()).entryList(QDir::Files);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(QStringLiteral("filler")) || name == QStringLiteral("AB12.csv")) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvSaveOnASmallDisk,
    ::testing::Values(FullDiskCase{"FullDiskOverAnEarlierFile", true, 0},
                      FullDiskCase{"FullDiskNewFile", false, 0},
                      // Room for the buffered first 8 KiB, not for the rest.
                      FullDiskCase{"HalfTheRoomOverAnEarlierFile", true, 8192},
                      FullDiskCase{"HalfTheRoomNewFile", false, 8192}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvSaveOnASmallDiskTest, AFileThatFitsIsWrittenWhole)
{
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const Recording recording;
    const QString path = disk.filePath(QStringLiteral("AB12.csv"));
    ASSERT_TRUE(FilesTest::WriteAll(path, "old"));
    ASSERT_TRUE(disk.FillLeaving(24 * 1024));
    QString why;
    ASSERT_TRUE(recording.Save(path, &why)) << why.toStdString();
    EXPECT_EQ(FilesTest::ReadAll(path), recording.Bytes());
}

// ---- files that are no data files --------------------------------------------------------

struct RefusedFileCase {
    const char* name;
    bool (*make)(const QString& path);
    const char* why;
};

void PrintTo(const RefusedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvReadRefusal : public ::testing::TestWithParam<RefusedFileCase> {};

// Refused before a byte is read: a pipe would block, a device or a huge file would be read
// until memory runs out. The watchdog turns a blocked open into a failure instead of a hang.
TEST_P(CsvReadRefusal, IsRefusedBeforeReadingWithItsReason)
{
    const RefusedFileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    ASSERT_TRUE(c.make(path));
    const HostileFiles::FifoWatchdog watchdog(path, 5s);
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvFileRead(path, data, {}, &why));
    EXPECT_FALSE(watchdog.fired()) << "the open waited for a writer";
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
    EXPECT_TRUE(data.set_date.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvReadRefusal,
    ::testing::Values(
        RefusedFileCase{"NamedPipe", HostileFiles::MakeFifo, "not a regular file but a named pipe"},
        RefusedFileCase{"LinkToDevZero", HostileFiles::LinkToDevZero, "not a regular file but a character device"},
        RefusedFileCase{"Folder", [](const QString& p) { return QDir().mkdir(p); }, "not a regular file but a folder"},
        RefusedFileCase{"SparseOneByteTooLarge",
                        [](const QString& p) { return HostileFiles::MakeSparse(p, File::MaxFileBytes + 1); },
                        "too large for a data file (128,000,129 bytes; at most 128,000,128)"},
        RefusedFileCase{"SparseTwoGiB",
                        [](const QString& p) { return HostileFiles::MakeSparse(p, 2LL << 30); },
                        "too large for a data file"},
        RefusedFileCase{"Missing", [](const QString&) { return true; }, "cannot be read: No such file or directory"},
        RefusedFileCase{"Empty", [](const QString& p) { return FilesTest::WriteAll(p, {}); }, "the file is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReadLimitTest, TheSizeLimitHoldsTheLongestFileThisProgramWrites)
{
    // The widest row: the last number, a stamp with a two-digit hour and three values of 15
    // significant digits with exponent.
    const std::vector<std::vector<double>> channels{{11, -1.23456789012345e-300}, {13, -1.23456789012345e-300},
                                                    {14, -1.23456789012345e-300}};
    const QByteArray one = File::CsvFileBytes(channels, {0, DateTimeValue::FromParts(2024, 12, 31, 23, 59, 59)}, 1, {});
    const qsizetype row = one.size() - one.lastIndexOf("\r\n1,") - 2;
    const qsizetype widest = row + static_cast<qsizetype>(std::to_string(File::MaxLineCount).size()) - 1;
    EXPECT_LT(widest * File::MaxLineCount + one.lastIndexOf("\r\n1,"), File::MaxFileBytes);
}

// ---- a refusal names the line -------------------------------------------------------------

struct LineRefusalCase {
    const char* name;
    QByteArray row; // the third sample row, line 13 of the file
    const char* why;
};

void PrintTo(const LineRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvLineRefusal : public ::testing::TestWithParam<LineRefusalCase> {};

TEST_P(CsvLineRefusal, NamesTheLineAndTheField)
{
    const QByteArray head = "Download data\r\nRecognition name,AB12\r\nFirst record date,x\r\nFinal record date,x\r\n"
                            "Record interval,10Second \r\nRecord point,3Point\r\nModel name,KV710-TH\r\n"
                            "Firmware version,v1.02\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n"
                            "1,2024/03/05 13:00:00,20.5\r\n2,2024/03/05 13:00:10,20.6\r\n";
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvDataParse(head + GetParam().row + "\r\n4,2024/03/05 13:00:30,20.8\r\n",
                                    QStringLiteral("l.csv"), data, {}, &why));
    EXPECT_EQ(why.toStdString(), GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvLineRefusal,
    ::testing::Values(
        LineRefusalCase{"ValueOutOfRange", "3,2024/03/05 13:00:20,1e309", "line 13: the value \"1e309\" is out of range"},
        LineRefusalCase{"NegativeOutOfRange", "3,2024/03/05 13:00:20,-2e400", "line 13: the value \"-2e400\" is out of range"},
        LineRefusalCase{"NoDate", "3,2024/13/05 13:00:20,20.7", "line 13: \"2024/13/05 13:00:20\" is no date and time"},
        LineRefusalCase{"WiderThanTheHead", "3,2024/03/05 13:00:20,20.7,1", "line 13: more fields than the head row"},
        LineRefusalCase{"ControlCharactersAreNotShown", "3,\x1b[2J2024/03/05 13:00:20,20.7",
                        "line 13: \"?[2J2024/03/05 13:00:20\" is no date and time"},
        LineRefusalCase{"LongFieldIsCut", "3,2024/03/05 13:00:20," + QByteArray(60, '9') + "e999",
                        "line 13: the value \"9999999999999999999999999999999999999999...\" is out of range"},
        // A value the file does not hold is no 0.
        LineRefusalCase{"NoNumber", "3,2024/03/05 13:00:20,abc", "line 13, column 3: \"abc\" is no number"},
        LineRefusalCase{"EmptyValue", "3,2024/03/05 13:00:20,", "line 13, column 3: \"\" is no number"},
        LineRefusalCase{"EmptyQuotedValue", "3,2024/03/05 13:00:20,\"\"", "line 13, column 3: \"\" is no number"},
        LineRefusalCase{"OnlyBlanks", "3,2024/03/05 13:00:20,  ", "line 13, column 3: \"  \" is no number"},
        LineRefusalCase{"NotANumber", "3,2024/03/05 13:00:20,nan", "line 13, column 3: \"nan\" is no number"},
        LineRefusalCase{"Infinity", "3,2024/03/05 13:00:20,inf", "line 13, column 3: \"inf\" is no number"},
        LineRefusalCase{"MinusInfinity", "3,2024/03/05 13:00:20,-inf", "line 13, column 3: \"-inf\" is no number"},
        LineRefusalCase{"NulByte", QByteArray("3,2024/03/05 13:00:20,\0", 23), "line 13, column 3: \"?\" is no number"},
        LineRefusalCase{"FewerFields", "3,2024/03/05 13:00:20", "line 13, column 3: missing; the row ends before it"},
        LineRefusalCase{"OnlyTheNumber", "3", "line 13, column 2: missing; the row ends before it"},
        LineRefusalCase{"BlankLine", "", "line 13: a blank line among the samples"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a last row cut short, and stamps that had to move, are read and said ------------------

struct NoticeCase {
    const char* name;
    QByteArray tail; // after two whole sample rows, from line 13 on
    std::size_t samples;
    double lastValue;
    QStringList notices;
};

void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvReadNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(CsvReadNotice, GivesTheWholeRowsAndSaysWhatItChanged)
{
    const NoticeCase& c = GetParam();
    const QByteArray head = "Download data\r\nRecognition name,AB12\r\nFirst record date,x\r\nFinal record date,x\r\n"
                            "Record interval,10Second \r\nRecord point,3Point\r\nModel name,KV810-TK\r\n"
                            "Firmware version,v1.02\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n"
                            "1,2024/03/05 13:00:00,20.5\r\n2,2024/03/05 13:00:10,20.6\r\n";
    File::CsvData data;
    QString why;
    ASSERT_TRUE(File::CsvDataParse(head + c.tail, QStringLiteral("n.csv"), data, {}, &why)) << why.toStdString();
    ASSERT_EQ(data.set_date.size(), c.samples + 1);
    ASSERT_EQ(data.channels.size(), 1u);
    ASSERT_EQ(data.channels[0].size(), c.samples + 1);
    EXPECT_EQ(data.channels[0].back(), c.lastValue);
    EXPECT_EQ(data.hard_stat[StatusSlot::RecordCount], StatusValue::number(static_cast<double>(c.samples)));
    EXPECT_EQ(data.notices, c.notices);
}

const QString LeftOut13 = QStringLiteral("line 13 is incomplete and was left out");

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvReadNotice,
    ::testing::Values(
        NoticeCase{"CutInTheLastValue", "3,2024/03/05 13:00:20,20.", 2, 20.6, {LeftOut13}},
        NoticeCase{"CutRightAfterTheLastDate", "3,2024/03/05 13:00:20", 2, 20.6, {LeftOut13}},
        NoticeCase{"CutAfterTheCommaAfterTheDate", "3,2024/03/05 13:00:20,", 2, 20.6, {LeftOut13}},
        NoticeCase{"CutInTheDate", "3,2024/03/0", 2, 20.6, {LeftOut13}},
        NoticeCase{"CutInTheNumber", "3", 2, 20.6, {LeftOut13}},
        NoticeCase{"CutInAQuotedField", "3,\"2024/03/05 13:", 2, 20.6, {LeftOut13}},
        NoticeCase{"WholeLookingRowWithoutItsLineEnd", "3,2024/03/05 13:00:20,20.7", 2, 20.6, {LeftOut13}},
        NoticeCase{"ShortLastRowWithItsLineEnd", "3,2024/03/05 13:00:20\r\n", 2, 20.6, {LeftOut13}},
        NoticeCase{"ShortLastRowBeforeBlankLines", "3,2024/03/05 13:00:20\r\n\r\n\n", 2, 20.6, {LeftOut13}},
        NoticeCase{"TrailingBlankLinesHoldNoSample", "3,2024/03/05 13:00:20,20.7\r\n\r\n\n\r", 3, 20.7, {}},
        NoticeCase{"ValueWithTextAfterItsNumber", "3,2024/03/05 13:00:20,21.5abc\r\n", 3, 21.5, {}},
        NoticeCase{"TimeGoesBack",
                   "3,2024/03/05 13:00:05,20.7\r\n4,2024/03/05 13:00:07,20.8\r\n5,2024/03/05 13:00:30,20.9\r\n", 5,
                   20.9, {QStringLiteral("time goes back at line 13: 2 samples were moved up to keep the time in order")}},
        NoticeCase{"TimeBeyond2100", "3,2200/01/01 00:00:00,20.7\r\n", 3, 20.7,
                   {QStringLiteral("a time before 1899/12/30 or after 2100/01/01 at line 13: 1 sample was moved to that "
                                   "limit")}},
        NoticeCase{"CutShortAndTimeGoesBack", "3,2024/03/05 13:00:05,20.7\r\n4,2024/03/05 13:0", 3, 20.7,
                   {QStringLiteral("line 14 is incomplete and was left out"),
                    QStringLiteral("time goes back at line 13: 1 sample was moved up to keep the time in order")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- refusals of the whole file ------------------------------------------------------------

struct FileRefusalCase {
    const char* name;
    QByteArray bytes;
    const char* why;
};

void PrintTo(const FileRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvFileRefusal : public ::testing::TestWithParam<FileRefusalCase> {};

TEST_P(CsvFileRefusal, SaysWhy)
{
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvDataParse(GetParam().bytes, QStringLiteral("r.csv"), data, {}, &why));
    EXPECT_EQ(why.toStdString(), GetParam().why);
    EXPECT_TRUE(data.set_date.empty());
}

QByteArray ManyColumns(int count)
{
    QByteArray head = "x\r\nNumber,Date";
    QByteArray row = "\r\n1,2024/03/05 13:00:00";
    for (int i = 0; i < count; ++i) {
        head += ",Temperature [\xC2\xB0""C]";
        row += ",20.5";
    }
    return head + row + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvFileRefusal,
    ::testing::Values(
        FileRefusalCase{"FourChannelColumns", ManyColumns(4),
                        "more than 3 channel columns (the head row has 4); no logger records more"},
        FileRefusalCase{"TwentyThousandChannelColumns", ManyColumns(20000),
                        "more than 3 channel columns (the head row has 20000); no logger records more"},
        FileRefusalCase{"OnlyTheSampleIsCutShort", "x\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n1,2024/03/05 13:0",
                        "no complete sample below the head row; line 3 is incomplete and was left out"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvChannelLimitTest, ThreeChannelColumnsAreRead)
{
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse(ManyColumns(3), QStringLiteral("t.csv"), data));
    EXPECT_EQ(data.channels.size(), File::MaxChannels);
}

// ---- a file that changes while it is read --------------------------------------------------

// A file whose size says 0 but that gives bytes when read: more bytes than its size.
TEST(CsvChangingFileTest, MoreBytesThanItsSizeAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("status.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/status"), path));
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvFileRead(path, data, {}, &why));
    EXPECT_EQ(why, QStringLiteral("the file changed while it was read"));
}

// Another thread cuts a large file short while it is read, at a different moment each round:
// the process never crashes, and each round gives either whole rows or a refusal.
TEST(CsvChangingFileTest, AFileCutShortWhileItIsReadNeverCrashes)
{
    constexpr int Samples = 200000;
    QByteArray full = "Download data\r\nRecognition name,AB12\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n";
    full.reserve(Samples * 32);
    for (int j = 1; j <= Samples; ++j)
        full += QByteArray::number(j) + ",2024/03/0" + QByteArray::number(5 + j / 86400) + ' '
                + QByteArray::number(j / 3600 % 24) + ':'
                + QByteArray::number(j / 60 % 60).rightJustified(2, '0') + ':'
                + QByteArray::number(j % 60).rightJustified(2, '0') + ',' + QByteArray::number(j % 1000) + "\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    ASSERT_TRUE(FilesTest::WriteAll(path, full));
    const QByteArray name = QFile::encodeName(path);

    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const auto delay = std::chrono::microseconds(random() % 60000);
        const auto cut = static_cast<off_t>(random() % static_cast<unsigned>(full.size()));
        std::thread cutter([&] {
            std::this_thread::sleep_for(delay);
            ::truncate(name.constData(), cut);
        });
        File::CsvData data;
        QString why;
        const bool ok = File::CsvFileRead(path, data, {}, &why);
        cutter.join();
        if (ok) {
            ASSERT_EQ(data.channels.size(), 1u);
            ASSERT_EQ(data.channels[0].size(), data.set_date.size());
            const std::size_t n = data.set_date.size() - 1;
            ASSERT_GE(n, 1u);
            for (std::size_t j = 1; j <= n; j += 997)
                ASSERT_EQ(data.channels[0][j], static_cast<double>(j % 1000)) << j;
            ASSERT_EQ(data.channels[0][n], static_cast<double>(n % 1000));
        } else {
            // Whatever the moment: the change itself, or what was left of the file.
            EXPECT_TRUE(why == QStringLiteral("the file changed while it was read") || why == QStringLiteral("the file is empty")
                        || why.startsWith(QStringLiteral("no ")))
                << why.toStdString();
        }
        // The whole file again for the next round.
        ASSERT_TRUE(FilesTest::WriteAll(path, full));
    }
}

} // namespace
