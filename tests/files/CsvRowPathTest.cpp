#include "CsvRowPath.h"
#include "CsvText.h"

#include "FilesTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Equal as bits: -0 is not 0, and a NaN equals the same NaN.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Both ways through the rows give the same result, refusal, values, stamps, notices and status.
void ExpectSameBothWays(const QByteArray& bytes, const std::string& what)
{
    File::CsvData quick;
    File::CsvData general;
    QString quickWhy;
    QString generalWhy;
    const bool quickRead = File::CsvDataParse(bytes, QStringLiteral("rows.csv"), quick, File::RowPath::QuickFirst,
                                              &quickWhy);
    const bool generalRead = File::CsvDataParse(bytes, QStringLiteral("rows.csv"), general,
                                                File::RowPath::GeneralOnly, &generalWhy);
    ASSERT_EQ(quickRead, generalRead) << what << "\n" << quickWhy.toStdString() << generalWhy.toStdString();
    EXPECT_EQ(quickWhy, generalWhy) << what;
    EXPECT_TRUE(SameBits(quick.set_date, general.set_date)) << what;
    ASSERT_EQ(quick.channels.size(), general.channels.size()) << what;
    for (std::size_t c = 0; c < quick.channels.size(); ++c)
        EXPECT_TRUE(SameBits(quick.channels[c], general.channels[c])) << what << " channel " << c;
    EXPECT_EQ(quick.notices, general.notices) << what;
    EXPECT_EQ(quick.hard_stat, general.hard_stat) << what;
}

constexpr const char* Head = "Download data\n"
                             "Recognition name,AB1 \n"
                             "Record interval,10Second \n"
                             "Model name,KV710-TH\n"
                             "\n"
                             "Number,Date,Temperature [°C],Humidity [%RH],Dew point [°C]\n";
// A row on the day of the rows below it, so that their stamps can take the quick way.
constexpr const char* DayBefore = "1,2023/12/31 23:59:50,1,2,3\n";

struct RowsCase {
    const char* name;
    const char* rows; // each ends with "\n", which the test turns into each line end
};

void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvRowPathTest : public ::testing::TestWithParam<RowsCase> {};

