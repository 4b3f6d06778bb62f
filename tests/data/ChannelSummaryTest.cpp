/*
 * Checks ChannelSummary and RangeFigures against figures worked by hand. It covers the extremes,
 * the average and the excursions beyond a channel's limits over fourteen one-minute samples, the
 * same over a sample range, the rounding that makes a sample count as it is shown, the mean
 * kinetic temperature for each channel kind, and the record interval. Each data set is built
 * through DataSet::AllDataSet. Element 0 of every values array holds the channel kind and element
 * 0 of the stamps a placeholder 0, so samples are numbered from 1.
 */
#include "ChannelSummary.h"

#include "DateTimeValue.h"
#include "NumberFormat.h"

#include "ExcursionExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using RangeFigures::Excursion;
using RangeFigures::Figures;

// Stamps count days, so a minute is 1/1440 of a day and At(n) is n minutes after Start.
constexpr double Minute = 1.0 / 1440.0;
const double Start = DateTimeValue::FromParts(2024, 3, 5, 10, 0, 0);

// IntervalComesFromTheStatusOrTheStamps reads this status as 60 seconds, which is what each
// excursion sample below is worth.
HardStatus MinuteInterval()
{
    HardStatus status{};
    status[StatusSlot::IntervalValue] = StatusValue::number(1);
    status[StatusSlot::IntervalUnit] = StatusValue::number(1); // minutes
    return status;
}

double At(int minute)
{
    return Start + minute * Minute;
}

enum class Break { None, Gap, Mark };

// Fourteen samples a minute apart with limits 2 .. 8: a run above at the very start
// (1-2), a sample touching the limit (3) and one that shows as the limit (4), one sample
// above (6), a run below (8-10) that a break may split before 10, the low limit touched
// (12) and a run above at the very end (13-14).
DataSet LimitFixture(Break split, int kind = 11)
{
    // Element 0 is the channel kind, not a sample, so fifteen entries hold fourteen samples and
    // the average sums only samples 1 to 14.
    const std::vector<double> values{static_cast<double>(kind), 9.0, 8.5, 8.0, 8.004, 5.0, 8.01, 5.0,
                                     1.0, 1.5, 1.0, 3.0, 2.0, 9.5, 9.0};
    std::vector<double> stamps{0.0};
    for (int j = 1; j <= 14; ++j)
        stamps.push_back(At(j - 1 + (split == Break::Gap && j >= 10 ? 5 : 0)));
    std::vector<int> marks(15, MarkContinue);
    marks[1] = MarkRecordStart;
    // With Break::Mark the stamps stay a minute apart and only the pause-end mark on sample 10
    // splits the run below.
    if (split == Break::Mark)
        marks[10] = MarkPauseEnd;
    DataSet data;
    data.AllDataSet({values}, stamps, marks, DataFormDownload, MinuteInterval());
    return data;
}

struct ExcursionCase {
    const char* name;
    Break split;
    Excursion above;
    Excursion below;
};

class ExcursionTable : public ::testing::TestWithParam<ExcursionCase> {};

TEST_P(ExcursionTable, FiguresMatchTheHandCount)
{
    const ExcursionCase& c = GetParam();
    const DataSet data = LimitFixture(c.split);
    const Figures f = ChannelSummary::ComputeAll(data, {ChannelLimits{2.0, 8.0}}).front();

    EXPECT_EQ(f.samples, 14);
    EXPECT_EQ(f.min_index, 8); // 1.0 again at 10: the first occurrence counts
    EXPECT_EQ(f.max_index, 13);
    EXPECT_EQ(f.min, 1.0);
    EXPECT_EQ(f.max, 9.5);
    EXPECT_NEAR(f.min_time, data.set_date[8], 1e-9);
    EXPECT_NEAR(f.max_time, data.set_date[13], 1e-9);
    // 9 + 8.5 + 8 + 8.004 + 5 + 8.01 + 5 + 1 + 1.5 + 1 + 3 + 2 + 9.5 + 9 = 78.514 over samples 1
    // to 14.
    EXPECT_NEAR(f.average, 78.514 / 14.0, 1e-9);
    // By their numbers the expected excursions read as events, samples, seconds in all, longest
    // seconds and first stamp: above is 1-2, 6 and 13-14, three events of five samples at 60 s
    // each, 300 s in all and 120 s at most.
    ExpectExcursion(f.above, c.above, "above");
    ExpectExcursion(f.below, c.below, "below");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ExcursionTable,
    ::testing::Values(
        // Above: 1-2, 6, 13-14. Below: 8-10 in one run, or 8-9 and 10 after a break.
        ExcursionCase{"NoBreak", Break::None, {3, 5, 300.0, 120.0, At(0)}, {1, 3, 180.0, 180.0, At(7)}},
        ExcursionCase{"GapInTheStamps", Break::Gap, {3, 5, 300.0, 120.0, At(0)}, {2, 3, 180.0, 120.0, At(7)}},
        ExcursionCase{"PauseMark", Break::Mark, {3, 5, 300.0, 120.0, At(0)}, {2, 3, 180.0, 120.0, At(7)}}),
    [](const ::testing::TestParamInfo<ExcursionCase>& info) { return std::string(info.param.name); });

