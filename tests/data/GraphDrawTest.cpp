/*
 * Renders DataSet channels with DataGraph::GraphDraw into QImages and checks the results pixel by
 * pixel: margins, XOR grid lines, line breaks at marks, clipping to the plot area, the statistics
 * text, pictures too small to hold a plot, high-density pictures, reuse of a picture's pixels, and
 * equal results from the envelope and from a plain walk over the samples. Drawn bundles a DataSet
 * and its DateView, draws channel 0, and maps times and values to pixels through
 * DataGraph::ScaleOf so a test can find a sample's pixel. Load builds the data with MakeData and
 * sets the view with DateViewInit; tests then move view_start and view_end or the value range
 * before calling Draw.
 */
#include "GraphDraw.h"

#include "DateTimeValue.h"
#include "GraphTestSupport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace GraphTest;

constexpr double Start = 45356.5; // 2024-03-05 12:00
// Stamps count days, so one minute is 1/1440.
constexpr double Minute = 1.0 / 1440.0;
const QSize PictureSize(600, 300);

QFontMetricsF MetricsAt(double points)
{
    // A 1×1 image at 3780 dots per metre, about 96 per inch, fixes the resolution at which point
    // sizes become pixels, whatever screen the tests run on.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    return QFontMetricsF(DataGraph::GraphFont(points), &device);
}

struct Drawn {
    DataSet data;
    DateView dates;

    // Draws channel 0 into its view's graph_image; ratio is the device pixel ratio.
    void Draw(QSize size = PictureSize, qreal ratio = 1.0)
    {
        DataGraph::GraphDraw(data, dates, 0, size, ratio);
    }
    const ChannelView& View() const { return data.channels[0].view; }
    const QImage& Picture() const { return View().graph_image; }
    // Always uses PictureSize, so Column and Row only fit pictures drawn at that logical size.
    DataGraph::GraphScale Scale() const { return DataGraph::ScaleOf(dates, View(), PictureSize); }
    // Times are taken relative to dates.center before scaling.
    int Column(double t) const { return Scale().Column(t - dates.center); }
    int Row(double v) const { return Scale().Row(v); }
};

Drawn Load(const std::vector<double>& stamps, const std::vector<double>& values, std::vector<int> marks = {})
{
    // DateViewInit right after loading makes the view cover the whole recording.
    Drawn drawn{MakeData(stamps, values, 11, std::move(marks)), {}};
    DataGraph::DateViewInit(drawn.dates, drawn.data);
    return drawn;
}

// The value grid positions as the grid rule gives them.
std::vector<double> ValueGrid(const ChannelView& view)
{
    std::vector<double> grid;
    const double step = view.value_grid_step;
    // Floors bottom_value to a multiple of step and rounds that to a tenth: bottom 17.5 with step
    // 1 gives 17.0, which lies below the bottom and so moves up to 18.0.
    double first = std::floor(10.0 * std::floor(view.bottom_value / step) * step + 0.5) / 10.0;
    if (first < view.bottom_value)
        first += step;
    // Rounding each position to a tenth keeps repeated additions of step from drifting off the
    // figures the grid is drawn at.
    for (double v = first; v <= view.top_value; v += step)
        grid.push_back(std::floor(10.0 * v + 0.5) / 10.0);
    return grid;
}

std::vector<double> DateGrid(const DateView& dates)
{
    std::vector<double> grid;
    // Positions after view_start and before view_end, each found from the previous one by
    // NextDateGrid.
    for (double t = DataGraph::NextDateGrid(dates.view_start, dates.date_grid_step); t < dates.view_end;
         t = DataGraph::NextDateGrid(t, dates.date_grid_step))
        grid.push_back(t);
    return grid;
}

TEST(ValueGridStepTest, IsThePowerOfTenAfterTheThreshold)
{
    struct Case {
        double edgeRange;
        double step;
    };
    // Picture 200 high, text 12 high: thresholds 2.1 and 0.042.
    for (const Case& c : {Case{50.0, 10.0}, Case{1.0, 0.1}, Case{5.0, 1.0}, Case{500.0, 100.0}})
        EXPECT_DOUBLE_EQ(DataGraph::ValueGridStep(c.edgeRange, 12.0, 200.0), c.step) << c.edgeRange;
    // Even a NaN range must yield a positive step, so a loop that adds the step keeps moving.
    EXPECT_GT(DataGraph::ValueGridStep(std::nan(""), 12.0, 200.0), 0.0);
}

