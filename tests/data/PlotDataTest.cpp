/*
 * Checks DataGraph::PlotData, which reduces a channel's samples to the points a graph draws for a
 * view. It gives a first point where the line enters, then each pixel-wide bucket's lowest and
 * highest sample in time order, with marked samples flagged. Hand-traced cases fix the rule, and a
 * long even recording bounds the number of points. Randomised data compares the view statistics
 * gathered while plotting with ChannelSummary::ExtremesOf, and the points with PlotByEveryStamp, a
 * direct restatement of the rule that tests every stamp. Stamps are day fractions, so minutes are
 * multiplied by Minute.
 */
#include "GraphDraw.h"

#include "ChannelSummary.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using DataGraph::PlotPoint;
using GraphTest::MakeData;

constexpr double Start = 45356.5; // 2024-03-05 12:00
constexpr double Minute = 1.0 / 1440.0;

// Sets the view's two ends and the days that one pixel column covers, the fields the bucket rule
// uses.
DateView ViewOf(double start, double end, double daysPerPixel)
{
    DateView dates;
    dates.view_start = start;
    dates.view_end = end;
    dates.days_per_pixel = daysPerPixel;
    return dates;
}

struct BucketCase {
    const char* name;
    std::vector<double> minutes; // stamps, minutes after Start
    std::vector<double> values;
    // data_type per sample; PlotByEveryStamp flags a point whose value here is 1 or 2.
    std::vector<int> marks;
    double viewStart; // minutes
    double viewEnd;
    double minutesPerPixel;
    std::vector<PlotPoint> points;
    // Expected first and last sample index inside the view, {0, 0} where no sample lies in it.
    ViewRange inView;
};

