/*
 * Checks RangeFigures against hand counts. ExtremesOf gives the count, first minimum, first
 * maximum and average of samples first..last. Compute also gives the extremes' values and times,
 * an MKT when there are samples, and an excursion for each side that has a limit. Arrays turns
 * each RangeCase into 1-based arrays, with a pause end or a five-minute gap where the case asks. A
 * final test checks that ExtremesSum fed bucket by bucket matches ExtremesOf over the whole range.
 */
#include "RangeFigures.h"

#include "DataSet.h"
#include "DateTimeValue.h"

#include "ExcursionExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using RangeFigures::Excursion;
using RangeFigures::Extremes;
using RangeFigures::Figures;

constexpr double Minute = 1.0 / 1440.0;
constexpr int Celsius = 11;
const double Start = DateTimeValue::FromParts(2024, 3, 5, 10, 0, 0);

// Sample j's stamp, a minute after its predecessor.
double At(int j)
{
    // Sample 1 is at Start.
    return Start + (j - 1) * Minute;
}

struct RangeCase {
    const char* name;
    std::vector<double> samples; // samples 1..n
    std::int32_t first;
    std::int32_t last;
    ChannelLimits limits;
    std::int32_t count; // samples in the range
    std::int32_t minIndex;
    std::int32_t maxIndex;
    double average;
    Excursion above; // checked with a high limit
    Excursion below; // checked with a low limit
    std::int32_t pauseAt = 0;   // a pause ends before this sample
    std::int32_t gapBefore = 0; // five minutes pass before this sample
};

// Plain arrays as a recording holds them: element 0 is the channel kind / no sample.
struct Arrays {
    std::vector<double> values;
    std::vector<double> stamps;
    std::vector<int> marks;

    explicit Arrays(const RangeCase& c)
    {
        // Index 0 holds the kind, a zero stamp and MarkContinue, so the samples sit at 1..n.
        values.push_back(Celsius);
        stamps.push_back(0.0);
        marks.push_back(MarkContinue);
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            const auto j = static_cast<std::int32_t>(i) + 1;
            values.push_back(c.samples[i]);
            // A gap shifts the chosen sample and every later one by five minutes.
            stamps.push_back(At(j) + (c.gapBefore != 0 && j >= c.gapBefore ? 5 * Minute : 0.0));
            // Sample 1 starts the record, and the sample at pauseAt ends a pause.
            marks.push_back(j == 1 ? MarkRecordStart : j == c.pauseAt ? MarkPauseEnd : MarkContinue);
        }
    }

    RangeFigures::Channel Channel() const { return {Celsius, values, stamps, marks}; }
};

class RangeFiguresTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeFiguresTable, FiguresMatchTheHandCount)
{
    const RangeCase& c = GetParam();
    const Arrays arrays(c);

    const Extremes extremes = RangeFigures::ExtremesOf(arrays.values, c.first, c.last);
    EXPECT_EQ(extremes.samples, c.count);
    EXPECT_EQ(extremes.min_index, c.minIndex);
    EXPECT_EQ(extremes.max_index, c.maxIndex);
    EXPECT_DOUBLE_EQ(extremes.average, c.average);

    // interval_s is 60, the spacing of At, which matches the 60.0 per sample in the expected
    // excursions.
    const Figures f = RangeFigures::Compute(arrays.Channel(), c.first, c.last, c.limits, {.interval_s = 60.0});
    EXPECT_EQ(f.kind, Celsius);
    EXPECT_EQ(f.samples, c.count);
    EXPECT_EQ(f.min_index, c.minIndex);
    EXPECT_EQ(f.max_index, c.maxIndex);
    EXPECT_DOUBLE_EQ(f.average, c.average);
    // An MKT is expected exactly when the range holds samples.
    EXPECT_EQ(f.mkt.has_value(), c.count > 0);
    EXPECT_EQ(f.limits, c.limits);
    if (c.count > 0) {
        EXPECT_EQ(f.min, arrays.values[static_cast<std::size_t>(c.minIndex)]);
        EXPECT_EQ(f.max, arrays.values[static_cast<std::size_t>(c.maxIndex)]);
        EXPECT_EQ(f.min_time, arrays.stamps[static_cast<std::size_t>(c.minIndex)]);
        EXPECT_EQ(f.max_time, arrays.stamps[static_cast<std::size_t>(c.maxIndex)]);
    }
    // An excursion is present only for a side that has a limit.
    EXPECT_EQ(f.above.has_value(), c.limits.high.has_value());
    EXPECT_EQ(f.below.has_value(), c.limits.low.has_value());
    if (c.limits.high)
        ExpectExcursion(f.above, c.above, "above");
    if (c.limits.low)
        ExpectExcursion(f.below, c.below, "below");
}