TEST(ChannelSummaryTest, OnlyTheSetLimitHasExcursions)
{
    const DataSet data = LimitFixture(Break::None);
    // An empty limits list still gives one Figures per channel, with extremes but no excursion on
    // either side.
    const Figures none = ChannelSummary::ComputeAll(data, {}).front();
    EXPECT_FALSE(none.above.has_value());
    EXPECT_FALSE(none.below.has_value());
    EXPECT_EQ(none.max_index, 13);

    // Only a high limit of 9: 9.5 at sample 13 is above it, while 9.0 at samples 1 and 14 only
    // touches it, so there is one event of one sample at At(12).
    const Figures upper = ChannelSummary::ComputeAll(data, {ChannelLimits{std::nullopt, 9.0}}).front();
    EXPECT_FALSE(upper.below.has_value());
    ExpectExcursion(upper.above, {1, 1, 60.0, 60.0, At(12)}, "above 9");

    // Nothing beyond: no event and no first moment.
    const Figures wide = ChannelSummary::ComputeAll(data, {ChannelLimits{-10.0, 10.0}}).front();
    // A limit that is set but never crossed gives an excursion of zeros rather than none; only the
    // first moment stays empty.
    ExpectExcursion(wide.above, {0, 0, 0.0, 0.0, std::nullopt}, "above 10");
    ExpectExcursion(wide.below, {0, 0, 0.0, 0.0, std::nullopt}, "below -10");
}

TEST(ChannelSummaryTest, ARangeCountsOnlyItsSamples)
{
    const DataSet data = LimitFixture(Break::None);
    // ViewRange{5, 9} takes samples 5 to 9 inclusive: 8.01 at sample 6 is the only one above, and
    // 1.0, 1.5 at samples 8-9 make a run below that ends with the range.
    const Figures f = ChannelSummary::Compute(data, 0, ViewRange{5, 9}, ChannelLimits{2.0, 8.0});
    EXPECT_EQ(f.samples, 5);
    EXPECT_EQ(f.max_index, 6);
    EXPECT_EQ(f.min_index, 8);
    ExpectExcursion(f.above, {1, 1, 60.0, 60.0, At(5)}, "above");
    ExpectExcursion(f.below, {1, 2, 120.0, 120.0, At(7)}, "below");

    // A default ViewRange holds no sample, so there is nothing to average and no mean kinetic
    // temperature.
    const Figures empty = ChannelSummary::Compute(data, 0, ViewRange{}, ChannelLimits{2.0, 8.0});
    EXPECT_EQ(empty.samples, 0);
    EXPECT_FALSE(empty.mkt.has_value());
}

TEST(ChannelSummaryTest, ValuesCompareAsShown)
{
    // 1.005 is stored just below itself and still shows as 1.01.
    for (const double v : {1.005, 8.004, 8.005, -2.345, 23.45, 0.125})
        EXPECT_EQ(QString::number(RangeFigures::Shown(v), 'f', 2), NumberFormat::Pattern(v, u"0.00")) << v;
}

TEST(ChannelSummaryTest, SamplesNearALimitCountAsTheyShow)
{
    // Values a hair either side of the roundings to 8.00/8.01 and 1.99/2.00, ulps included.
    std::vector<double> values{11.0};
    // Each edge sits halfway between two-decimal roundings; 601 values a millionth apart and the
    // 20 nearest doubles either way hit both sides of each rounding.
    for (const double edge : {8.005, 1.995, -2.005}) {
        for (int k = -300; k <= 300; ++k)
            values.push_back(edge + k * 1e-6);
        for (const double towards : {-100.0, 100.0}) {
            double x = edge;
            for (int k = 0; k < 20; ++k) {
                x = std::nextafter(x, towards);
                values.push_back(x);
            }
        }
    }
    std::vector<double> stamps{0.0};
    for (std::size_t j = 1; j < values.size(); ++j)
        stamps.push_back(At(static_cast<int>(j)));
    DataSet data;
    // The single mark is padded by the loader, so no break splits any run here.
    data.AllDataSet({values}, stamps, {0}, DataFormDownload, MinuteInterval());

    for (const ChannelLimits limits : {ChannelLimits{2.0, 8.0}, ChannelLimits{-2.0, 8.004}, ChannelLimits{1.995, 7.9999}}) {
        std::int32_t above = 0;
        std::int32_t below = 0;
        for (std::size_t j = 1; j < values.size(); ++j) {
            // Expected counts compare shown values on both sides, so a limit of 7.9999 acts as
            // 8.00 and 8.004 as 8.00.
            above += RangeFigures::Shown(values[j]) > RangeFigures::Shown(*limits.high) ? 1 : 0;
            below += RangeFigures::Shown(values[j]) < RangeFigures::Shown(*limits.low) ? 1 : 0;
        }
        const Figures f = ChannelSummary::ComputeAll(data, {limits}).front();
        EXPECT_EQ(f.above->samples, above) << *limits.high;
        EXPECT_EQ(f.below->samples, below) << *limits.low;
    }
}

