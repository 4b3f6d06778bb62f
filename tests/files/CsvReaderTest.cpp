#include "File.h"

#include "FilesTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using FilesTest::Fixture;

double Stamp(int y, int mo, int d, int h, int mi, int s)
{
    return DateTimeValue::FromParts(y, mo, d, h, mi, s);
}

struct AcceptedCase {
    const char* file;
    std::vector<std::vector<double>> channels;
    std::vector<double> stamps;
    QString name;     // slot 17
    QString model;    // slot 0
    QString firmware; // slot 1
    double interval;  // slot 8
    double unit;      // slot 9
    QStringList notices{};
};

void PrintTo(const AcceptedCase& c, std::ostream* os)
{
    *os << c.file;
}

const std::vector<double> ThreeStamps{0, Stamp(2009, 1, 5, 14, 30, 0), Stamp(2009, 1, 5, 14, 30, 10),
                                      Stamp(2009, 1, 5, 14, 30, 20)};
const std::vector<std::vector<double>> ThreeChannels{
    {11, 23.45, 23.5, 23.6}, {13, 45.2, 45.3, 45}, {14, 10.68, 10.7, 10.65}};

class FixtureAcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(FixtureAcceptedTest, Opens)
{
    const AcceptedCase& c = GetParam();
    File::CsvData data;
    ASSERT_TRUE(File::CsvFileRead(Fixture(c.file), data));
    EXPECT_EQ(data.channels, c.channels);
    EXPECT_EQ(data.set_date, c.stamps);
    EXPECT_EQ(data.data_type, std::vector<int>{0});
    EXPECT_EQ(data.data_form_type, 2);
    EXPECT_EQ(data.hard_stat[StatusSlot::RecognitionName],
              c.name.isNull() ? StatusValue() : StatusValue::text(c.name));
    EXPECT_EQ(data.hard_stat[StatusSlot::Model], StatusValue::text(c.model));
    EXPECT_EQ(data.hard_stat[StatusSlot::Firmware],
              c.firmware.isNull() ? StatusValue() : StatusValue::text(c.firmware));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalValue], StatusValue::number(c.interval));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalUnit], StatusValue::number(c.unit));
    const std::size_t n = c.stamps.size() - 1;
    EXPECT_EQ(data.hard_stat[StatusSlot::RecordCount], StatusValue::number(static_cast<double>(n)));
    EXPECT_EQ(data.hard_stat[StatusSlot::FirstRecordTime], StatusValue::dateTime(c.stamps[1]));
    EXPECT_EQ(data.hard_stat[StatusSlot::LastRecordTime], StatusValue::dateTime(c.stamps[n]));
    EXPECT_EQ(data.hard_stat[StatusSlot::SourceFile], StatusValue::text(QString::fromUtf8(c.file)));
    EXPECT_EQ(data.notices, c.notices);
    for (StatusSlot slot : {StatusSlot::RecordingState, StatusSlot::ReservationState,
                            StatusSlot::BatteryState, StatusSlot::AbnormalEnd, StatusSlot::BatteryVoltage,
                            StatusSlot::RecordingStart, StatusSlot::WritePosition, StatusSlot::ReservedStart,
                            StatusSlot::LoopWrapCount, StatusSlot::DownloadMark, StatusSlot::LoggerClock,
                            StatusSlot::NextRecordMode, StatusSlot::ShortestInterval})
        EXPECT_TRUE(data.hard_stat[slot].isEmpty()) << static_cast<int>(slot);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureAcceptedTest,
    ::testing::Values(
        AcceptedCase{"japanese_cp932.csv", ThreeChannels, ThreeStamps, "JP01", "QY-710TH", "v2.10", 5, 1},
        AcceptedCase{"english_cp1252.csv",
                     {{12, 74.21, 74.3, -4.5}},
                     {0, Stamp(2009, 1, 5, 23, 59, 50), Stamp(2009, 1, 6, 0, 0, 0), Stamp(2009, 1, 6, 0, 0, 10)},
                     "US01", "QY-810K", "v3.10", 10, 0},
        AcceptedCase{"remarks_unknown_column.csv",
                     {{11, 23.45, 23.5}, {13, 45.2, 45.3}},
                     {0, Stamp(2009, 1, 5, 14, 30, 0), Stamp(2009, 1, 5, 14, 30, 10)},
                     "AB12", "KV710-TH", "v1.02", 10, 0},
        AcceptedCase{"name_with_comma.csv", {{11, -12.5}}, {0, Stamp(2024, 3, 5, 13, 22, 7)}, "A", "KV810-TK",
                     "v1.00", 1, 1},
        AcceptedCase{"utf8_bom_iso_dates.csv",
                     {{11, 1, 1.5, 10}, {13, 2, 2.5, 2}, {14, 3, 3.5, 3}},
                     {0, Stamp(2024, 3, 5, 13, 22, 7), Stamp(2024, 3, 5, 13, 22, 17), Stamp(2024, 3, 6, 0, 0, 0)},
                     "AB12", "KV710-TH", "v1.02", 10, 0},
        AcceptedCase{"lf_only.csv", ThreeChannels, ThreeStamps, "AB12", "KV710-TH", "v1.02", 10, 0},
        AcceptedCase{"lone_cr.csv", ThreeChannels, ThreeStamps, "AB12", "KV710-TH", "v1.02", 10, 0},
        // The writer ends every line: a last one without its end is one a crash cut short.
        AcceptedCase{"no_final_line_end.csv",
                     {{11, 23.45, 23.5}, {13, 45.2, 45.3}, {14, 10.68, 10.7}},
                     {0, Stamp(2009, 1, 5, 14, 30, 0), Stamp(2009, 1, 5, 14, 30, 10)},
                     "AB12", "KV710-TH", "v1.02", 10, 0,
                     {QStringLiteral("line 13 is incomplete and was left out")}}));

class FixtureRefusedTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureRefusedTest, IsRefusedAndLeavesTheResultAlone)
{
    File::CsvData data;
    data.set_date = {0, 1, 2};
    data.channels = {{11, 5, 6}};
    EXPECT_FALSE(File::CsvFileRead(Fixture(GetParam()), data));
    EXPECT_EQ(data.set_date, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{{11, 5, 6}}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRefusedTest,
                         ::testing::Values("DATA.CSV", "valid_but_named.txt", "empty.csv", "no_head_row.csv",
                                           "blank_line_after_head.csv",
                                           "head_row_first.csv", "row_wider_than_head.csv",
                                           "unparsable_date.csv", "no_channel_column.csv", "no_sample.csv",
                                           "interval_line_without_comma.csv", "does_not_exist.csv"));

// The refused fixtures other than by name are refused for their content, not their name.
TEST(CsvReaderTest, SameContentUnderACsvNameOpens)
{
    for (const char* name : {"DATA.CSV", "valid_but_named.txt"}) {
        File::CsvData data;
        EXPECT_TRUE(File::CsvDataParse(FilesTest::ReadAll(Fixture(name)), QStringLiteral("x.csv"), data)) << name;
    }
}

QByteArray WithInfo(const QByteArray& infoLine, const QByteArray& rows = "1,2009/01/05 14:30:00,20\r\n")
{
    return "Download data\r\n" + infoLine + "\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n" + rows;
}

struct IntervalCase {
    QByteArray line;
    double interval;
    double unit;
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << c.line.toStdString();
}

class IntervalLineTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalLineTest, NumberAndUnitWord)
{
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse(WithInfo(GetParam().line), QStringLiteral("a.csv"), data));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalValue], StatusValue::number(GetParam().interval));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalUnit], StatusValue::number(GetParam().unit));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, IntervalLineTest,
    ::testing::Values(IntervalCase{"Record interval,5Minute", 5, 1}, IntervalCase{"Record interval,10Second ", 10, 0},
                      IntervalCase{"記録間隔,5分", 5, 1}, IntervalCase{"記録間隔,10秒", 10, 0},
                      IntervalCase{"Record interval,Unsetting", 0, 0},
                      IntervalCase{"Record interval,255Minute,extra", 255, 1},
                      IntervalCase{"Record interval,7", 7, 0}));

struct ContentCase {
    const char* what;
    QByteArray bytes;
    bool accepted;
};

void PrintTo(const ContentCase& c, std::ostream* os)
{
    *os << c.what;
}

class ContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentTest, AcceptsOrRefuses)
{
    File::CsvData data;
    EXPECT_EQ(File::CsvDataParse(GetParam().bytes, QStringLiteral("c.csv"), data), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentTest,
    ::testing::Values(
        ContentCase{"model line without comma", WithInfo("Model name KV710-TH"), false},
        ContentCase{"firmware line without comma", WithInfo("Firmware version"), false},
        ContentCase{"name line without comma", WithInfo("Recognition name"), false},
        ContentCase{"first-date line without comma is ignored", WithInfo("First record date"), true},
        ContentCase{"empty date field", WithInfo("x", "1,,20\r\n"), false},
        ContentCase{"number overflow", WithInfo("x", "1,2009/01/05 14:30:00,1e999\r\n"), false},
        ContentCase{"only a short row, which is left out", WithInfo("x", "1\r\n"), false},
        ContentCase{"no time-stamp column", "x\r\nNumberDate,Temperature [\xC2\xB0""C]\r\n1,3\r\n", false},
        ContentCase{"Japanese head in UTF-8", "x\r\n番号,日時,温度[℃]\r\n1,2009/01/05,1\r\n", true},
        ContentCase{"empty head fields", "x\r\nNumber,Date,,Dew point [\xC2\xB0""F]\r\n1,2009/01/05,,3\r\n", true},
        ContentCase{"only the terminator", "\r\n", false},
        ContentCase{"binary zeros", QByteArray(64, '\0'), false}));

TEST(CsvReaderTest, LastOfSeveralDateColumnsIsUsedAndEveryOneMustParse)
{
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse("x\r\nDate,Number,Date,Temperature [\xC2\xB0""C]\r\n2001/01/01,1,2009/01/05,5\r\n",
                                   QStringLiteral("d.csv"), data));
    EXPECT_EQ(data.set_date, (std::vector<double>{0, Stamp(2009, 1, 5, 0, 0, 0)}));
    EXPECT_FALSE(File::CsvDataParse("x\r\nDate,Number,Date,Temperature [\xC2\xB0""C]\r\nbad,1,2009/01/05,5\r\n",
                                    QStringLiteral("d.csv"), data));
}

