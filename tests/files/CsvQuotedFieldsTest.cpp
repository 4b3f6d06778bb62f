#include "File.h"

#include "DataSet.h"
#include "FilesTestSupport.h"
#include "LimitSettings.h"
#include "Settings.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <tuple>

namespace {

// ---- a text field with a comma, a double quote or a line break is quoted -------------------

struct QuotedCase {
    const char* what;
    const char* text;    // the recognition name, model and firmware
    QByteArray written; // as the file holds it
};

void PrintTo(const QuotedCase& c, std::ostream* os)
{
    *os << c.what;
}

const QuotedCase QuotedCases[] = {
    {"Comma", "F,R1", "\"F,R1\""},
    {"DoubleQuote", "A\"B", "\"A\"\"B\""},
    {"LeadingQuote", "\"AB", "\"\"\"AB\""},
    {"CrLf", "A\r\nB", "\"A\r\nB\""},
    {"LoneLf", "A\nB", "\"A\nB\""},
    {"LoneCr", "A\rB", "\"A\rB\""},
    {"EverythingAtOnce", ",\"\r\n,", "\",\"\"\r\n,\""},
    {"NonAsciiWithComma", "K\xC3\xBChl,1", "\"K\xC3\xBChl,1\""},
    {"Plain", "AB12", "AB12"},
    {"TrailingBlank", "AB1 ", "AB1 "},
    {"QuoteLikeButNotSpecial", "A'B;C", "A'B;C"},
};

// Both the C and the German locale: neither may change a byte of the file.
class CsvQuotedFieldTest : public ::testing::TestWithParam<std::tuple<QuotedCase, const char*>> {
protected:
    void SetUp() override
    {
        m_previousNumeric = std::setlocale(LC_NUMERIC, nullptr);
        const QString name = QString::fromUtf8(std::get<1>(GetParam()));
        QLocale::setDefault(QLocale(name.section(u'.', 0, 0)));
        ASSERT_NE(std::setlocale(LC_ALL, std::get<1>(GetParam())), nullptr)
            << std::get<1>(GetParam()) << " is not installed";
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        std::setlocale(LC_NUMERIC, m_previousNumeric.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string m_previousNumeric;
};

TEST_P(CsvQuotedFieldTest, IsWrittenQuotedAndReadBackWhole)
{
    const QuotedCase& c = std::get<0>(GetParam());
    const QString text = QString::fromUtf8(c.text);
    HardStatus status = FilesTest::DownloadStatus(text, text, 10, 0);
    status[StatusSlot::Firmware] = StatusValue::text(text);
    const std::vector<std::vector<double>> channels{{11, 20.5, -1.25}, {13, 45, 46.5}};
    const std::vector<double> stamps{0, DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0),
                                     DateTimeValue::FromParts(2024, 3, 5, 13, 0, 10)};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q.csv"));
    ASSERT_TRUE(File::CsvFileSave(path, channels, stamps, 0, status));
    const QByteArray bytes = FilesTest::ReadAll(path);
    EXPECT_TRUE(bytes.contains("\r\nRecognition name," + c.written + "\r\nFirst record date,")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\nModel name," + c.written + "\r\nFirmware version," + c.written + "\r\n\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n1,2024/03/05 13:00:00,20.5,45\r\n2,2024/03/05 13:00:10,-1.25,46.5\r\n"));

    File::CsvData data;
    QString why;
    ASSERT_TRUE(File::CsvFileRead(path, data, {}, &why)) << why.toStdString();
    EXPECT_EQ(data.hard_stat[StatusSlot::RecognitionName], StatusValue::text(text));
    EXPECT_EQ(data.hard_stat[StatusSlot::Model], StatusValue::text(text));
    EXPECT_EQ(data.hard_stat[StatusSlot::Firmware], StatusValue::text(text));
    EXPECT_EQ(data.hard_stat[StatusSlot::IntervalValue], StatusValue::number(10));
    EXPECT_EQ(data.channels, channels);
    EXPECT_EQ(data.set_date, stamps);
    EXPECT_TRUE(data.notices.isEmpty()) << data.notices.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvQuotedFieldTest,
                         ::testing::Combine(::testing::ValuesIn(QuotedCases), ::testing::Values("C", "de_DE.UTF-8")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what)
                                    + (std::string(std::get<1>(info.param)) == "C" ? "_C" : "_German");
                         });

// ---- quoted fields are read wherever they stand --------------------------------------------

const QByteArray QuotedEverywhere =
    "Download data\r\n"
    "\"Recognition name\",\"F,R1\"\r\n"
    "Model name,\"KV\r\n710-TH\"\r\n"
    "\r\n"
    "\"Number\",\"Date\",\"Remarks\",\"Temperature [\xC2\xB0""C]\"\r\n"
    "1,\"2024/03/05 13:00:00\",\"door open,\r\nthen shut\",\"20.5\"\r\n"
    "2,2024/03/05 13:00:10,\"said \"\"hi\"\"\",-3\r\n"
    "3,2024/03/05 13:00:20,,\"1,5\"\r\n";

TEST(CsvQuotedReadTest, InformationHeadRowAndSampleRowsMayHoldQuotedFields)
{
    File::CsvData data;
    QString why;
    ASSERT_TRUE(File::CsvDataParse(QuotedEverywhere, QStringLiteral("q.csv"), data, {}, &why)) << why.toStdString();
    EXPECT_EQ(data.hard_stat[StatusSlot::RecognitionName], StatusValue::text(QStringLiteral("F,R1")));
    EXPECT_EQ(data.hard_stat[StatusSlot::Model], StatusValue::text(QStringLiteral("KV\r\n710-TH")));
    // "1,5" is read as the design reads any value: its leading number.
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{{11, 20.5, -3, 1}}));
    EXPECT_EQ(data.set_date.size(), 4u);
}