TEST(GraphDrawTest, MarginsStayTheSameFromOneRenderingToTheNext)
{
    // 121 samples a minute apart, all at one value: a flat line across a two-hour view.
    Drawn g = Load(EvenStamps(Start, 121, Minute), std::vector<double>(121, 20.3));
    const QFontMetricsF name = MetricsAt(DataGraph::NamePoints);
    const QFontMetricsF label = MetricsAt(DataGraph::LabelPoints);
    // The second rendering follows one that drew a statistics line; a scroll draws a third.
    for (int rendering = 1; rendering <= 3; ++rendering) {
        if (rendering == 3) {
            // Moving the view by six minutes keeps its width, so every margin and scale figure
            // must stay the same.
            g.dates.view_start += 6 * Minute;
            g.dates.view_end += 6 * Minute;
        }
        g.Draw();
        // The left margin is six letter widths of the name font and the top margin two name lines.
        EXPECT_NEAR(g.Scale().ToPixel(g.dates.view_start - g.dates.center, 0).x(), 6 * name.horizontalAdvance('A'), 1e-6)
            << rendering;
        EXPECT_NEAR(g.Scale().ToPixel(0, g.View().top_value).y(), 2 * name.height(), 1e-6) << rendering;
        // Two lines of time labels, half a line above them and 0.4 of a line below.
        EXPECT_NEAR(g.Scale().ToPixel(0, g.View().bottom_value).y(), 300 - 2.9 * label.height(), 1e-6) << rendering;
        // The plot spans the 120-minute view across the picture less 12 letter widths, six on each
        // side.
        EXPECT_NEAR(g.dates.days_per_pixel * (600 - 12 * name.horizontalAdvance('A')), 120 * Minute, 1e-9);
        // The value grid step is taken from the label height and the whole picture height, 300,
        // not from the plot height.
        EXPECT_DOUBLE_EQ(g.View().value_grid_step,
                         DataGraph::ValueGridStep(g.View().top_edge_value - g.View().bottom_edge_value,
                                                  label.height(), 300));
    }
    SavePicture(g.Picture(), QStringLiteral("constant_two_hours"));
}

TEST(GraphDrawTest, GridLinesAreXorSoTheirCrossingsShowTheBackground)
{
    Drawn g = Load(EvenStamps(Start, 121, Minute), std::vector<double>(121, 20.3));
    g.Draw();
    const QImage& picture = g.Picture();
    const std::vector<double> values = ValueGrid(g.View());
    const std::vector<double> dates = DateGrid(g.dates);
    ASSERT_GE(values.size(), 2u);
    ASSERT_GE(dates.size(), 2u);
    // Two hours of one-minute samples give a 15-minute time grid.
    EXPECT_EQ(g.dates.date_grid_step, (DateGridStep{DateGridUnit::Minute, 15}));

    std::vector<int> columns;
    for (double t : dates)
        columns.push_back(g.Column(t));
    // The column midway between two time lines crosses only value lines; at the time-line columns
    // both XOR lines meet and cancel to the black background.
    const int between = (columns[0] + columns[1]) / 2;
    for (double v : values) {
        EXPECT_EQ(PixelAt(picture, between, g.Row(v)), Grid) << "value line " << v;
        for (int column : columns)
            EXPECT_EQ(PixelAt(picture, column, g.Row(v)), Black) << "crossing " << v;
    }
    // A row midway between two value lines, checked not to be the data row, crosses only time
    // lines.
    const int rowBetween = (g.Row(values[0]) + g.Row(values[1])) / 2;
    ASSERT_NE(rowBetween, g.Row(20.3));
    for (int column : columns)
        EXPECT_EQ(PixelAt(picture, column, rowBetween), Grid) << "time line at column " << column;
    // The data line, drawn with a copy pen, covers the grid.
    EXPECT_EQ(PixelAt(picture, between, g.Row(20.3)), Cyan);
    // Even at a grid line's column the data pixel is cyan.
    EXPECT_EQ(PixelAt(picture, columns[0], g.Row(20.3)), Cyan);
    SavePicture(picture, QStringLiteral("grid_crossings"));
}

