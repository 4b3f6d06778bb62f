#include "DateView.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DateTimeValue::FromParts;

TEST(DateGridStepTableTest, HoldsTheStepsAtTheirIndexesAndEmptySlotsBetween)
{
    const DateGridStepTable& table = DataGraph::DateGridSteps();
    struct Slot {
        int index;
        DateGridStep step;
    };
    const Slot expected[] = {
        {0, {DateGridUnit::Second, 1}},   {4, {DateGridUnit::Second, 30}},  {5, {}},
        {10, {DateGridUnit::Minute, 1}},  {14, {DateGridUnit::Minute, 30}}, {19, {}},
        {20, {DateGridUnit::Hour, 1}},    {23, {DateGridUnit::Hour, 12}},   {24, {}},
        {30, {DateGridUnit::Day, 1}},     {32, {DateGridUnit::Day, 7}},     {33, {}},
        {40, {DateGridUnit::Month, 1}},   {42, {DateGridUnit::Month, 6}},   {49, {}},
        {50, {DateGridUnit::Year, 1}},    {58, {DateGridUnit::Year, 500}},  {59, {}},
        {60, {DateGridUnit::Year, 1000}},
        {63, {DateGridUnit::Year, 10000}},
    };
    for (const Slot& slot : expected) {
        EXPECT_EQ(table[static_cast<std::size_t>(slot.index)], slot.step) << "index " << slot.index;
    }
    EXPECT_DOUBLE_EQ((DateGridStep{DateGridUnit::Month, 3}.Days()), 90.0);
    EXPECT_DOUBLE_EQ((DateGridStep{DateGridUnit::Minute, 5}.Days()), 5.0 / 1440.0);
}

TEST(DateGridStepTableTest, TheChosenStepIsTheFirstLongerThanTheThreshold)
{
    struct Case {
        double threshold;
        DateGridStep step;
    };
    const Case cases[] = {
        {0.0, {DateGridUnit::Second, 1}},
        {1.0 / 86400.0, {DateGridUnit::Second, 2}}, // strictly longer
        {31.0 / 86400.0, {DateGridUnit::Minute, 1}},
        {2.5 / 24.0, {DateGridUnit::Hour, 3}},
        {1.5, {DateGridUnit::Day, 3}},
        {8.0, {DateGridUnit::Month, 1}},
        {200.0, {DateGridUnit::Year, 1}},
        {1e9, {DateGridUnit::Year, 10000}}, // none is longer: the last step
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataGraph::ChooseDateGridStep(c.threshold), c.step) << "threshold " << c.threshold;
}