// Lets gtest show a case by its name in failure output.
void PrintTo(const BucketCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlotDataTest : public ::testing::TestWithParam<BucketCase> {};

TEST_P(PlotDataTest, PlotsTheBucketExtremesInTheirOrder)
{
    const BucketCase& c = GetParam();
    std::vector<double> stamps;
    // Turns the case's minutes into day stamps after Start.
    for (double m : c.minutes)
        stamps.push_back(Start + m * Minute);
    const DataSet data = MakeData(stamps, c.values, 11, c.marks);
    const DataGraph::PlotResult plot = DataGraph::PlotData(
        data, 0, ViewOf(Start + c.viewStart * Minute, Start + c.viewEnd * Minute, c.minutesPerPixel * Minute));
    // In the first case, sample 1 at minute 0 is already at view_start and closes a bucket alone.
    // That gives the start point and two copies of 1, all flagged by its mark 1. The next bucket
    // runs to minute 1. In it sample 3 is the latest 7 and sample 5 the latest 3, and sample 7 at
    // minute 1.2 ends the walk, so 3 then 5 follow.
    EXPECT_EQ(plot.points, c.points);
    EXPECT_EQ(plot.in_view.first, c.inView.first);
    EXPECT_EQ(plot.in_view.last, c.inView.last);
}

// The first point of a plot is where the line starts. In the first cases samples 2..6
// fall into the pixel column after sample 1 and sample 7 closes it.
INSTANTIATE_TEST_SUITE_P(
    Buckets, PlotDataTest,
    ::testing::Values(
        BucketCase{"LatestOfEqualValuesWinsAndTheMaximumComesFirst",
                   {0, 0.1, 0.2, 0.3, 0.4, 0.5, 1.2}, {5, 7, 7, 3, 3, 5, 5}, {1, 0, 0, 0, 0, 0, 0},
                   0, 1.2, 1.0,
                   {{1, true}, {1, true}, {1, true}, {3, false}, {5, false}}, {1, 7}},
        BucketCase{"TheMinimumComesFirstWhenItIsEarlier",
                   {0, 0.1, 0.2, 0.3, 0.4, 0.5, 1.2}, {5, 3, 3, 7, 7, 5, 5}, {0, 0, 0, 0, 0, 0, 0},
                   0, 1.2, 1.0,
                   {{1, true}, {1, false}, {1, false}, {3, false}, {5, false}}, {1, 7}},
        BucketCase{"AMarkedSampleInsideAColumnIsJoined",
                   {0, 0.1, 0.2, 0.3, 1.2}, {5, 9, 6, 1, 5}, {0, 0, 1, 0, 0},
                   0, 1.2, 1.0,
                   {{1, true}, {1, false}, {1, false}, {2, false}, {4, false}}, {1, 5}},
        BucketCase{"AMarkedExtremeStartsANewLine",
                   {0, 0.1, 0.2, 0.3, 1.2}, {5, 6, 9, 1, 5}, {0, 0, 2, 0, 0},
                   0, 1.2, 1.0,
                   {{1, true}, {1, false}, {1, false}, {3, true}, {4, false}}, {1, 5}},
        BucketCase{"TheLineEntersFromTheSampleBeforeTheView",
                   {0, 10, 20, 30}, {1, 2, 3, 4}, {0, 0, 0, 0},
                   15, 25, 1.0,
                   // sample 2 opens the first bucket, sample 3 the next, sample 4 ends it
                   {{2, true}, {2, false}, {3, false}, {3, false}, {4, false}}, {3, 3}},
        BucketCase{"NothingBeforeTheFirstSample",
                   {10, 20}, {1, 2}, {0, 0},
                   0, 15, 1.0,
                   {{1, true}, {1, false}, {1, false}, {1, false}, {2, false}}, {1, 1}},
        BucketCase{"NoSampleInView",
                   {10, 20}, {1, 2}, {0, 0},
                   12, 18, 1.0,
                   {{1, true}, {1, false}, {2, false}}, {0, 0}},
        BucketCase{"AViewAfterTheLastSample",
                   {10, 20}, {1, 2}, {0, 0},
                   30, 40, 1.0,
                   {}, {0, 0}},
        BucketCase{"AViewBeforeTheFirstSample",
                   {10, 20}, {1, 2}, {0, 0},
                   0, 5, 1.0,
                   {}, {0, 0}}),
    [](const ::testing::TestParamInfo<BucketCase>& info) { return std::string(info.param.name); });

TEST(PlotDataTest, DrawsAtMostTwoPointsPerColumnAndStopsAfterTheView)
{
    const int count = 100000;
    // One sample a second (Minute / 60), all with the same value.
    const DataSet data = MakeData(GraphTest::EvenStamps(Start, count, Minute / 60.0),
                                  std::vector<double>(count, 20.0));
    // 20,000 samples in view over 100 columns.
    const DateView dates = ViewOf(data.set_date[40001], data.set_date[60000], (data.set_date[60000] - data.set_date[40001]) / 100.0);
    const DataGraph::PlotResult plot = DataGraph::PlotData(data, 0, dates);
    // The bound is one opening point plus two per bucket, for 102 buckets.
    EXPECT_LE(plot.points.size(), 2u * 102u + 1u);
    // The line starts at the sample before the view and ends at the first sample after it, while
    // in_view covers only the samples inside.
    EXPECT_EQ(plot.points.front().index, 40000);
    EXPECT_EQ(plot.points.back().index, 60001);
    EXPECT_EQ(plot.in_view.first, 40001);
    EXPECT_EQ(plot.in_view.last, 60000);
}

TEST(PlotDataTest, AnEmptyDataSetPlotsNothing)
{
    DataSet data;
    // Only the kind and the index 0 stamp placeholder, so there are no samples. Channel 3, past
    // the only channel, plots nothing either.
    data.AllDataSet({{11}}, {0.0}, {0}, DataFormFile, {});
    EXPECT_TRUE(DataGraph::PlotData(data, 0, ViewOf(0, 1, 0.01)).points.empty());
    EXPECT_TRUE(DataGraph::PlotData(data, 3, ViewOf(0, 1, 0.01)).points.empty());
}

} // namespace

namespace {

// The statistics gathered while plotting are the range figures of the samples in view, also
// where stamps and values repeat.
TEST(PlotDataTest, StatisticsMatchTheRangeFigures)
{
    // The fixed seed gives the same data and views on each run.
    std::mt19937 random(8);
    std::vector<double> stamps;
    std::vector<double> values;
    double t = Start;
    for (int i = 0; i < 5000; ++i) {
        t += (random() % 3) * Minute / 4; // a quarter of the stamps repeat
        stamps.push_back(t);
        // Values are multiples of 0.25 from 0 to 9.75, so equal values and tied extremes are
        // common.
        values.push_back(static_cast<double>(random() % 40) / 4.0);
    }
    DataSet data = MakeData(stamps, values);
    for (int view = 0; view < 50; ++view) {
        // Views start within the first 1499.5 minutes and are up to 999.5 minutes long, at one
        // minute per pixel.
        const double from = Start + static_cast<double>(random() % 3000) * Minute / 2;
        const double to = from + static_cast<double>(random() % 2000) * Minute / 2;
        const DataGraph::PlotResult plot = DataGraph::PlotData(data, 0, ViewOf(from, to, Minute));
        const RangeFigures::Extremes expected = ChannelSummary::ExtremesOf(data, 0, data.FindViewRange(from, to));
        // ASSERT stops at the first differing view, which is named by its number.
        ASSERT_EQ(plot.view_min_index, expected.min_index) << view;
        ASSERT_EQ(plot.view_max_index, expected.max_index) << view;
        ASSERT_EQ(plot.view_average, expected.average) << view;
    }
}

} // namespace

