#include "GraphDraw.h"

#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

using DataGraph::PlotPoint;
using GraphTest::MakeData;

constexpr double Start = 45356.5; // 2024-03-05 12:00
constexpr double Minute = 1.0 / 1440.0;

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
    std::vector<int> marks;
    double viewStart; // minutes
    double viewEnd;
    double minutesPerPixel;
    std::vector<PlotPoint> points;
    ViewRange inView;
};

void PrintTo(const BucketCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlotDataTest : public ::testing::TestWithParam<BucketCase> {};

TEST_P(PlotDataTest, PlotsTheBucketExtremesInTheirOrder)
{
    const BucketCase& c = GetParam();
    std::vector<double> stamps;
    for (double m : c.minutes)
        stamps.push_back(Start + m * Minute);
    const DataSet data = MakeData(stamps, c.values, 11, c.marks);
    const DataGraph::PlotResult plot = DataGraph::PlotData(
        data, 0, ViewOf(Start + c.viewStart * Minute, Start + c.viewEnd * Minute, c.minutesPerPixel * Minute));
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
    const DataSet data = MakeData(GraphTest::EvenStamps(Start, count, Minute / 60.0),
                                  std::vector<double>(count, 20.0));
    // 20,000 samples in view over 100 columns.
    const DateView dates = ViewOf(data.set_date[40001], data.set_date[60000], (data.set_date[60000] - data.set_date[40001]) / 100.0);
    const DataGraph::PlotResult plot = DataGraph::PlotData(data, 0, dates);
    EXPECT_LE(plot.points.size(), 2u * 102u + 1u);
    EXPECT_EQ(plot.points.front().index, 40000);
    EXPECT_EQ(plot.points.back().index, 60001);
    EXPECT_EQ(plot.in_view.first, 40001);
    EXPECT_EQ(plot.in_view.last, 60000);
}

TEST(PlotDataTest, AnEmptyDataSetPlotsNothing)
{
    DataSet data;
    data.AllDataSet({{11}}, {0.0}, {0}, DataFormFile, {});
    EXPECT_TRUE(DataGraph::PlotData(data, 0, ViewOf(0, 1, 0.01)).points.empty());
    EXPECT_TRUE(DataGraph::PlotData(data, 3, ViewOf(0, 1, 0.01)).points.empty());
}

} // namespace