struct MktCase {
    const char* name;
    int kind;
    std::vector<double> values;
    double expected; // worked by hand, in the channel's unit
};

class MeanKineticTemperatureTable : public ::testing::TestWithParam<MktCase> {};

TEST_P(MeanKineticTemperatureTable, MatchesTheWorkedExample)
{
    const MktCase& c = GetParam();
    const std::optional<double> mkt = RangeFigures::MeanKineticTemperature(
        c.values.data(), static_cast<std::int32_t>(c.values.size()), c.kind);
    ASSERT_TRUE(mkt.has_value());
    // 0.005 is half a hundredth, the precision of the worked values.
    EXPECT_NEAR(*mkt, c.expected, 0.005);
}

// Two halves at 20 and 30 °C: dH/R = 83144 / 8.3144598 = 9999.93 K, and
// 9999.93 / -ln((exp(-9999.93/293.15) + exp(-9999.93/303.15)) / 2) = 299.41 K = 26.26 °C,
// above the 25.00 average as the warmer half weighs more.
INSTANTIATE_TEST_SUITE_P(
    Examples, MeanKineticTemperatureTable,
    ::testing::Values(MktCase{"ConstantCelsius", 11, {5.0, 5.0, 5.0, 5.0}, 5.0},
                      MktCase{"ConstantFahrenheit", 12, {46.4, 46.4}, 46.4},
                      MktCase{"TwoValuesCelsius", 11, {20.0, 30.0}, 26.26},
                      MktCase{"TwoValuesFahrenheit", 12, {68.0, 86.0}, 79.27},
                      MktCase{"ManySamplesSameHalves", 11, {20, 30, 20, 30, 30, 20}, 26.26}),
    [](const ::testing::TestParamInfo<MktCase>& info) { return std::string(info.param.name); });

TEST(ChannelSummaryTest, OnlyTemperatureChannelsHaveAMeanKineticTemperature)
{
    const std::vector<double> values{20.0, 30.0};
    // Kinds 13, 14 and 15 carry humidity and dew point titles in the list; only 11 and 12 give a
    // result.
    for (const int kind : {13, 14, 15})
        EXPECT_FALSE(RangeFigures::MeanKineticTemperature(values.data(), 2, kind).has_value()) << kind;
    // A lower activation energy weighs the warm half less.
    const std::optional<double> low = RangeFigures::MeanKineticTemperature(values.data(), 2, 11, 40.0);
    ASSERT_TRUE(low.has_value());
    EXPECT_GT(*low, 25.0);
    EXPECT_LT(*low, 26.26);
    // With no activation energy the function answers with no value.
    EXPECT_FALSE(RangeFigures::MeanKineticTemperature(values.data(), 2, 11, 0.0).has_value());
}

// A hostile file may hold values whose hundredths overflow a 64-bit count.
TEST(ChannelSummaryTest, ValuesFarBeyondAnySensorHaveTheirMeanKineticTemperature)
{
    // A constant series has itself as its mean kinetic temperature however large the values, and
    // 1e104 must come back exactly.
    const std::vector<double> values{1e104, 1e104};
    const std::optional<double> mkt = RangeFigures::MeanKineticTemperature(values.data(), 2, 11);
    ASSERT_TRUE(mkt.has_value());
    EXPECT_DOUBLE_EQ(*mkt, 1e104);
}

TEST(ChannelSummaryTest, FahrenheitFileHasFigures)
{
    // Kind 12 reads the same values as Fahrenheit; the limits are compared in the channel's own
    // unit, so the excursions stay those of the default fixture.
    DataSet data = LimitFixture(Break::None, 12);
    const Figures f = ChannelSummary::ComputeAll(data, {ChannelLimits{2.0, 8.0}}).front();
    EXPECT_EQ(f.kind, 12);
    ASSERT_TRUE(f.mkt.has_value());
    EXPECT_GT(*f.mkt, f.average); // the same samples read as °F: a cold series
    EXPECT_LT(*f.mkt, f.max);
    ExpectExcursion(f.above, {3, 5, 300.0, 120.0, At(0)}, "above");
}

TEST(ChannelSummaryTest, IntervalComesFromTheStatusOrTheStamps)
{
    DataSet data = LimitFixture(Break::None);
    EXPECT_EQ(ChannelSummary::RecordIntervalSeconds(data), 60.0);
    // With the interval value cleared, the stamps a minute apart still give 60 s.
    data.hard_stat[StatusSlot::IntervalValue] = StatusValue{};
    EXPECT_EQ(ChannelSummary::RecordIntervalSeconds(data), 60.0);
    data.hard_stat[StatusSlot::IntervalValue] = StatusValue::number(10);
    data.hard_stat[StatusSlot::IntervalUnit] = StatusValue::number(0);
    // Unit 0 counts seconds, so a value of 10 gives 10 s.
    EXPECT_EQ(ChannelSummary::RecordIntervalSeconds(data), 10.0);
}

} // namespace