TEST(GraphDrawTest, TheFirstTimeLineOfAThreeHourGridFollowsTheViewStart)
{
    // A day from 13:22 asks for a 3-hour grid: hours of 1 and 2 would give more than ten labels.
    const double from = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 0);
    // 1441 one-minute samples from 13:22 span a day.
    Drawn g = Load(EvenStamps(from, 1441, Minute), std::vector<double>(1441, 20.3));
    g.Draw();
    ASSERT_EQ(g.dates.date_grid_step, (DateGridStep{DateGridUnit::Hour, 3}));
    // The first time line is the first 3-hour position after the view start, 15:00; no column from
    // 13:22 up to it may show grid.
    const int first = g.Column(DateTimeValue::FromParts(2024, 3, 5, 15, 0, 0));
    const int row = (g.Row(20.3) + g.Row(g.View().bottom_value)) / 2 + 1;
    EXPECT_EQ(PixelAt(g.Picture(), first, row), Grid);
    for (int column = g.Column(from); column < first; ++column)
        ASSERT_NE(PixelAt(g.Picture(), column, row), Grid) << column;
}

// The mark put on the fourth sample and whether the rise from the third sample to it is drawn.
struct BreakCase {
    int mark;
    bool joined;
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << "mark " << c.mark;
}

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, MarkedSamplesStartANewLine)
{
    // Six samples 20 minutes apart, three at 10 and three at 20; the first sample at 20, at Start
    // + 60 minutes, carries the mark under test.
    Drawn g = Load(EvenStamps(Start, 6, 20 * Minute), {10, 10, 10, 20, 20, 20}, {1, 0, 0, GetParam().mark, 0, 0});
    g.Draw();
    const QImage& picture = g.Picture();
    // Middle of the step from sample 3 to sample 4.
    const QPoint middle(g.Column(Start + 50 * Minute), g.Row(15.0));
    // Cyan in a 5×5 box around the middle of the rise shows whether the rise was drawn: mark 0
    // joins, marks 1 and 2 break.
    const int cyan = CountPixels(picture, QRect(middle - QPoint(2, 2), QSize(5, 5)), Cyan);
    if (GetParam().joined)
        EXPECT_GT(cyan, 0);
    else
        EXPECT_EQ(cyan, 0);
    // The marked sample itself is drawn, and joined to the next one.
    EXPECT_EQ(PixelAt(picture, g.Column(Start + 60 * Minute), g.Row(20.0)), Cyan);
    // Start + 70 minutes lies midway to the fifth sample, so cyan there shows the segment after
    // the mark.
    EXPECT_EQ(PixelAt(picture, g.Column(Start + 70 * Minute), g.Row(20.0)), Cyan);
    SavePicture(picture, QStringLiteral("line_break_mark_%1").arg(GetParam().mark));
}

INSTANTIATE_TEST_SUITE_P(Marks, LineBreakTest,
                         ::testing::Values(BreakCase{0, true}, BreakCase{1, false}, BreakCase{2, false}));

TEST(GraphDrawTest, ValuesOutsideTheRangeAreCutAtTheMasks)
{
    // 61 one-minute samples with 1000 at minute 30 and -1000 at minute 45, far outside the 17.5 to
    // 22.5 range set below.
    std::vector<double> values(61, 20.3);
    values[30] = 1000.0;
    values[45] = -1000.0;
    Drawn g = Load(EvenStamps(Start, 61, Minute), values);
    g.data.channels[0].view.top_value = 22.5;
    g.data.channels[0].view.bottom_value = 17.5;
    g.Draw();
    const QImage& picture = g.Picture();
    const int top = g.Row(22.5);
    const int bottom = g.Row(17.5);
    // The lines to and from each far sample reach the edge rows of the plot area.
    const int beforeUp = g.Column(Start + 29 * Minute);
    const int afterUp = g.Column(Start + 31 * Minute);
    // At least two cyan pixels on the top row between minutes 29 and 31: the lines up to the far
    // sample and back down each reach it.
    EXPECT_GE(CountPixels(picture, QRect(beforeUp, top, afterUp - beforeUp + 1, 1), Cyan), 2);
    const int beforeDown = g.Column(Start + 44 * Minute);
    const int afterDown = g.Column(Start + 46 * Minute);
    EXPECT_GE(CountPixels(picture, QRect(beforeDown, bottom, afterDown - beforeDown + 1, 1), Cyan), 2);
    // No data pixel survives outside the plot area.
    EXPECT_EQ(CountPixels(picture, QRect(0, 0, picture.width(), top), Cyan), 0);
    EXPECT_EQ(CountPixels(picture, QRect(0, bottom + 1, picture.width(), picture.height()), Cyan), 0);
    // No cyan right of the view end either.
    EXPECT_EQ(CountPixels(picture, QRect(g.Column(g.dates.view_end) + 1, 0, picture.width(), picture.height()), Cyan), 0);
    // The statistics still count the masked samples.
    EXPECT_EQ(g.View().view_max_index, 31);
    EXPECT_EQ(g.View().view_min_index, 46);
    SavePicture(picture, QStringLiteral("masked_out_of_range"));
}