TEST(CsvReaderTest, AShortRowIsRefusedInTheMiddleAndLeftOutAtTheEnd)
{
    const QByteArray head = "x\r\nNumber,Date,Temperature [\xC2\xB0""C],Humidity [%RH]\r\n";
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvDataParse(head + "1,2009/01/05,4\r\n2,2009/01/06,5,6\r\n", QStringLiteral("s.csv"), data, {}, &why));
    EXPECT_EQ(why, QStringLiteral("line 3, column 4: missing; the row ends before it"));
    ASSERT_TRUE(File::CsvDataParse(head + "1,2009/01/05,4,5\r\n2\r\n", QStringLiteral("s.csv"), data));
    EXPECT_EQ(data.set_date, (std::vector<double>{0, Stamp(2009, 1, 5, 0, 0, 0)}));
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{{11, 4}, {13, 5}}));
    EXPECT_EQ(data.notices, QStringList{QStringLiteral("line 4 is incomplete and was left out")});
}

struct FileNameCase {
    const char* path;
    const char* name;
};

void PrintTo(const FileNameCase& c, std::ostream* os)
{
    *os << c.path;
}

class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameTest, AfterTheLastSeparator)
{
    EXPECT_EQ(File::FileNameOfPath(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Paths, FileNameTest,
                         ::testing::Values(FileNameCase{"C:\\data\\AB12.csv", "AB12.csv"},
                                           FileNameCase{"/home/u/data/AB12.csv", "AB12.csv"},
                                           FileNameCase{"/home/u/a\\b.csv", "b.csv"},
                                           FileNameCase{"plain.csv", "plain.csv"}));

QByteArray LinesFile(int sampleLines)
{
    QByteArray bytes = "x\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n";
    const QByteArray row = "1,2009/01/05,1\r\n";
    bytes.reserve(bytes.size() + row.size() * sampleLines);
    for (int i = 0; i < sampleLines; ++i)
        bytes += row;
    return bytes;
}

TEST(CsvReaderTest, AtMostTheLineLimit)
{
    File::CsvData data;
    EXPECT_TRUE(File::CsvDataParse(LinesFile(File::MaxLineCount - 2), QStringLiteral("l.csv"), data));
    EXPECT_EQ(data.set_date.size(), static_cast<std::size_t>(File::MaxLineCount - 2) + 1);
    EXPECT_FALSE(File::CsvDataParse(LinesFile(File::MaxLineCount - 1), QStringLiteral("l.csv"), data));
}

// Larger than the pieces in which the reader gives read bytes back, with rows that end in LF
// and in CR by turns, so that the file holds more rows than either kind of line end.
TEST(CsvReaderTest, ALargeFileOnDiskReadsAsItsBytes)
{
    constexpr int Rows = 250000;
    QByteArray bytes = "x\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n";
    for (int i = 1; i <= Rows; ++i) {
        bytes += QByteArray::number(i) + ",2009/01/05 " + QByteArray::number(i % 24) + ":00:00,"
                 + QByteArray::number((i % 10000) / 100.0, 'f', 2) + (i % 2 == 0 ? "\r" : "\n");
    }
    bytes += "250001,2009/01/05";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    File::CsvData fromDisk;
    QString why;
    ASSERT_TRUE(File::CsvFileRead(path, fromDisk, {}, &why)) << why.toStdString();
    File::CsvData inMemory;
    ASSERT_TRUE(File::CsvDataParse(bytes, QStringLiteral("big.csv"), inMemory));
    ASSERT_EQ(fromDisk.set_date.size(), static_cast<std::size_t>(Rows) + 1);
    for (int i = 1; i <= Rows; ++i)
        ASSERT_EQ(fromDisk.channels[0][static_cast<std::size_t>(i)], (i % 10000) / 100.0) << i;
    EXPECT_EQ(fromDisk.channels, inMemory.channels);
    EXPECT_EQ(fromDisk.set_date, inMemory.set_date);
    EXPECT_EQ(fromDisk.hard_stat, inMemory.hard_stat);
    EXPECT_EQ(fromDisk.notices, inMemory.notices);
    EXPECT_FALSE(fromDisk.notices.isEmpty());
}

TEST(CsvReaderTest, YieldsBeforeSplittingAndEveryThousandLines)
{
    int calls = 0;
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse(LinesFile(2500), QStringLiteral("y.csv"), data, [&] { ++calls; }));
    EXPECT_EQ(calls, 3);
}

} // namespace
