/*
 * Tests the navigation functions: time zoom and scroll on a `DateView`, value zoom and scroll on a
 * `ChannelView`, full range, the `RunOperation` dispatcher with its busy flags, drag-box zooming,
 * the nearest-sample read-out and the overlays drawn over a graph picture. Most tests build a view
 * by hand with `ViewOf` or `RangeOf`, call one function and compare the changed fields with worked
 * numbers. Tests that need real data build a `DataSet`, call `DataGraph::DateViewInit` first and
 * draw with `GraphDraw` before drawing overlays. The time limits seen throughout are 0 and 73051
 * days, and kind 13 is held between 0 and 100.
 */
#include "GraphNavigation.h"

#include "GraphTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace GraphTest;
using namespace GraphNavigation;

constexpr double Start = 45356.5; // 2024-03-05 12:00
// Date-times are counted in days, so one minute is a day divided by 1440.
constexpr double Minute = 1.0 / 1440.0;

// Drag and pixel coordinates put x relative to `center`, so the centre is set to the midpoint as
// `DateViewInit` leaves it.
DateView ViewOf(double start, double end)
{
    DateView dates;
    dates.view_start = start;
    dates.view_end = end;
    dates.center = (start + end) / 2.0;
    return dates;
}

TEST(TimeZoomTest, ZoomInStopsAtExactlyOneMinute)
{
    // Zoom in divides the span by 1.05, which would make 1.03 minutes about 0.98, so it is held at
    // one minute around the old middle, Start + 0.515 minutes.
    DateView dates = ViewOf(Start, Start + 1.03 * Minute);
    EXPECT_TRUE(DateZoomIn(dates));
    // Exact up to the rounding of date-times near 45000 days.
    EXPECT_NEAR(dates.view_end - dates.view_start, Minute, 1e-11);
    EXPECT_DOUBLE_EQ((dates.view_start + dates.view_end) / 2, Start + 0.515 * Minute);
    const DateView before = dates;
    EXPECT_TRUE(DateZoomIn(dates)); // still redrawn
    EXPECT_EQ(dates.view_start, before.view_start);
    EXPECT_EQ(dates.view_end, before.view_end);
}

TEST(TimeZoomTest, ZoomInDividesTheSpanAroundItsMiddle)
{
    // 2.1 / 1.05 gives 2.0 days around the middle Start + 1.05, so the view starts at Start +
    // 0.05.
    DateView dates = ViewOf(Start, Start + 2.1);
    DateZoomIn(dates);
    EXPECT_DOUBLE_EQ(dates.view_end - dates.view_start, 2.0);
    EXPECT_DOUBLE_EQ(dates.view_start, Start + 0.05);
}

// One zoom-out case: the view before, then the view expected after.
struct WidenCase {
    const char* name;
    double start;
    double end;
    double newStart;
    double newEnd;
};