TEST(GraphDrawTest, ADataSetWithoutSamplesKeepsGridLabelsAndName)
{
    Drawn g{DataSet{}, {}};
    // The channel holds only its kind code and the stamps only the entry matching it: no samples
    // at all.
    g.data.AllDataSet({{13}}, {0.0}, {0}, DataFormRealtime, {});
    g.data.channels[0].view.top_value = 100.0;
    g.data.channels[0].view.bottom_value = 0.0;
    DataGraph::DateViewInit(g.dates, g.data);
    // With no samples to span, the test sets a one-day view itself.
    g.dates.view_start = Start;
    g.dates.view_end = Start + 1.0;
    g.Draw();
    const QImage& picture = g.Picture();
    const int top = g.Row(100.0);
    const int left = g.Column(g.dates.view_start);
    const int right = g.Column(g.dates.view_end);
    // Grid fills the plot area; text marks the name top left, the value labels left of the plot
    // and the time labels below it, while the top right, where statistics go, stays empty.
    EXPECT_GT(CountPixels(picture, QRect(left, top, right - left, picture.height() - 2 * top), Grid), 100);
    EXPECT_GT(CountTextPixels(picture, QRect(0, 0, picture.width() / 3, top)), 20) << "name";
    EXPECT_GT(CountTextPixels(picture, QRect(0, top, left, picture.height() - 2 * top)), 20) << "value labels";
    EXPECT_GT(CountTextPixels(picture, QRect(left, g.Row(0.0) + 1, right - left, top)), 20) << "time labels";
    EXPECT_EQ(CountTextPixels(picture, QRect(2 * picture.width() / 3, 0, picture.width(), top)), 0)
        << "no statistics";
    EXPECT_EQ(CountPixels(picture, picture.rect(), Cyan), 0);
    // Without samples the minimum index stays 0, the kind slot.
    EXPECT_EQ(g.View().view_min_index, 0);
    SavePicture(picture, QStringLiteral("no_samples"));
}

TEST(GraphDrawTest, StatisticsLineShowsTheEarliestOfEqualExtremes)
{
    // 5 is at indexes 3 and 7 and 1 at indexes 1 and 5; the average is 24 / 8 = 3.
    Drawn g = Load(EvenStamps(Start, 8, Minute), {1, 2, 5, 3, 1, 4, 5, 3});
    g.Draw();
    EXPECT_EQ(g.View().view_max_index, 3);
    EXPECT_EQ(g.View().view_min_index, 1);
    EXPECT_EQ(DataGraph::StatisticsText(g.data, g.dates, 0),
              QStringLiteral("Minimum 1.00    Maximum 5.00    Average  3.00"));
    const QImage& picture = g.Picture();
    const int right = g.Column(g.dates.view_end);
    // The statistics text ends at the plot's right edge: text in the 61 columns left of it and
    // none beyond.
    EXPECT_GT(CountTextPixels(picture, QRect(right - 60, 0, 61, g.Row(g.View().top_value))), 20);
    EXPECT_EQ(CountTextPixels(picture, QRect(right + 2, 0, picture.width(), g.Row(g.View().top_value))), 0);
}