// A refusal names the line where its row starts, counting the line breaks inside quotes.
TEST(CsvQuotedReadTest, LinesAreCountedAcrossQuotedLineBreaks)
{
    File::CsvData data;
    QString why;
    EXPECT_FALSE(File::CsvDataParse(QuotedEverywhere + "4,2024/03/05 13:00:30,x,abc\r\n5,2024/03/05 13:00:40,x,1\r\n",
                                    QStringLiteral("q.csv"), data, {}, &why));
    EXPECT_EQ(why, QStringLiteral("line 11, column 4: \"abc\" is no number"));
}

struct OldFileCase {
    const char* what;
    QByteArray nameLine;
    const char* name;
};

void PrintTo(const OldFileCase& c, std::ostream* os)
{
    *os << c.what;
}

class CsvUnquotedOldFileTest : public ::testing::TestWithParam<OldFileCase> {};

// Files written before fields were quoted open as they always did.
TEST_P(CsvUnquotedOldFileTest, OpensAsBefore)
{
    File::CsvData data;
    ASSERT_TRUE(File::CsvDataParse("Download data\r\n" + GetParam().nameLine +
                                       "\r\nModel name,KV810-TK\r\n\r\nNumber,Date,Temperature [\xC2\xB0""C]\r\n"
                                       "1,2024/03/05 13:00:00,20.5\r\n",
                                   QStringLiteral("o.csv"), data));
    EXPECT_EQ(data.hard_stat[StatusSlot::RecognitionName], StatusValue::text(QString::fromUtf8(GetParam().name)));
    EXPECT_EQ(data.hard_stat[StatusSlot::Model], StatusValue::text(QStringLiteral("KV810-TK")));
    EXPECT_EQ(data.channels, (std::vector<std::vector<double>>{{11, 20.5}}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, CsvUnquotedOldFileTest,
    ::testing::Values(OldFileCase{"CommaCutsTheName", "Recognition name,A,B1", "A"},
                      OldFileCase{"QuoteInsideStandsForItself", "Recognition name,A\"B", "A\"B"},
                      OldFileCase{"QuoteThatNeverClosesStandsForItself", "Recognition name,\"AB", "\"AB"}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- the limits remembered for a name apply again after a reopen ---------------------------

TEST(CsvQuotedNameLimitsTest, LimitsRememberedForANameWithACommaApplyToTheReopenedFile)
{
    QTemporaryDir settings;
    Settings::SetStorageFolder(settings.path());
    DataSet saved;
    saved.AllDataSet({{11, 4.5, 5.5}}, {0, 45000.0, 45000.5}, {0, 1, 0}, DataFormDownload,
                     FilesTest::DownloadStatus(QStringLiteral("F,R1"), QStringLiteral("KV810-TK"), 1, 1));
    LimitSettings::Remember(saved, {ChannelLimits{2.0, 8.0}});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("F,R1.csv"));
    ASSERT_TRUE(File::CsvFileSave(path, saved.ChannelArrays(), saved.Taken()->set_date, saved.data_form_type, saved.hard_stat));
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    DataSet reopened;
    reopened.AllDataSet(file.channels, file.set_date, file.data_type, file.data_form_type, file.hard_stat);
    EXPECT_EQ(LimitSettings::Initial(reopened), (std::vector<ChannelLimits>{ChannelLimits{2.0, 8.0}}));
    Settings::SetStorageFolder({});
}

} // namespace