const ChannelLimits TwoToEight{2.0, 8.0};
// All-zero figures with no start time, expected for a side that has a limit but nothing beyond it.
const Excursion NoExcursion{0, 0, 0.0, 0.0, std::nullopt};

// A range with first above last, starting at index 0, or ending past n yields no samples. In
// TiesTakeTheFirst, 1 is at 3 and 5 and 7 is at 2 and 4, and 24 / 6 = 4.0. In the run cases, 3, 5,
// 300.0 and 120.0 match three runs, five samples, five 60 s intervals and a longest run of two;
// the five-minute gap adds nothing. In BeyondALimitAsShown, 8.005 shows as 8.01 and 1.994 as 1.99,
// so only samples 2 and 4 count.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeFiguresTable,
    ::testing::Values(
        RangeCase{"EmptyRange", {5, 6, 7}, 3, 2, TwoToEight, 0, 0, 0, 0.0, NoExcursion, NoExcursion},
        RangeCase{"BeforeTheFirstSample", {5, 6, 7}, 0, 2, TwoToEight, 0, 0, 0, 0.0, NoExcursion, NoExcursion},
        RangeCase{"PastTheLastSample", {5, 6, 7}, 2, 4, TwoToEight, 0, 0, 0, 0.0, NoExcursion, NoExcursion},
        RangeCase{"OneSample", {5, 9, 1}, 2, 2, TwoToEight, 1, 2, 2, 9.0, {1, 1, 60.0, 60.0, At(2)}, NoExcursion},
        RangeCase{"TiesTakeTheFirst", {4, 7, 1, 7, 1, 4}, 1, 6, {}, 6, 3, 2, 4.0, {}, {}},
        // The 9s and the 0 outside the range count for nothing.
        RangeCase{"RangeInTheMiddle", {9, 1, 5, 3, 7, 0, 9}, 3, 5, ChannelLimits{4.0, 6.0}, 3, 4, 5, 5.0,
                  {1, 1, 60.0, 60.0, At(5)}, {1, 1, 60.0, 60.0, At(4)}},
        // Runs above 8: 1-2, 4, 5-6.
        RangeCase{"BeyondALimitAPauseEndsARun", {9, 9, 5, 9, 9, 9}, 1, 6, ChannelLimits{std::nullopt, 8.0}, 6, 3, 1,
                  50.0 / 6, {3, 5, 300.0, 120.0, At(1)}, {}, 5},
        // Runs below 2: 1-2, 4, 5-6.
        RangeCase{"BeyondALimitAGapEndsARun", {1, 1, 5, 1, 1, 1}, 1, 6, ChannelLimits{2.0, std::nullopt}, 6, 1, 3,
                  10.0 / 6, {}, {3, 5, 300.0, 120.0, At(1)}, 0, 5},
        // Values count as they show: 8.004 shows as the limit, 1.995 as 2.00.
        RangeCase{"BeyondALimitAsShown", {8.004, 8.005, 1.995, 1.994}, 1, 4, TwoToEight, 4, 4, 2, 19.998 / 4,
                  {1, 1, 60.0, 60.0, At(2)}, {1, 1, 60.0, 60.0, At(4)}}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// A graph's walk hands its samples over bucket by bucket; the figures are those of the range.
TEST(RangeFiguresTest, SamplesAddedInPiecesGiveTheFiguresOfTheRange)
{
    // Index 0 holds the kind. In 2..8, 0.1 is at 2 and 4 and 7.0 at 3 and 5, so the first minimum
    // is 2 and the first maximum 3.
    const std::vector<double> values{Celsius, 3.0, 0.1, 7.0, 0.1, 7.0, 2.5, 0.7, 1.3};
    const Extremes whole = RangeFigures::ExtremesOf(values, 2, 8);

    // Sample 2 seeds the sum and is added again in the first piece, yet the expected count is 7,
    // that of samples 2..8.
    RangeFigures::ExtremesSum pieces(values[2], 2);
    for (const auto& [from, to] : {std::pair{2, 3}, std::pair{4, 4}, std::pair{5, 8}}) {
        for (std::int32_t j = from; j <= to; ++j)
            pieces.Add(values[static_cast<std::size_t>(j)], j);
    }
    const Extremes added = pieces.Result();
    EXPECT_EQ(added.samples, 7);
    EXPECT_EQ(added.min_index, 2);
    EXPECT_EQ(added.max_index, 3);
    EXPECT_EQ(added.min_index, whole.min_index);
    EXPECT_EQ(added.max_index, whole.max_index);
    EXPECT_EQ(added.average, whole.average); // the same sum in the same order, to the last bit
    // A default-constructed sum has no samples.
    EXPECT_EQ(RangeFigures::ExtremesSum().Result().samples, 0);
}

} // namespace