// Googletest prints a parameter with this overload, so failures show the case name rather than raw
// bytes.
void PrintTo(const WidenCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimeZoomOutTest : public ::testing::TestWithParam<WidenCase> {};

TEST_P(TimeZoomOutTest, WidensWithinTheLimits)
{
    DateView dates = ViewOf(GetParam().start, GetParam().end);
    EXPECT_TRUE(DateZoomOut(dates));
    EXPECT_DOUBLE_EQ(dates.view_start, GetParam().newStart);
    EXPECT_DOUBLE_EQ(dates.view_end, GetParam().newEnd);
}

// Zoom out widens the span by 1.05 around the middle: 100 days become 997.5..1102.5. A side that
// passes a limit is moved back onto it and the whole span shifts inward: 72947.5..73052.5 becomes
// 72946..73051. A span wider than both limits is cut to 0..73051, and a view already at both
// limits still reports true.
INSTANTIATE_TEST_SUITE_P(
    Views, TimeZoomOutTest,
    ::testing::Values(WidenCase{"AroundTheMiddle", 1000.0, 1100.0, 997.5, 1102.5},
                      WidenCase{"AgainstTheUpperLimit", 72950.0, 73050.0, 72946.0, 73051.0},
                      WidenCase{"AgainstTheLowerLimit", 1.0, 101.0, 0.0, 105.0},
                      WidenCase{"OverBothLimits", 1000.0, 71000.0, 0.0, 73051.0},
                      WidenCase{"AlreadyEverything", 0.0, 73051.0, 0.0, 73051.0}),
    [](const ::testing::TestParamInfo<WidenCase>& info) { return std::string(info.param.name); });

TEST(TimeScrollTest, ScrollingEarlierStopsExactlyAtTheLowerLimitKeepingTheSpan)
{
    // A scroll moves by 5% of the span, here 5 days, but from 2.0 it can move only 2 days, so it
    // stops at 0 and keeps the span of 100.
    DateView dates = ViewOf(2.0, 102.0);
    EXPECT_TRUE(ScrollEarlier(dates));
    EXPECT_EQ(dates.view_start, 0.0);
    EXPECT_EQ(dates.view_end, 100.0);
    EXPECT_FALSE(ScrollEarlier(dates)); // at the limit: nothing moves, nothing is redrawn
    EXPECT_EQ(dates.view_start, 0.0);

    DateView middle = ViewOf(1000.0, 1100.0);
    EXPECT_TRUE(ScrollEarlier(middle));
    EXPECT_DOUBLE_EQ(middle.view_start, 995.0);
    EXPECT_DOUBLE_EQ(middle.view_end, 1095.0);
}

TEST(TimeScrollTest, ScrollingLaterStopsExactlyAtTheUpperLimitKeepingTheSpan)
{
    // The 5-day step passes 73051 by 4, so only 1 day is moved and the span stays 100.
    DateView dates = ViewOf(72950.0, 73050.0);
    EXPECT_TRUE(ScrollLater(dates));
    EXPECT_EQ(dates.view_end, 73051.0);
    EXPECT_EQ(dates.view_start, 72951.0);
    EXPECT_FALSE(ScrollLater(dates));

    DateView middle = ViewOf(1000.0, 1100.0);
    EXPECT_TRUE(ScrollLater(middle));
    EXPECT_DOUBLE_EQ(middle.view_start, 1005.0);
}

ChannelView RangeOf(int kind, double bottom, double top)
{
    ChannelView view;
    view.kind = kind;
    view.bottom_value = bottom;
    view.top_value = top;
    return view;
}

TEST(ValueStepTest, HumidityZoomOutNearTheTopWidensOnlyDownwards)
{
    // Zoom out makes the span 9.9 × 1.05; the top cannot pass 100, so all of the widening goes
    // below it. After enough steps the range is 0..100.
    ChannelView view = RangeOf(13, 90.0, 99.9);
    EXPECT_TRUE(ValueZoomOut(view));
    EXPECT_EQ(view.top_value, 100.0);
    EXPECT_DOUBLE_EQ(view.bottom_value, 100.0 - 9.9 * 1.05);
    ValueZoomOut(view);
    EXPECT_EQ(view.top_value, 100.0);
    for (int i = 0; i < 200; ++i)
        ValueZoomOut(view);
    EXPECT_EQ(view.top_value, 100.0);
    EXPECT_EQ(view.bottom_value, 0.0);
}

TEST(ValueStepTest, ZoomInStopsAtHalfAUnit)
{
    // The span of 0.52 would become about 0.495, so it is held at 0.5 around the middle 20.26,
    // giving 20.01..20.51.
    ChannelView view = RangeOf(11, 20.0, 20.52);
    EXPECT_TRUE(ValueZoomIn(view));
    EXPECT_DOUBLE_EQ(view.top_value - view.bottom_value, 0.5);
    EXPECT_DOUBLE_EQ(view.top_value, 20.51);
    const ChannelView before = view;
    ValueZoomIn(view);
    EXPECT_EQ(view.top_value, before.top_value);
    EXPECT_EQ(view.bottom_value, before.bottom_value);
}

TEST(ValueStepTest, ScrollsStopAtTheLimitsOfTheChannelKind)
{
    // A 5% step of the span of 40 is 2, which would take the bottom to -1, so it stops at 0 and
    // the span stays 40.
    ChannelView humidity = RangeOf(13, 1.0, 41.0);
    EXPECT_TRUE(ScrollDown(humidity));
    EXPECT_EQ(humidity.bottom_value, 0.0);
    EXPECT_EQ(humidity.top_value, 40.0);
    EXPECT_FALSE(ScrollDown(humidity));

    ChannelView high = RangeOf(13, 59.0, 99.0);
    EXPECT_TRUE(ScrollUp(high));
    EXPECT_EQ(high.top_value, 100.0);
    EXPECT_EQ(high.bottom_value, 60.0);
    EXPECT_FALSE(ScrollUp(high));

    // Kind 11 has no limit reached here, so the full step of 0.5 is taken.
    ChannelView temperature = RangeOf(11, 20.0, 30.0);
    EXPECT_TRUE(ScrollUp(temperature));
    EXPECT_DOUBLE_EQ(temperature.bottom_value, 20.5);
    EXPECT_DOUBLE_EQ(temperature.top_value, 30.5);
}

TEST(ValueStepTest, AnUnknownKindHasNoLimits)
{
    // The span of 2e6 becomes 2.1e6 around 0 and nothing is clamped.
    ChannelView view = RangeOf(0, -1e6, 1e6);
    ValueZoomOut(view);
    EXPECT_DOUBLE_EQ(view.top_value, 1.05e6);
    EXPECT_TRUE(ScrollUp(view));
}

TEST(FullRangeTest, ShowsEverythingAndFitsEveryChannel)
{
    DataSet data;
    // As in `MakeData`, each channel starts with its kind and the date and mark lists with a
    // leading slot before the samples.
    data.AllDataSet({{11, 20, 25, 22}, {13, 40, 60, 50}}, {0, Start, Start + 1, Start + 2}, {0, 1, 0, 0},
                    DataFormFile, {});
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    dates.view_start = Start + 0.5;
    dates.view_end = Start + 0.7;
    data.channels[1].view.top_value = 99.0;
    NavigationState state;
    // Full range shows all samples, Start to Start + 2, and refits channel 1, whose values run
    // from 40 to 60, to 37.5..62.5, replacing the 99 set above.
    EXPECT_EQ(RunOperation(state, Operation::FullRange, data, dates), Redraw::All);
    EXPECT_EQ(dates.view_start, Start);
    EXPECT_EQ(dates.view_end, Start + 2);
    EXPECT_EQ(data.channels[1].view.top_value, 62.5);
    EXPECT_EQ(data.channels[1].view.bottom_value, 37.5);
}

TEST(FullRangeTest, ASingleSampleIsShownWithAViewTo2100)
{
    // With one sample the time view runs from it to the upper limit 73051.
    DataSet data = MakeData({Start}, {20.0});
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    dates.view_end = Start + 1;
    FullRange(data, dates);
    EXPECT_EQ(dates.view_start, Start);
    EXPECT_EQ(dates.view_end, 73051.0);
}

TEST(NavigationRunTest, AnOperationAlreadyRunningReturnsWithoutEffect)
{
    // Setting the busy flag by hand stands for an operation still in progress when it is run
    // again.
    DataSet data = MakeData(EvenStamps(Start, 10, Minute), std::vector<double>(10, 20.0));
    DateView dates = ViewOf(Start, Start + 9 * Minute);
    NavigationState state;
    state.busy[static_cast<std::size_t>(Operation::DateZoomOut)] = true;
    EXPECT_EQ(RunOperation(state, Operation::DateZoomOut, data, dates), Redraw::None);
    EXPECT_EQ(dates.view_start, Start);
    // Other operations are not held up, and leave no flag behind.
    EXPECT_EQ(RunOperation(state, Operation::ValueZoomIn, data, dates, 0), Redraw::Channel);
    EXPECT_FALSE(state.busy[static_cast<std::size_t>(Operation::ValueZoomIn)]);
    EXPECT_EQ(RunOperation(state, Operation::ScrollLater, data, dates), Redraw::All);
    // Channel index 5 is past the single channel of this data set, so nothing is redrawn.
    EXPECT_EQ(RunOperation(state, Operation::ValueZoomIn, data, dates, 5), Redraw::None);
}

// Two channels over Start..Start+2; after `DateViewInit` channel 0 runs from 17.5 to 27.5 and
// channel 1 from 37.5 to 62.5.
struct DragFixture : ::testing::Test {
    DataSet data;
    DateView dates;
    NavigationState state;

    void SetUp() override
    {
        data.AllDataSet({{11, 20, 25, 22}, {13, 40, 60, 50}}, {0, Start, Start + 1, Start + 2}, {0, 1, 0, 0},
                        DataFormFile, {});
        DataGraph::DateViewInit(dates, data);
    }
};

TEST_F(DragFixture, AValidBoxBecomesTheTimeViewAndTheRangeOfItsGraphOnly)
{
    // Drag points are given as days from the centre and a value; with the centre at Start + 1, x
    // values of -0.5 and -0.7 become Start + 0.5 and Start + 0.3, and the box is sorted into start
    // and end.
    ASSERT_TRUE(DragStart(state, data, dates, 1, QPointF(-0.5, 55.0)));
    EXPECT_FALSE(DragStart(state, data, dates, 0, QPointF(0, 0))); // one drag at a time
    ASSERT_TRUE(DragEnd(state, data, dates, QPointF(-0.7, 45.0)));
    EXPECT_FALSE(state.drag.dragging);
    EXPECT_DOUBLE_EQ(dates.view_start, Start + 0.3);
    EXPECT_DOUBLE_EQ(dates.view_end, Start + 0.5);
    EXPECT_EQ(data.channels[1].view.top_value, 55.0);
    EXPECT_EQ(data.channels[1].view.bottom_value, 45.0);
    EXPECT_EQ(data.channels[0].view.top_value, 27.5);
}

TEST_F(DragFixture, PointsOutsideThePlotAreaAreClamped)
{
    // The point is clamped to the plot of channel 0: x -5 becomes -1, the half-span of the view,
    // and value 100 becomes its top, 27.5.
    ASSERT_TRUE(DragStart(state, data, dates, 0, QPointF(-5.0, 100.0)));
    EXPECT_EQ(state.drag.x1, -1.0);
    EXPECT_EQ(state.drag.y1, 27.5);
    EXPECT_EQ(DragPoint(state, data, dates, QPointF(9.0, -50.0)), QPointF(1.0, 17.5));
    // A box clamped to the whole plot gives back the view of Start..Start+2.
    ASSERT_TRUE(DragEnd(state, data, dates, QPointF(9.0, -50.0)));
    EXPECT_EQ(dates.view_start, Start);
    EXPECT_EQ(dates.view_end, Start + 2);
}

TEST_F(DragFixture, ABoxThirtySecondsWideIsRefusedWhateverItsHeight)
{
    const DateView before = dates;
    // The box is 40 units tall, yet its width of 30 seconds alone refuses it and leaves both views
    // as they were.
    ASSERT_TRUE(DragStart(state, data, dates, 1, QPointF(0.0, 20.0)));
    EXPECT_FALSE(DragEnd(state, data, dates, QPointF(30.0 / 86400.0, 60.0)));
    EXPECT_FALSE(state.drag.dragging);
    EXPECT_EQ(dates.view_start, before.view_start);
    EXPECT_EQ(dates.view_end, before.view_end);
    EXPECT_EQ(data.channels[1].view.top_value, 62.5);

    // A box must be at least a minute wide and half a unit tall, in either direction: 30 seconds
    // or 0.49 is refused, while -1 minute by -0.5 is accepted.
    EXPECT_FALSE(IsValidDragBox(QPointF(0, 0), QPointF(30.0 / 86400.0, 1000.0)));
    EXPECT_FALSE(IsValidDragBox(QPointF(0, 0), QPointF(1.0, 0.49)));
    EXPECT_TRUE(IsValidDragBox(QPointF(0, 0), QPointF(-Minute, -0.5)));
}

TEST_F(DragFixture, NoDragWhileNavigationIsOff)
{
    // With navigation off, no drag starts and an end without a start does nothing.
    state.navigation_enabled = false;
    EXPECT_FALSE(DragStart(state, data, dates, 0, QPointF(0, 20)));
    EXPECT_FALSE(DragEnd(state, data, dates, QPointF(0.5, 25)));
}

// An index counts samples from 1; 0 stands for no sample read.
struct ReadOutCase {
    const char* name;
    double t;          // minutes after Start
    std::int32_t index;
};

void PrintTo(const ReadOutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOutTest : public ::testing::TestWithParam<ReadOutCase> {};

// Samples every 2 minutes from Start (sample 1) to Start + 998 minutes (sample 500); the
// view shows minutes 10 to 900.
TEST_P(ReadOutTest, FindsTheNearestSampleInView)
{
    // Sample k lies 2(k − 1) minutes after Start, so minute 400 is sample 201 and minute 402 is
    // sample 202.
    const DataSet data = MakeData(EvenStamps(Start, 500, 2 * Minute), std::vector<double>(500, 20.0));
    const DateView dates = ViewOf(Start + 10 * Minute, Start + 900 * Minute);
    EXPECT_EQ(ReadOutIndex(data, dates, Start + GetParam().t * Minute), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, ReadOutTest,
    ::testing::Values(ReadOutCase{"ExactlyMidwayReadsTheEarlierSample", 401.0, 201},
                      ReadOutCase{"NearerTheLaterSample", 401.2, 202},
                      ReadOutCase{"NearerTheEarlierSample", 400.8, 201},
                      ReadOutCase{"OnASample", 400.0, 201},
                      ReadOutCase{"NearTheViewStartTheSampleBeforeItIsNotRead", 10.5, 6},
                      ReadOutCase{"BeforeTheView", 9.0, 0},
                      ReadOutCase{"AfterTheView", 901.0, 0},
                      ReadOutCase{"AtTheViewEnd", 900.0, 451}),
    [](const ::testing::TestParamInfo<ReadOutCase>& info) { return std::string(info.param.name); });

TEST(ReadOutRuleTest, EndsAndEmptyViews)
{
    const DataSet data = MakeData(EvenStamps(Start, 10, Minute), std::vector<double>(10, 20.0));
    // Pointers before the first sample or after the last still read the end sample while it lies
    // in view.
    EXPECT_EQ(ReadOutIndex(data, ViewOf(Start - 1, Start + 1), Start - 0.5), 1);
    EXPECT_EQ(ReadOutIndex(data, ViewOf(Start - 1, Start + 1), Start + 0.5), 10);
    EXPECT_EQ(ReadOutIndex(data, ViewOf(Start + 1, Start + 2), Start + 1.5), 0); // no sample in view
    EXPECT_EQ(ReadOutIndex(DataSet{}, ViewOf(Start, Start + 1), Start + 0.5), 0);
}

TEST(ReadOutRuleTest, RepeatedStampsAreSearchedFromTheStrideStart)
{
    // Samples 51..200 share one stamp; the stride search lands on 101, not on 51.
    std::vector<double> stamps;
    // Sample k lies k minutes after Start up to 50, at 100 minutes for samples 51 to 200, and at
    // 100 + (k − 200) minutes after that.
    for (int k = 1; k <= 250; ++k)
        stamps.push_back(Start + (k <= 50 ? k : k <= 200 ? 100 : 100 + (k - 200)) * Minute);
    const DataSet data = MakeData(stamps, std::vector<double>(250, 20.0));
    EXPECT_EQ(ReadOutIndex(data, ViewOf(Start, Start + 200 * Minute), Start + 100 * Minute), 100);
}

TEST(OverlayTest, ReadOutShowsARedRingWithItsTextBesideItWithoutTouchingTheSnapshot)
{
    // 61 samples one minute apart, all 20.3, so the read-out text shows two decimals, 20.30.
    DataSet data = MakeData(EvenStamps(Start, 61, Minute), std::vector<double>(61, 20.3));
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDraw(data, dates, 0, QSize(600, 300));
    const QImage snapshot = data.channels[0].view.graph_image;
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, data.channels[0].view, QSizeF(600, 300));

    // The overlay is drawn on a copy, so the stored graph image must come out unchanged.
    QImage shown = snapshot;
    QPainter painter(&shown);
    DrawReadOut(painter, data, dates, 0, 31, scale);
    painter.end();
    EXPECT_EQ(ReadOutText(data, 0, 31), QStringLiteral("2024/03/05 12:30:00   20.30"));
    const QPoint dot = scale.ToPixel(data.set_date[31] - dates.center, 20.3).toPoint();
    // Red must appear one radius from the sample in each of four directions, in 3×3 boxes that
    // allow for smoothing.
    const int r = static_cast<int>(ReadOutRingRadius);
    for (const QPoint side : {QPoint(r, 0), QPoint(-r, 0), QPoint(0, r), QPoint(0, -r)})
        EXPECT_GT(CountPixels(shown, QRect(dot + side - QPoint(1, 1), QSize(3, 3)), Red), 0) << side.x() << ',' << side.y();
    // The sample itself stays visible inside the ring.
    EXPECT_EQ(CountPixels(shown, QRect(dot - QPoint(1, 1), QSize(3, 3)), Red), 0);
    // The text right above the ring, not in the far corner.
    EXPECT_GT(CountTextPixels(shown, QRect(dot.x() + r, dot.y() - r - 40, 250, 40)), 20);
    // The band between the picture's top and the plot's top, at its right end, must hold no text.
    const int top = scale.Row(data.channels[0].view.top_value);
    const int right = scale.Column(dates.view_end - dates.center);
    EXPECT_EQ(CountTextPixels(shown, QRect(right - 80, top / 2, 81, top - top / 2)), 0);
    EXPECT_EQ(data.channels[0].view.graph_image, snapshot);
    SavePicture(shown, QStringLiteral("read_out"));
}

TEST(OverlayTest, ARefusedBoxIsRedAndCrossedAValidOneWhite)
{
    DataSet data = MakeData(EvenStamps(Start, 61, Minute), std::vector<double>(61, 20.3));
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDraw(data, dates, 0, QSize(600, 300));
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, data.channels[0].view, QSizeF(600, 300));

    struct BoxCase {
        QPointF to;
        QColor colour;
        bool crossed;
    };
    // The box starts 20 minutes before the centre at 19.0; the valid case is 30 minutes wide and
    // the refused one 30 seconds wide.
    const QPointF from(-20 * Minute, 19.0);
    for (const BoxCase& c : {BoxCase{QPointF(10 * Minute, 22.0), White, false},
                             BoxCase{QPointF(-20 * Minute + 30.0 / 86400.0, 22.0), Red, true}}) {
        QImage shown = data.channels[0].view.graph_image;
        QPainter painter(&shown);
        DrawDragBox(painter, scale, from, c.to);
        painter.end();
        const QPointF a = scale.ToPixel(from.x(), from.y());
        const QPointF b = scale.ToPixel(c.to.x(), c.to.y());
        // The box's top edge is at the row of `b`, since 22 lies above 19; the check covers three
        // rows around it and starts one pixel right of the left corner.
        const QRect edge(QPoint(static_cast<int>(a.x()) + 1, static_cast<int>(b.y()) - 1), QSize(static_cast<int>(b.x() - a.x()), 3));
        EXPECT_GT(CountPixels(shown, edge, c.colour), 0);
        const QPointF middle = (a + b) / 2;
        // Red at the box's middle shows that the diagonal cross was drawn.
        const int onDiagonal = CountPixels(shown, QRect(middle.toPoint() - QPoint(1, 1), QSize(3, 3)), Red);
        EXPECT_EQ(onDiagonal > 0, c.crossed);
        SavePicture(shown, c.crossed ? QStringLiteral("drag_box_refused") : QStringLiteral("drag_box_valid"));
    }
}

} // namespace
