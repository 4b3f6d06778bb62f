#include "PrintText.h"

#include "PrintTestData.h"

#include <gtest/gtest.h>

namespace {

struct CaptionCase {
    const char* name;
    int kind;
    const char* caption;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, NamesTheDataAsTheWindowTitleDoes)
{
    const DataSet data = PrintTest::MinuteData(3, 1, GetParam().kind);
    EXPECT_EQ(PrintText::DataFormCaption(data), QString::fromUtf8(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CaptionTest,
    ::testing::Values(
        CaptionCase{"Download", DataFormDownload,
                    "Download data - Recognition name:AB12 First record date:2024/03/05 00:00:00"},
        CaptionCase{"Realtime", DataFormRealtime,
                    "Realtime data - Recognition name:AB12 First record date:2024/03/05 00:00:00"},
        CaptionCase{"File", DataFormFile, "File data - \"oven.csv\""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the window's information panel shows, grouped as there.
TEST(PrintTextTest, DataInfoHoldsWhatTheInformationPanelShows)
{
    DataSet data = PrintTest::MinuteData(3, 1);
    const QString items = QStringLiteral(
        "Title\r\n\r\nRecognition name AB12\r\n\r\nFirst record date 2024/03/05 00:00:00\r\n"
        "Final record date 2024/03/05 00:02:00\r\nRecord interval 1Minute\r\nRecord point 3Point\r\n\r\n"
        "Model name KV710-TH\r\nFirmware version v1.02");
    EXPECT_EQ(PrintText::DataInfo(data, QStringLiteral("Title")).toStdString(), items.toStdString());

    data.notices = QStringList{QStringLiteral("line 7 was left out")};
    EXPECT_EQ(PrintText::DataInfo(data, QStringLiteral("Title")).toStdString(),
              (items + QStringLiteral("\r\n\r\nNote line 7 was left out")).toStdString());
}

TEST(PrintTextTest, RangeInfoGivesHighLowAndAverageOfTheRangeOnly)
{
    // Values 20 + (i % 50) * 0.25: within samples 45..52 the highest is sample 49 (32.25),
    // the lowest sample 50 (20.00).
    const DataSet data = PrintTest::MinuteData(60, 2);
    const QString text = PrintText::RangeInfo(QStringLiteral("Info"), data, 45, 52);
    const QString expected = QStringLiteral(
        "Info\r\n\r\nTemperature [°C]\r\n"
        "   High 32.25 - 2024/03/05 00:48:00 \r\n"
        "   Low 20.00 - 2024/03/05 00:49:00 \r\n"
        "   Average %1\r\n\r\nHumidity [%RH]\r\n"
        "   High 42.25 - 2024/03/05 00:48:00 \r\n"
        "   Low 30.00 - 2024/03/05 00:49:00 \r\n"
        "   Average %2");
    // (45..49 -> 31.25..32.25, 50..52 -> 20.00..20.50)
    const double average = (31.25 + 31.5 + 31.75 + 32 + 32.25 + 20 + 20.25 + 20.5) / 8;
    EXPECT_EQ(text, expected.arg(QString::number(average, 'f', 2), QString::number(average + 10, 'f', 2)));
}

TEST(PrintTextTest, RangeInfoOutsideTheDataIsTheInformationAlone)
{
    const DataSet data = PrintTest::MinuteData(10, 1);
    EXPECT_EQ(PrintText::RangeInfo(QStringLiteral("Info"), data, 5, 11), QStringLiteral("Info"));
    EXPECT_EQ(PrintText::RangeInfo(QStringLiteral("Info"), data, 6, 5), QStringLiteral("Info"));
}

TEST(PrintTextTest, DialogTexts)
{
    const DataSet data = PrintTest::MinuteData(20, 1);
    EXPECT_EQ(PrintText::RangeItemText(data, 12), QStringLiteral("12 - 2024/03/05 00:11:00"));
    EXPECT_EQ(PrintText::PageEstimateText(3), QStringLiteral("Some 3 Page"));
    EXPECT_EQ(PrintText::ProgressText(40), QStringLiteral("Be printing  40%"));
    EXPECT_EQ(PrintText::InfoLines(QStringLiteral("a\r\nb\nc")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

} // namespace