// Each case stands in the middle of the rows, as the last row, and as a last row cut before its
// line end, with each of the line ends the reader takes.
TEST_P(CsvRowPathTest, QuickAndGeneralReadTheSame)
{
    const RowsCase& c = GetParam();
    for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
        for (const std::string after : {"3,2023/12/31 23:59:59,7,8,9\n", "", "-"}) {
            std::string text = std::string(Head) + DayBefore + c.rows + (after == "-" ? "" : after);
            if (after == "-")
                text.pop_back();
            std::string file;
            for (const char ch : text)
                file += ch == '\n' ? lineEnd : std::string(1, ch);
            ExpectSameBothWays(QByteArray::fromStdString(file), file);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    TrickyRows, CsvRowPathTest,
    ::testing::Values(
        RowsCase{"ordinary", "2,2023/12/31 23:59:55,-1.5,20.25,0.01\n"},
        RowsCase{"signs", "2,2023/12/31 23:59:55,+1.5,-0,-.5\n"},
        RowsCase{"exponents", "2,2023/12/31 23:59:55,1e3,2.5E-03,-4e+2\n"},
        RowsCase{"exponent without digits", "2,2023/12/31 23:59:55,2e,3e-x,1.\n"},
        RowsCase{"out of range", "2,2023/12/31 23:59:55,1e309,2,3\n"},
        RowsCase{"tiny", "2,2023/12/31 23:59:55,1e-400,2,3\n"},
        RowsCase{"long mantissa", "2,2023/12/31 23:59:55,1234567890123456789,0.1234567890123456,3\n"},
        RowsCase{"fifteen digits", "2,2023/12/31 23:59:55,123456789012345,0.12345678901234,9999999.99999999\n"},
        RowsCase{"blanks around numbers", "2,2023/12/31 23:59:55, 1.5,2.5 ,\t3\n"},
        RowsCase{"blanks inside numbers", "2,2023/12/31 23:59:55,1 2,- 3,4 . 5\n"},
        RowsCase{"empty field", "2,2023/12/31 23:59:55,,2,3\n"},
        RowsCase{"no number", "2,2023/12/31 23:59:55,abc,2,3\n"},
        RowsCase{"number then text", "2,2023/12/31 23:59:55,12abc,2;3,4|5\n"},
        RowsCase{"missing field", "2,2023/12/31 23:59:55,1,2\n"},
        RowsCase{"extra field", "2,2023/12/31 23:59:55,1,2,3,4\n"},
        RowsCase{"trailing comma", "2,2023/12/31 23:59:55,1,2,3,\n"},
        RowsCase{"empty stamp", "2,,1,2,3\n"},
        RowsCase{"quoted number", "2,2023/12/31 23:59:55,\"1.5\",2,3\n"},
        RowsCase{"quoted stamp", "2,\"2023/12/31 23:59:55\",1,2,3\n"},
        RowsCase{"quote inside", "2,2023/12/31 23:59:55,1\"5,2,3\n"},
        RowsCase{"quoted line break", "2,2023/12/31 23:59:55,\"1\n5\",2,3\n"},
        RowsCase{"blank line", "\n2,2023/12/31 23:59:55,1,2,3\n"},
        RowsCase{"blank around stamp", "2, 2023/12/31 23:59:55 ,1,2,3\n"},
        RowsCase{"tab in stamp", "2,2023/12/31\t23:59:55,1,2,3\n"},
        RowsCase{"two blanks in stamp", "2,2023/12/31  23:59:55,1,2,3\n"},
        RowsCase{"T in stamp", "2,2023/12/31T23:59:55,1,2,3\n"},
        RowsCase{"one-digit hour", "2,2023/12/31 9:05:07,1,2,3\n"},
        RowsCase{"one-digit minute and second", "2,2023/12/31 09:5:7,1,2,3\n"},
        RowsCase{"three-digit hour", "2,2023/12/31 123:00:00,1,2,3\n"},
        RowsCase{"hour 24", "2,2023/12/31 24:00:00,1,2,3\n"},
        RowsCase{"minute 60", "2,2023/12/31 23:60:00,1,2,3\n"},
        RowsCase{"second 60", "2,2023/12/31 23:59:60,1,2,3\n"},
        RowsCase{"no seconds", "2,2023/12/31 23:59,1,2,3\n"},
        RowsCase{"date alone", "2,2023/12/31,1,2,3\n"},
        RowsCase{"date and blank", "2,2023/12/31 ,1,2,3\n"},
        RowsCase{"12-hour PM", "2,2023/12/31 11:59:55 PM,1,2,3\n"},
        RowsCase{"12-hour AM at midnight", "2,2023/12/31 12:00:00 am,1,2,3\n"},
        RowsCase{"12-hour hour 13", "2,2023/12/31 13:00:00 PM,1,2,3\n"},
        RowsCase{"12-hour without blank", "2,2023/12/31 11:59:55PM,1,2,3\n"},
        RowsCase{"month first", "2,12/31/2023 11:59:55 PM,1,2,3\n"},
        RowsCase{"dashes", "2,2023-12-31 23:59:55,1,2,3\n"},
        RowsCase{"mixed separators", "2,2023/12-31 23:59:55,1,2,3\n"},
        RowsCase{"letters in time", "2,2023/12/31 2x:59:55,1,2,3\n"},
        RowsCase{"dots in time", "2,2023/12/31 23.59.55,1,2,3\n"},
        RowsCase{"year end", "2,2024/01/01 00:00:00,1,2,3\n3,2024/01/01 00:00:05,4,5,6\n"},
        RowsCase{"leap day", "2,2024/02/28 23:59:59,1,2,3\n3,2024/02/29 00:00:00,4,5,6\n4,2024/02/29 23:59:59,7,8,9\n"},
        RowsCase{"no leap day", "2,2023/02/28 23:59:59,1,2,3\n3,2023/02/29 00:00:00,4,5,6\n"},
        RowsCase{"month end", "2,2023/04/30 23:59:59,1,2,3\n3,2023/04/31 00:00:00,4,5,6\n"},
        RowsCase{"back in time", "2,2023/12/31 23:59:40,1,2,3\n3,2023/12/31 23:59:41,4,5,6\n"},
        RowsCase{"year zero", "2,0000/01/01 00:00:00,1,2,3\n3,0000/01/01 00:00:01,4,5,6\n"},
        RowsCase{"far future", "2,9999/12/31 23:59:59,1,2,3\n3,9999/12/31 23:59:59,4,5,6\n"}));

// The head row decides which columns the rows give: stamps in two columns (the last one is
// kept), an ignored column between channels, fewer channels.
TEST(CsvRowPathHeadTest, OtherColumnsReadTheSame)
{
    const char* const files[] = {
        "x\nRecord interval,10Second \nNumber,Date,Temperature [°C],Date\n"
        "1,2023/12/31 23:59:50,1,2024/01/01 00:00:00\n2,2023/12/31 23:59:55,2,2024/01/01 00:00:05\n",
        "x\nNumber,Date,Temperature [°C],Remarks,Humidity [%RH]\n"
        "1,2023/12/31 23:59:50,1,ok,2\n2,2023/12/31 23:59:55,2,\"a,b\",3\n3,2023/12/31 23:59:59,3,,4\n",
        "x\nNumber,Date,Humidity [%RH]\n1,2023/12/31 23:59:50,1\n2,2023/12/31 23:59:55,2\n",
        // A quoted comma that would make up for the missing last field.
        "x\nNumber,Date,Temperature [°C],Remarks,Humidity [%RH]\n"
        "1,2023/12/31 23:59:50,1,ok,2\n2,2023/12/31 23:59:55,2,\"a,5\"\n3,2023/12/31 23:59:59,3,,4\n",
    };
    for (const char* file : files)
        ExpectSameBothWays(QByteArray(file), file);
}

// Every fixture and every kept fuzzer input reads the same both ways.
TEST(CsvRowPathFilesTest, FixturesAndFuzzInputsReadTheSame)
{
    int count = 0;
    for (const char* folder : {KELVARIN_FILES_FIXTURES, KELVARIN_FUZZ_CORPUS}) {
        QDirIterator files(QString::fromUtf8(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            ExpectSameBothWays(FilesTest::ReadAll(path), path.toStdString());
            ++count;
        }
    }
    EXPECT_GT(count, 20);
}

// The quick stamp is taken for the forms the program writes, and is the value the general
// reading gives; for anything else it is left to the general reading.
TEST(DateTimeReaderOnSameDayTest, GivesReadsValueOrNothing)
{
    struct Case {
        const char* text;
        bool quick;
    };
    const Case cases[] = {
        {"2023/12/31 23:59:59", true},  {"2023/12/31 0:00:00", true},  {"2023/12/31 00:00:00", true},
        {"2023/12/31T09:30:15", true},  {"2023/12/31 9:30:15", true},  {"2023/12/31 24:00:00", false},
        {"2023/12/31 23:60:00", false}, {"2023/12/31 23:59:60", false}, {"2023/12/31 23:59", false},
        {"2023/12/31", false},          {"2023/12/31 ", false},         {" 2023/12/31 23:59:59", false},
        {"2023/12/31 23:59:59 ", false}, {"2023/12/31 11:59:59 PM", false}, {"2023/12/31  23:59:59", false},
        {"2023/12/31\t23:59:59", false}, {"2023/12/31 123:59:59", false}, {"2023/12/31 1:2:3", false},
        {"2023/12/30 23:59:59", false}, {"2023-12-31 23:59:59", false}, {"2023/12/31 2x:59:59", false},
        {"2023/12/31 23.59.59", false}, {"2023/12/31x23:59:59", false}, {"2023/12/31 23:59:5x", false},
    };
    for (const Case& c : cases) {
        CsvText::DateTimeReader reader;
        ASSERT_TRUE(reader.Read("2023/12/31 12:00:00"));
        const std::optional<double> quick = reader.ReadOnSameDay(c.text);
        EXPECT_EQ(quick.has_value(), c.quick) << c.text;
        const std::optional<double> general = reader.Read(c.text);
        if (quick) {
            ASSERT_TRUE(general) << c.text;
            EXPECT_EQ(std::memcmp(&*quick, &*general, sizeof(double)), 0) << c.text;
        }
    }
    CsvText::DateTimeReader fresh;
    EXPECT_FALSE(fresh.ReadOnSameDay("2023/12/31 23:59:59"));
}

} // namespace
