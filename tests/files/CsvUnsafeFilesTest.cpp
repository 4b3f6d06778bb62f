#include "File.h"

#include "FilesTestSupport.h"
#include "HostileFiles.h"
#include "SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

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
                        "line 13: the value \"9999999999999999999999999999999999999999...\" is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