TEST(GraphDrawTest, OnlyTheSamplesInViewMakeTheStatistics)
{
    // Values 0 to 99, one a minute, so the sample at index i has value i - 1.
    Drawn g = Load(EvenStamps(Start, 100, Minute), [] {
        std::vector<double> v;
        for (int i = 0; i < 100; ++i)
            v.push_back(i);
        return v;
    }());
    // Minutes 10 to 19.5 hold the samples of value 10 to 19, at indexes 11 to 20, with average
    // 14.5.
    g.dates.view_start = Start + 10 * Minute;
    g.dates.view_end = Start + 19.5 * Minute;
    g.Draw();
    EXPECT_EQ(g.dates.view_first_index, 11);
    EXPECT_EQ(g.dates.view_last_index, 20);
    EXPECT_EQ(g.View().view_min_index, 11);
    EXPECT_EQ(g.View().view_max_index, 20);
    EXPECT_DOUBLE_EQ(g.View().view_average, 14.5);
    // The line says its figures are not those of the whole recording.
    EXPECT_EQ(DataGraph::StatisticsText(g.data, g.dates, 0),
              QStringLiteral("In view: Minimum 10.00    Maximum 19.00    Average  14.50"));
    const QImage& picture = g.Picture();
    const int top = g.Row(g.View().top_value);
    const int right = g.Column(g.dates.view_end);
    const QFontMetricsF label = MetricsAt(DataGraph::LabelPoints);
    // The measured width of the whole line gives where it starts left of the plot's right edge,
    // where the next check looks for text.
    const int width = static_cast<int>(label.horizontalAdvance(DataGraph::StatisticsText(g.data, g.dates, 0)));
    EXPECT_GT(CountTextPixels(picture, QRect(right - width, 0, 40, top)), 20) << "the line begins with In view";
}

struct SmallCase {
    const char* name;
    QSize size;
};

void PrintTo(const SmallCase& c, std::ostream* os)
{
    *os << c.name;
}

class TooSmallPictureTest : public ::testing::TestWithParam<SmallCase> {};

TEST_P(TooSmallPictureTest, ShowsOnlyTheBackground)
{
    // 500 samples; each size below must still give a picture of background only.
    Drawn g = Load(EvenStamps(Start, 500, Minute), std::vector<double>(500, 20.3));
    g.Draw(GetParam().size);
    const QImage& picture = g.Picture();
    // An empty or negative size gives a null image; any other gives a picture of exactly the asked
    // size.
    if (GetParam().size.isEmpty())
        EXPECT_TRUE(picture.isNull());
    else
        EXPECT_EQ(picture.size(), GetParam().size);
    // For a null image both sides of the comparison are 0.
    EXPECT_EQ(CountPixels(picture, picture.rect(), Black), picture.width() * picture.height());
}

const QFontMetricsF& NameMetrics()
{
    // Computed once and also used while the cases are instantiated.
    static const QFontMetricsF metrics = MetricsAt(DataGraph::NamePoints);
    return metrics;
}

// The name's two lines above the plot area and the time labels' 2.9 lines below it.
int MarginsHigh()
{
    // Floored so the picture is no higher than the margins, leaving no plot rows.
    return static_cast<int>(std::floor(2 * NameMetrics().height() + 2.9 * MetricsAt(DataGraph::LabelPoints).height()));
}

// Twelve letter widths leave no plot width, and the margins' height leaves no plot height.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TooSmallPictureTest,
    ::testing::Values(SmallCase{"Empty", QSize(0, 0)}, SmallCase{"Negative", QSize(-5, 40)},
                      SmallCase{"TwelveLettersWide", QSize(static_cast<int>(std::floor(12 * NameMetrics().horizontalAdvance('A'))), 300)},
                      SmallCase{"AsHighAsItsMargins", QSize(600, MarginsHigh())},
                      SmallCase{"OnePixel", QSize(1, 1)}),
    [](const ::testing::TestParamInfo<SmallCase>& info) { return std::string(info.param.name); });

TEST(GraphDrawTest, AViewWithoutExtentShowsOnlyTheBackground)
{
    Drawn g = Load(EvenStamps(Start, 10, Minute), std::vector<double>(10, 20.3));
    // A zero value range: nothing but black is drawn.
    g.data.channels[0].view.top_value = g.data.channels[0].view.bottom_value;
    g.Draw();
    EXPECT_EQ(CountPixels(g.Picture(), g.Picture().rect(), Black), 600 * 300);
}

