#include "File.h"

#include "FilesTestSupport.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <sys/resource.h>

namespace {

using FilesTest::DownloadStatus;

// The example download of the file description: two samples of a KV710-TH.
struct Example {
    std::vector<std::vector<double>> channels{{11, 23.45, 23.5}, {13, 45.2, 45}, {14, 10.68, -0.5}};
    std::vector<double> stamps{0, DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0),
                               DateTimeValue::FromParts(2009, 1, 6, 0, 0, 0)};
    HardStatus status = DownloadStatus(QStringLiteral("AB12"), QStringLiteral("KV710-TH"), 10, 0);

    Example()
    {
        status[StatusSlot::RecordCount] = StatusValue::number(8640);
        status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(stamps[1]);
        status[StatusSlot::LastRecordTime] =
            StatusValue::dateTime(DateTimeValue::FromParts(2009, 1, 6, 14, 29, 50));
    }
};

const QByteArray ExpectedExample =
    "Download data\r\n"
    "Recognition name,AB12\r\n"
    "First record date,2009/01/05 14:30:00\r\n"
    "Final record date,2009/01/06 14:29:50\r\n"
    "Record interval,10Second \r\n"
    "Record point,8640Point\r\n"
    "Model name,KV710-TH\r\n"
    "Firmware version,v1.02\r\n"
    "\r\n"
    "Number,Date,Temperature [\xC2\xB0""C],Humidity [%RH],Dew point [\xC2\xB0""C]\r\n"
    "1,2009/01/05 14:30:00,23.45,45.2,10.68\r\n"
    "2,2009/01/06,23.5,45,-0.5\r\n";

TEST(CsvWriterTest, WritesTheLayoutInUtf8WithCrLf)
{
    QTemporaryDir dir;
    const Example example;
    const QString path = dir.filePath(QStringLiteral("AB12_090105_143000.csv"));
    ASSERT_TRUE(File::CsvFileSave(path, example.channels, example.stamps, 0, example.status));
    EXPECT_EQ(FilesTest::ReadAll(path), ExpectedExample);
}

// Neither Qt's default locale nor the C library's numeric locale changes the text.
TEST(CsvWriterTest, GermanLocaleStillWritesPoints)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // only where the locale is installed
    const Example example;
    const QByteArray bytes = File::CsvFileBytes(example.channels, example.stamps, 0, example.status);
    std::setlocale(LC_NUMERIC, previousNumeric.c_str());
    QLocale::setDefault(previous);
    EXPECT_EQ(bytes, ExpectedExample);
}

struct ModelCase {
    const char* stored;
    const char* written;
};

void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.stored;
}

class WriterModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(WriterModelTest, ModelLine)
{
    Example example;
    example.status[StatusSlot::Model] = StatusValue::text(QString::fromUtf8(GetParam().stored));
    const QByteArray bytes = File::CsvFileBytes(example.channels, example.stamps, 1, example.status);
    EXPECT_TRUE(bytes.startsWith("Realtime data\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray("\r\nModel name,") + GetParam().written + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Models, WriterModelTest,
                         ::testing::Values(ModelCase{"QY-810TK", "QY-810K"}, ModelCase{"KV810-TK", "KV810-TK"},
                                           ModelCase{"QY-710TH", "QY-710TH"}));

TEST(CsvWriterTest, FahrenheitHeads)
{
    const QByteArray bytes = File::CsvFileBytes({{12, 74.2}, {13, 50}, {15, 41}}, {0, 40000.5}, 0, {});
    EXPECT_TRUE(bytes.contains("\r\nNumber,Date,Temperature [\xC2\xB0""F],Humidity [%RH],Dew point [\xC2\xB0""F]\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n1,2009/07/06 12:00:00,74.2,50,41\r\n"));
}

TEST(CsvWriterTest, ChannelShorterThanTheStampsIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.csv"));
    EXPECT_FALSE(File::CsvFileSave(path, {{11, 1.0}}, {0, 1, 2}, 0, {}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CsvWriterTest, UnwritableTargetGivesFalse)
{
    QTemporaryDir dir;
    const Example example;
    // The target is a folder.
    EXPECT_FALSE(File::CsvFileSave(dir.path(), example.channels, example.stamps, 0, example.status));
    // The target's folder does not exist.
    EXPECT_FALSE(File::CsvFileSave(dir.filePath(QStringLiteral("missing/x.csv")), example.channels,
                                   example.stamps, 0, example.status));
}

// A save that fails part way (here: the file size limit of the process is hit) leaves the
// earlier file as it was.
TEST(CsvWriterTest, FailedSaveKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.csv"));
    const QByteArray earlier = "Download data\r\nearlier contents\r\n";
    ASSERT_TRUE(FilesTest::WriteAll(path, earlier));

    std::vector<double> stamps{0};
    std::vector<double> values{11};
    for (int j = 1; j <= 20000; ++j) {
        stamps.push_back(40000 + j * DateTimeValue::OneSecond);
        values.push_back(j / 10.0);
    }

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved = File::CsvFileSave(path, {values}, stamps, 0, {});
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(FilesTest::ReadAll(path), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csv")});

    // Without the limit the same save replaces the file.
    ASSERT_TRUE(File::CsvFileSave(path, {values}, stamps, 0, {}));
    EXPECT_EQ(FilesTest::ReadAll(path), File::CsvFileBytes({values}, stamps, 0, {}));
}

// ---- files without a field to quote are written as they always were ------------------------

struct OrdinaryCase {
    const char* fixture; // written by the writer before it quoted fields
    int data_form_type;
    std::vector<double> kinds;
    const char* name;
    const char* model;
    int interval;
    int unit;
};

void PrintTo(const OrdinaryCase& c, std::ostream* os)
{
    *os << c.fixture;
}

class OrdinaryFileTest : public ::testing::TestWithParam<OrdinaryCase> {};

TEST_P(OrdinaryFileTest, IsWrittenByteForByteAsBefore)
{
    const OrdinaryCase& c = GetParam();
    HardStatus status = DownloadStatus(QString::fromUtf8(c.name), QString::fromUtf8(c.model), c.interval, c.unit);
    std::vector<double> stamps{0};
    std::vector<std::vector<double>> channels;
    for (const double kind : c.kinds)
        channels.push_back({kind});
    const double start = DateTimeValue::FromParts(2023, 12, 31, 23, 55, 0);
    const double step = c.interval * (c.unit == 1 ? DateTimeValue::OneMinute : DateTimeValue::OneSecond);
    constexpr int Samples = 300;
    for (int j = 0; j < Samples; ++j) {
        stamps.push_back(start + j * step);
        for (std::size_t k = 0; k < channels.size(); ++k)
            channels[k].push_back(static_cast<double>((j * 37 + static_cast<int>(k) * 11) % 4000 - 1500) / 100.0);
    }
    status[StatusSlot::RecordCount] = StatusValue::number(Samples);
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(stamps[1]);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(stamps.back());

    const QByteArray before = FilesTest::ReadAll(FilesTest::Fixture(c.fixture));
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(File::CsvFileBytes(channels, stamps, c.data_form_type, status), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, OrdinaryFileTest,
    ::testing::Values(OrdinaryCase{"ordinary_download.csv", 0, {11, 13, 14}, "AB1 ", "KV710-TH", 10, 0},
                      OrdinaryCase{"ordinary_realtime.csv", 1, {12}, "T 9", "QY-810TK", 5, 1}));

} // namespace
