/*
 * Tests the date axis of the graph: the fixed table of grid steps, the choice of a step for a time
 * span, the labels drawn at grid positions, NextDateGrid's walk from one position to the next, and
 * DateViewInit's first view of a loaded DataSet. Times are day-valued doubles built with
 * DateTimeValue::FromParts, so a step's Days() can be compared with spans directly.
 * ChooseDateGridStep asks a callback whether a step's labels fit; the tests pass lambdas that
 * always accept, accept only an empty list, or never accept.
 */
#include "DateView.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DateTimeValue::FromParts;

TEST(DateGridStepTableTest, HoldsTheStepsAtTheirIndexesAndEmptySlotsBetween)
{
    // Each unit's slots start at a multiple of ten: seconds at 0, minutes at 10, hours at 20, days
    // at 30, months at 40 and years at 50, with years of 1000 at 60; slots left over hold a
    // default DateGridStep.
    const DateGridStepTable& table = DataGraph::DateGridSteps();
    struct Slot {
        int index;
        DateGridStep step;
    };
    const Slot expected[] = {
        {0, {DateGridUnit::Second, 1}},   {4, {DateGridUnit::Second, 15}},  {5, {DateGridUnit::Second, 30}},
        {6, {}},
        {10, {DateGridUnit::Minute, 1}},  {14, {DateGridUnit::Minute, 15}}, {15, {DateGridUnit::Minute, 30}},
        {19, {}},
        {20, {DateGridUnit::Hour, 1}},    {21, {DateGridUnit::Hour, 2}},    {24, {DateGridUnit::Hour, 12}},
        {25, {}},
        {30, {DateGridUnit::Day, 1}},     {31, {DateGridUnit::Day, 2}},     {32, {DateGridUnit::Day, 3}},
        {33, {DateGridUnit::Day, 7}},     {34, {DateGridUnit::Day, 14}},    {35, {}},
        {40, {DateGridUnit::Month, 1}},   {41, {DateGridUnit::Month, 2}},   {43, {DateGridUnit::Month, 6}},
        {49, {}},
        {50, {DateGridUnit::Year, 1}},    {58, {DateGridUnit::Year, 500}},  {59, {}},
        {60, {DateGridUnit::Year, 1000}},
        {63, {DateGridUnit::Year, 10000}},
    };
    for (const Slot& slot : expected) {
        EXPECT_EQ(table[static_cast<std::size_t>(slot.index)], slot.step) << "index " << slot.index;
    }
    // Days() counts a month as 30 days, so three months give 90, and a minute as 1/1440 of a day.
    EXPECT_DOUBLE_EQ((DateGridStep{DateGridUnit::Month, 3}.Days()), 90.0);
    EXPECT_DOUBLE_EQ((DateGridStep{DateGridUnit::Minute, 5}.Days()), 5.0 / 1440.0);
}

TEST(DateGridStepTableTest, NoStepIsMoreThanTwoAndAHalfTimesTheOneBefore)
{
    // Then, when one step gives more than ten labels, the next gives more than four.
    double before = 0.0;
    for (const DateGridStep& step : DataGraph::DateGridSteps()) {
        // Default slots have unit None and are skipped, so each ratio is taken between
        // neighbouring real steps.
        if (step.unit == DateGridUnit::None)
            continue;
        if (before > 0.0) {
            EXPECT_LE(step.Days() / before, 2.5) << step.multiplier << " of unit " << static_cast<int>(step.unit);
        }
        before = step.Days();
    }
}