struct GridCase {
    const char* name;
    DateGridStep step;
    DateTimeValue::Parts from;
    std::vector<DateTimeValue::Parts> positions; // the next positions in order
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextDateGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(NextDateGridTest, GivesTheNextPositionsInOrder)
{
    const GridCase& c = GetParam();
    double t = DateTimeValue::FromParts(c.from);
    for (const DateTimeValue::Parts& expected : c.positions) {
        t = DataGraph::NextDateGrid(t, c.step);
        EXPECT_EQ(DateTimeValue::ToParts(t), expected)
            << DateTimeValue::Format(t, u"yyyy/mm/dd hh:nn:ss").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, NextDateGridTest,
    ::testing::Values(
        GridCase{"SevenDaysSkipThe29thOfA31DayMonth", {DateGridUnit::Day, 7}, {2024, 1, 1, 0, 0, 0},
                 {{2024, 1, 8}, {2024, 1, 15}, {2024, 1, 22}, {2024, 2, 1}, {2024, 2, 8}}},
        GridCase{"SevenDaysInFebruaryOf28Days", {DateGridUnit::Day, 7}, {2023, 2, 1, 0, 0, 0},
                 {{2023, 2, 8}, {2023, 2, 15}, {2023, 3, 1}}},
        GridCase{"SevenDaysFromWithinAWeek", {DateGridUnit::Day, 7}, {2024, 1, 3, 17, 5, 0}, {{2024, 1, 8}}},
        GridCase{"OneDaySkipsTheLastDayOfEachMonth", {DateGridUnit::Day, 1}, {2024, 1, 29, 6, 0, 0},
                 {{2024, 1, 30}, {2024, 2, 1}, {2024, 2, 2}}},
        GridCase{"OneDayInFebruaryOf28Days", {DateGridUnit::Day, 1}, {2023, 2, 26, 0, 0, 0},
                 {{2023, 2, 27}, {2023, 3, 1}}},
        GridCase{"ThreeHoursFrom1322", {DateGridUnit::Hour, 3}, {2024, 3, 5, 13, 22, 0},
                 {{2024, 3, 5, 15}, {2024, 3, 5, 18}, {2024, 3, 5, 21}, {2024, 3, 6, 0}}},
        GridCase{"FiveSeconds", {DateGridUnit::Second, 5}, {2024, 3, 5, 10, 0, 7},
                 {{2024, 3, 5, 10, 0, 10}, {2024, 3, 5, 10, 0, 15}}},
        GridCase{"ThirtySecondsCarryIntoTheMinute", {DateGridUnit::Second, 30}, {2024, 3, 5, 10, 59, 45},
                 {{2024, 3, 5, 11, 0, 0}}},
        GridCase{"ThirtyMinutesCarryIntoTheNextDay", {DateGridUnit::Minute, 30}, {2024, 12, 31, 23, 45, 10},
                 {{2025, 1, 1, 0, 0, 0}}},
        GridCase{"ThreeMonthsAreQuarters", {DateGridUnit::Month, 3}, {2024, 5, 17, 8, 0, 0},
                 {{2024, 7, 1}, {2024, 10, 1}, {2025, 1, 1}}},
        GridCase{"TenYearsEndIn1", {DateGridUnit::Year, 10}, {2024, 6, 1, 0, 0, 0}, {{2031, 1, 1}, {2041, 1, 1}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(NextDateGridTest, ADateBeyondTheCalendarEndsTheGrid)
{
    EXPECT_EQ(DataGraph::NextDateGrid(FromParts(2024, 1, 1), {DateGridUnit::Year, 10000}),
              DataFormSupport::DateHighest);
    EXPECT_EQ(DataGraph::NextDateGrid(FromParts(2024, 1, 1), {}), DataFormSupport::DateHighest);
}

TEST(NextDateGridTest, AlwaysMovesForwardWhenTheStampRoundsUpToAPosition)
{
    // 11:59:59.6 shows as 12:00:00; the next position must still lie after it.
    const double t = FromParts(2024, 3, 5, 11, 59, 59) + 0.6 / 86400.0;
    EXPECT_GT(DataGraph::NextDateGrid(t, {DateGridUnit::Second, 1}), t);
    EXPECT_GT(DataGraph::NextDateGrid(t, {DateGridUnit::Hour, 12}), t);
}

TEST(DateViewTest, ALoadedDataSetIsShownWhole)
{
    const double start = FromParts(2024, 3, 5, 13, 22, 0);
    DateView view;
    DataGraph::DateViewInit(view, GraphTest::MakeData({start, start + 1.0}, {1.0, 2.0}));
    EXPECT_EQ(view.first_date, start);
    EXPECT_EQ(view.last_date, start + 1.0);
    EXPECT_EQ(view.view_start, start);
    EXPECT_EQ(view.view_end, start + 1.0);
    EXPECT_EQ(view.lower_limit, 0.0);
    EXPECT_EQ(view.upper_limit, 73051.0);
    EXPECT_DOUBLE_EQ(DataGraph::DateToGraphX(view, start), -0.5);
}

TEST(DateViewTest, ASingleSampleIsShownAtTheLeftOfAViewTo2100)
{
    const double start = FromParts(2024, 3, 5, 13, 22, 0);
    DateView view;
    DataGraph::DateViewInit(view, GraphTest::MakeData({start}, {1.0}));
    EXPECT_EQ(view.view_start, start);
    EXPECT_EQ(view.view_end, 73051.0);
}

} // namespace