namespace {

// The bucket rule as written: every stamp tested in turn.
std::vector<PlotPoint> PlotByEveryStamp(const DataSet& data, const DateView& dates)
{
    std::vector<PlotPoint> points;
    // Index 0 of set_date and of the values holds no sample, so samples are 1..n.
    const std::int32_t n = data.sample_count;
    const std::span<const double> t = data.set_date;
    const std::span<const double> v = data.channels[0].values;
    // Nothing is drawn with no samples, or when the view lies wholly after the last stamp or
    // before the first.
    if (n == 0 || t[n] < dates.view_start || t[1] > dates.view_end)
        return points;
    // The check above ensures t[n] reaches view_start, so this search ends within 1..n.
    std::int32_t j = 1;
    while (t[j] < dates.view_start)
        ++j;
    // The line enters from the sample just before the view, or from sample 1 when none precedes
    // it.
    std::int32_t first = j <= 1 ? 1 : j - 1;
    points.push_back({first, true});
    auto plot = [&](std::int32_t k) { points.push_back({k, data.data_type[k] == 1 || data.data_type[k] == 2}); };
    std::int32_t hi = first;
    std::int32_t lo = first;
    double next = dates.view_start;
    for (std::int32_t k = first; k <= n; ++k) {
        // Using >= and <= lets the latest of equal values become the extreme.
        if (v[k] >= v[hi])
            hi = k;
        if (v[k] <= v[lo])
            lo = k;
        // The first sample after view_end, or the last sample, still joins the bucket and ends the
        // walk.
        const bool end = k >= n || t[k] > dates.view_end;
        // The first boundary is view_start, so the first bucket closes with the first sample in
        // view.
        if (end || t[k] >= next) {
            // The earlier extreme is plotted first. When both extremes are one sample, it is
            // plotted twice.
            const std::int32_t a = hi < lo ? hi : lo;
            const std::int32_t b = hi < lo ? lo : hi;
            plot(a);
            plot(b);
            // Resetting hi and lo to b makes the next bucket's extremes compare against the last
            // plotted point.
            first = hi = lo = b;
            if (end)
                break;
            // The next boundary is measured from the stamp that closed this bucket, not from fixed
            // columns.
            next = t[k] + dates.days_per_pixel;
        }
    }
    return points;
}

TEST(PlotDataTest, SearchingForBucketEndsGivesTheBucketsOfTestingEveryStamp)
{
    std::mt19937 random(21);
    std::vector<double> stamps;
    std::vector<double> values;
    std::vector<int> marks;
    double t = Start;
    for (int i = 0; i < 20000; ++i) {
        t += (random() % 4 == 0 ? 0.0 : 1.0) * (random() % 50) * Minute / 10; // runs of equal stamps, gaps
        stamps.push_back(t);
        values.push_back(static_cast<double>(random() % 30));
        // About one sample in 97 gets mark 1 or 2.
        marks.push_back(random() % 97 == 0 ? 1 + static_cast<int>(random() % 2) : 0);
    }
    const DataSet data = MakeData(stamps, values, 11, marks);
    const double span = t - Start;
    for (int view = 0; view < 60; ++view) {
        // Views start between a tenth of the span before the data and just past its end, and are
        // up to the whole span long. Some therefore lie partly or wholly outside the samples.
        const double from = Start - span * 0.1 + span * static_cast<double>(random() % 1000) / 900.0;
        const double to = from + span * static_cast<double>(1 + random() % 1000) / 1000.0;
        // Between 1 and 1500 pixel columns.
        const double perPixel = (to - from) / static_cast<double>(1 + random() % 1500);
        const DateView dates = ViewOf(from, to, perPixel);
        ASSERT_EQ(DataGraph::PlotData(data, 0, dates).points, PlotByEveryStamp(data, dates)) << "view " << view;
    }
}

} // namespace