TEST(DateGridStepTableTest, TheChosenStepIsTheShortestWithAtMostTenLabelsThatFit)
{
    // Accepts every label list, so only the ten-label rule picks the step.
    const auto all = [](const std::vector<DateLabel>&) { return true; };
    struct Case {
        const char* name;
        double from;
        double to;
        DateGridStep step;
    };
    // Ten seconds need the one-second step; 58 days skip steps of 1, 2 and 3 days (about 58, 29
    // and 19 labels) for 7 days, and a year skips one month (12 labels) for two.
    const Case cases[] = {
        // 1, 2 and 5 minutes would give 60, 30 and 12 labels.
        {"OneHour", FromParts(2024, 3, 5, 10, 0, 0), FromParts(2024, 3, 5, 11, 0, 0), {DateGridUnit::Minute, 10}},
        {"TenSeconds", FromParts(2024, 3, 5, 10, 0, 0), FromParts(2024, 3, 5, 10, 0, 10), {DateGridUnit::Second, 1}},
        {"FiftyEightDays", FromParts(2026, 10, 4), FromParts(2026, 12, 1), {DateGridUnit::Day, 7}},
        {"OneYear", FromParts(2025, 6, 1), FromParts(2026, 6, 1), {DateGridUnit::Month, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataGraph::ChooseDateGridStep(c.from, c.to, all), c.step) << c.name;

    // Where labels must stay out, the first step that puts none in view; where they never
    // fit, the last step.
    const auto noLabel = [](const std::vector<DateLabel>& labels) { return labels.empty(); };
    // From 10:00 to 11:30 every step up to one hour puts a position in view (11:00 for one hour),
    // while the two-hour step's next position, 12:00, lies past the view.
    EXPECT_EQ(DataGraph::ChooseDateGridStep(FromParts(2024, 3, 5, 10), FromParts(2024, 3, 5, 11, 30), noLabel),
              (DateGridStep{DateGridUnit::Hour, 2}));
    const auto never = [](const std::vector<DateLabel>&) { return false; };
    // A callback that never accepts falls through to the last step in the table, years of 10000.
    EXPECT_EQ(DataGraph::ChooseDateGridStep(FromParts(2024, 3, 5), FromParts(2024, 3, 6), never),
              (DateGridStep{DateGridUnit::Year, 10000}));
}

TEST(DateLabelTest, TheDateShowsOnTheFirstLabelAndWhereTheDayChanges)
{
    const std::vector<double> positions = {FromParts(2024, 3, 5, 18, 0, 0), FromParts(2024, 3, 5, 21, 0, 0),
                                           FromParts(2024, 3, 6, 0, 0, 0), FromParts(2024, 3, 6, 3, 0, 0)};
    // Four 3-hour positions across midnight: only the first and the one at 00:00 carry a date on
    // the second line.
    const std::vector<DateLabel> labels = DataGraph::DateLabels(positions, {DateGridUnit::Hour, 3});
    ASSERT_EQ(labels.size(), 4u);
    const char* first[] = {"18:00", "21:00", "00:00", "03:00"};
    const char* second[] = {"2024/03/05", "", "2024/03/06", ""};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].t, positions[i]);
        EXPECT_EQ(labels[i].first_line.toStdString(), first[i]);
        EXPECT_EQ(labels[i].second_line.toStdString(), second[i]);
    }

    // Seconds show in their steps; days and months carry the year where it changes.
    EXPECT_EQ(DataGraph::DateLabels({FromParts(2024, 3, 5, 10, 0, 15)}, {DateGridUnit::Second, 15})[0].first_line,
              QStringLiteral("10:00:15"));
    // Weekly positions show month/day on the first line; the year goes on the second only for the
    // first label and where it changes from 2025 to 2026.
    const std::vector<DateLabel> days = DataGraph::DateLabels(
        {FromParts(2025, 12, 22), FromParts(2025, 12, 29), FromParts(2026, 1, 5)}, {DateGridUnit::Day, 7});
    EXPECT_EQ(days[1].first_line, QStringLiteral("12/29"));
    EXPECT_EQ(days[0].second_line, QStringLiteral("2025"));
    EXPECT_TRUE(days[1].second_line.isEmpty());
    EXPECT_EQ(days[2].second_line, QStringLiteral("2026"));
    // A year step shows the year on the first line and leaves the second empty.
    const std::vector<DateLabel> years = DataGraph::DateLabels({FromParts(2030, 1, 1)}, {DateGridUnit::Year, 10});
    EXPECT_EQ(years[0].first_line, QStringLiteral("2030"));
    EXPECT_TRUE(years[0].second_line.isEmpty());
}

// from is where the walk starts and need not lie on the grid; positions lists what successive
// NextDateGrid calls must return.
struct GridCase {
    const char* name;
    DateGridStep step;
    DateTimeValue::Parts from;
    std::vector<DateTimeValue::Parts> positions; // the next positions in order
};

// Lets gtest name a failing case by its name rather than print its bytes.
void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextDateGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(NextDateGridTest, GivesTheNextPositionsInOrder)
{
    const GridCase& c = GetParam();
    // Each call starts from the previous result, so one wrong position shifts all later ones.
    double t = DateTimeValue::FromParts(c.from);
    for (const DateTimeValue::Parts& expected : c.positions) {
        t = DataGraph::NextDateGrid(t, c.step);
        // The stamp is printed as text so a failing step is readable.
        EXPECT_EQ(DateTimeValue::ToParts(t), expected)
            << DateTimeValue::Format(t, u"yyyy/mm/dd hh:nn:ss").toStdString();
    }
}