TEST(GraphDrawTest, AHighDensityPictureKeepsItsLogicalSize)
{
    Drawn g = Load(EvenStamps(Start, 121, Minute), std::vector<double>(121, 20.3));
    g.Draw(PictureSize, 2.0);
    const QImage& picture = g.Picture();
    // Ratio 2 doubles the pixel size while the logical size stays 600 × 300, so the logical Scale
    // is multiplied by 2 to find the data pixel.
    EXPECT_EQ(picture.size(), PictureSize * 2);
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(PictureSize));
    const double row = g.Scale().ToPixel(0, 20.3).y() * 2;
    // Half an hour before the view end, inside the flat line at 20.3.
    const double column = g.Scale().ToPixel(g.dates.view_end - g.dates.center - 30 * Minute, 0).x() * 2;
    EXPECT_EQ(PixelAt(picture, static_cast<int>(column), static_cast<int>(std::floor(row))), Cyan);
    SavePicture(picture, QStringLiteral("device_pixel_ratio_2"));
}

TEST(GraphDrawTest, DrawAllEmptiesThePicturesOfHiddenChannels)
{
    DataSet data;
    // Three channels with kind codes 11, 13 and 14 and two samples each, all drawn by the first
    // GraphDrawAll.
    data.AllDataSet({{11, 20, 21}, {13, 50, 51}, {14, 5, 6}}, {0, Start, Start + Minute}, {0, 1, 0}, DataFormFile, {});
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDrawAll(data, dates, {true, true, true}, PictureSize);
    // The second list is shorter than the channel count: channel 1 is false and channel 2 has no
    // entry, and both pictures are emptied.
    DataGraph::GraphDrawAll(data, dates, {true, false}, PictureSize);
    EXPECT_EQ(data.channels[0].view.graph_image.size(), PictureSize);
    EXPECT_TRUE(data.channels[1].view.graph_image.isNull());
    EXPECT_TRUE(data.channels[2].view.graph_image.isNull());
}

// A redraw paints over the picture it replaces when no one else holds it: what it shows is
// what a first drawing shows, and a picture handed out before keeps its pixels.
TEST(GraphDrawTest, ARedrawOverThePreviousPictureEqualsAFreshOne)
{
    std::vector<double> values;
    // 600 samples of a sawtooth that steps up by 9 after sample 300, so views of different spans
    // draw different pictures.
    for (int i = 0; i < 600; ++i)
        values.push_back(20.0 + (i % 37) / 5.0 + (i > 300 ? 9.0 : 0.0));
    const std::vector<double> stamps = EvenStamps(Start, 600, Minute);
    Drawn redrawn = Load(stamps, values);
    redrawn.Draw();
    // A copy sharing the first picture; the redraw must not paint into it.
    const QImage handedOut = redrawn.Picture();
    const QImage handedOutAsDrawn = handedOut.copy();
    redrawn.dates.view_start = Start + 100 * Minute;
    redrawn.dates.view_end = Start + 400 * Minute;
    redrawn.Draw();
    // After the second draw nothing else holds this picture, so the third draw paints over these
    // same bits.
    const uchar* const kept = redrawn.Picture().constBits();
    redrawn.dates.view_start = Start + 250 * Minute;
    redrawn.dates.view_end = Start + 350 * Minute;
    redrawn.Draw();

    Drawn fresh = Load(stamps, values);
    fresh.dates.view_start = redrawn.dates.view_start;
    fresh.dates.view_end = redrawn.dates.view_end;
    fresh.Draw();
    // The reused picture must match one drawn fresh at the same view.
    EXPECT_EQ(redrawn.Picture().constBits(), kept) << "the picture was allocated again";
    EXPECT_TRUE(redrawn.Picture() == fresh.Picture());
    EXPECT_TRUE(handedOut == handedOutAsDrawn);
}

} // namespace