// Seven-day positions are Mondays (1 January 2024 is one) and fourteen-day ones every other
// Monday; steps of one and two days run on across month ends rather than restarting on the 1st (25
// and 27 February, then 1 March); hour, minute and second steps land on multiples within their
// larger unit and carry into it; three months give quarter starts and ten years give years ending
// in 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, NextDateGridTest,
    ::testing::Values(
        GridCase{"SevenDaysAreMondaysAcrossTheMonthEnd", {DateGridUnit::Day, 7}, {2024, 1, 1, 0, 0, 0},
                 {{2024, 1, 8}, {2024, 1, 15}, {2024, 1, 22}, {2024, 1, 29}, {2024, 2, 5}}},
        GridCase{"SevenDaysInFebruaryOf28Days", {DateGridUnit::Day, 7}, {2023, 2, 15, 0, 0, 0},
                 {{2023, 2, 20}, {2023, 2, 27}, {2023, 3, 6}}},
        GridCase{"SevenDaysFromWithinAWeek", {DateGridUnit::Day, 7}, {2024, 1, 3, 17, 5, 0}, {{2024, 1, 8}}},
        GridCase{"FourteenDaysEveryOtherMonday", {DateGridUnit::Day, 14}, {2026, 10, 20, 0, 0, 0},
                 {{2026, 11, 2}, {2026, 11, 16}, {2026, 11, 30}}},
        GridCase{"OneDayKeepsTheLastDayOfEachMonth", {DateGridUnit::Day, 1}, {2024, 1, 29, 6, 0, 0},
                 {{2024, 1, 30}, {2024, 1, 31}, {2024, 2, 1}}},
        GridCase{"TwoDaysRunOnAcrossTheMonthEnd", {DateGridUnit::Day, 2}, {2023, 2, 25, 0, 0, 0},
                 {{2023, 2, 27}, {2023, 3, 1}, {2023, 3, 3}}},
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
    // A step that would leave the calendar, and the default step of unit None, both give
    // DateHighest.
    EXPECT_EQ(DataGraph::NextDateGrid(FromParts(2024, 1, 1), {DateGridUnit::Year, 10000}),
              DataFormSupport::DateHighest);
    EXPECT_EQ(DataGraph::NextDateGrid(FromParts(2024, 1, 1), {}), DataFormSupport::DateHighest);
}

TEST(NextDateGridTest, AlwaysMovesForwardWhenTheStampRoundsUpToAPosition)
{
    // 11:59:59.6 shows as 12:00:00; the next position must still lie after it.
    const double t = FromParts(2024, 3, 5, 11, 59, 59) + 0.6 / 86400.0;
    // Both the one-second step, at the scale of the rounding, and a much larger step must return a
    // time after t.
    EXPECT_GT(DataGraph::NextDateGrid(t, {DateGridUnit::Second, 1}), t);
    EXPECT_GT(DataGraph::NextDateGrid(t, {DateGridUnit::Hour, 12}), t);
}

TEST(DateViewTest, ALoadedDataSetIsShownWhole)
{
    const double start = FromParts(2024, 3, 5, 13, 22, 0);
    DateView view;
    // Two stamps a day apart: the view covers exactly the recording, and the limits are 0 and
    // 73051.
    DataGraph::DateViewInit(view, GraphTest::MakeData({start, start + 1.0}, {1.0, 2.0}));
    EXPECT_EQ(view.first_date, start);
    EXPECT_EQ(view.last_date, start + 1.0);
    EXPECT_EQ(view.view_start, start);
    EXPECT_EQ(view.view_end, start + 1.0);
    EXPECT_EQ(view.lower_limit, 0.0);
    EXPECT_EQ(view.upper_limit, 73051.0);
    // The view start maps to -0.5, half of the one-day view left of its centre.
    EXPECT_DOUBLE_EQ(DataGraph::DateToGraphX(view, start), -0.5);
}

TEST(DateViewTest, ASingleSampleIsShownAtTheLeftOfAViewTo2100)
{
    const double start = FromParts(2024, 3, 5, 13, 22, 0);
    DateView view;
    // One sample gives no span, so the view runs from that sample to the upper limit.
    DataGraph::DateViewInit(view, GraphTest::MakeData({start}, {1.0}));
    EXPECT_EQ(view.view_start, start);
    EXPECT_EQ(view.view_end, 73051.0);
}

} // namespace