namespace {

// A recording length, the view as fractions of its span (beyond 0 and 1 the view runs past both
// ends) and a device pixel ratio.
struct EnvelopeCase {
    const char* name;
    int samples;
    double viewFrom; // fractions of the recording's span
    double viewTo;
    qreal ratio;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnvelopePictureTest : public ::testing::TestWithParam<EnvelopeCase> {};

// A noisy recording of few distinct values (equal extremes in every column), with record
// starts and pause ends, a flat run and a jump, drawn from the envelope and again from the
// samples alone: the same pixels, the same points and the same statistics.
TEST_P(EnvelopePictureTest, DrawsThePictureOfTheWalkOverTheSamples)
{
    const EnvelopeCase& c = GetParam();
    std::vector<double> values;
    std::vector<int> marks;
    unsigned seed = 12345;
    for (int i = 0; i < c.samples; ++i) {
        // A fixed linear congruential generator makes the same noise on each run: 13 levels a
        // quarter apart, from 0 to 3.
        seed = seed * 1103515245u + 12345u;
        const double noise = static_cast<double>((seed >> 16) % 13) / 4.0;
        // A step up to 30 just after the middle, lasting a twentieth of the recording.
        const double level = i > c.samples / 2 && i < c.samples / 2 + c.samples / 20 ? 30.0 : 20.0;
        // The first 700 of every 5000 samples are flat at 22.
        values.push_back(i % 5000 < 700 ? 22.0 : level + noise);
        // Nonzero multiples of 9973 get MarkRecordStart or the mark after it, chosen by parity;
        // the rest continue.
        marks.push_back(i == 0 ? MarkRecordStart : (i % 9973 == 0 ? MarkRecordStart + (i % 2) : MarkContinue));
    }
    // Samples one second apart: Minute / 60.
    Drawn g = Load(EvenStamps(Start, c.samples, Minute / 60.0), values, marks);
    // set_date[0] belongs to the kind slot, so the span runs from the first sample at index 1.
    const double span = g.data.set_date.back() - g.data.set_date[1];
    g.dates.view_start = g.data.set_date[1] + c.viewFrom * span;
    g.dates.view_end = g.data.set_date[1] + c.viewTo * span;
    const QSize size(900, 260);
    g.Draw(size, c.ratio);
    const QImage fromEnvelope = g.Picture();
    const ChannelView viewed = g.View();
    const DataGraph::PlotResult plotted = DataGraph::PlotData(g.data, 0, g.dates);
    // The first draw built an envelope with one entry per sample.
    ASSERT_EQ(g.data.channels[0].Envelope().size(), c.samples);

    // Sharing an empty envelope makes the next draw and PlotData work from the samples alone.
    g.data.channels[0].ShareEnvelope(std::make_shared<const ValueEnvelope>());
    g.Draw(size, c.ratio);
    const DataGraph::PlotResult walked = DataGraph::PlotData(g.data, 0, g.dates);
    EXPECT_EQ(plotted.points, walked.points);
    EXPECT_EQ(viewed.view_min_index, g.View().view_min_index);
    EXPECT_EQ(viewed.view_max_index, g.View().view_max_index);
    EXPECT_EQ(viewed.view_average, g.View().view_average);
    ASSERT_EQ(fromEnvelope.size(), g.Picture().size());
    EXPECT_TRUE(fromEnvelope == g.Picture());
    // Pictures are saved only on a mismatch, for inspection.
    if (!(fromEnvelope == g.Picture())) {
        SavePicture(fromEnvelope, QStringLiteral("envelope_%1").arg(QLatin1String(c.name)));
        SavePicture(g.Picture(), QStringLiteral("walk_%1").arg(QLatin1String(c.name)));
    }
}

// 5000 samples give few per column of the 900-wide picture and 200000 give hundreds; the other
// cases draw the view at the recording's exact ends, zoomed into the middle, and at ratio 2.
INSTANTIATE_TEST_SUITE_P(
    SampleCounts, EnvelopePictureTest,
    ::testing::Values(EnvelopeCase{"FewSamplesPerColumn", 5000, -0.02, 1.02, 1.0},
                      EnvelopeCase{"FullView50000", 50000, -0.02, 1.02, 1.0},
                      EnvelopeCase{"FullView200000", 200000, -0.02, 1.02, 1.0},
                      EnvelopeCase{"ExactlyTheRecording", 200000, 0.0, 1.0, 1.0},
                      EnvelopeCase{"ZoomedInTheMiddle", 200000, 0.3, 0.61, 1.0},
                      EnvelopeCase{"HighDensity", 200000, -0.02, 1.02, 2.0}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

} // namespace
