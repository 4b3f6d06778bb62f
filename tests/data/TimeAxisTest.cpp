#include "GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace GraphTest;
using DateTimeValue::FromParts;

constexpr double Second = 1.0 / 86400.0;

struct SpanCase {
    const char* name;
    double span; // days
};

struct AxisCase {
    SpanCase span;
    int width; // of the picture, in pixels
};

void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.span.name << " at " << c.width << " pixels";
}

class TimeAxisTest : public ::testing::TestWithParam<AxisCase> {
protected:
    // An odd start, so that no grid position falls on the view's ends by chance; the longer
    // spans cross a month's and a year's end.
    const double start = FromParts(2026, 10, 3, 13, 22, 17);
};

// Whether `t` is a position of `step`: a round time of its unit, an m-th day from 1899-12-30
// (weeks from Mondays), the first of every m-th month, a year 1 + k * m.
bool OnRoundTime(double t, DateGridStep step)
{
    const DateTimeValue::Parts p = DateTimeValue::ToParts(t);
    const int m = step.multiplier;
    switch (step.unit) {
    case DateGridUnit::Second:
        return p.second % m == 0;
    case DateGridUnit::Minute:
        return p.second == 0 && p.minute % m == 0;
    case DateGridUnit::Hour:
        return p.second == 0 && p.minute == 0 && p.hour % m == 0;
    case DateGridUnit::Day: {
        const double day = std::round(t);
        const double anchor = m % 7 == 0 ? 2.0 : 0.0; // 1900-01-01 was a Monday
        return std::abs(t - day) < Second / 2 && std::fmod(day - anchor, m) == 0.0;
    }
    case DateGridUnit::Month:
        return p.second == 0 && p.minute == 0 && p.hour == 0 && p.day == 1 && (p.month - 1) % m == 0;
    case DateGridUnit::Year:
    case DateGridUnit::None:
        break;
    }
    return false;
}

// Columns of the band [top, bottom) that hold text, runs less than `joined` pixels apart
// merged: one run per label when labels stand apart (by three blanks).
std::vector<std::pair<int, int>> TextRuns(const QImage& image, int top, int bottom, int joined)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (CountTextPixels(image, QRect(x, top, 1, bottom - top)) == 0)
            continue;
        if (!runs.empty() && x - runs.back().second <= joined)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

TEST_P(TimeAxisTest, ShowsFourToTenEvenLabelsOnRoundTimesWithTheDateOnlyWhereItChanges)
{
    const AxisCase& c = GetParam();
    // About 200 samples over the span.
    DataSet data = MakeData(EvenStamps(start, 201, c.span.span / 200), std::vector<double>(201, 20.3));
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    const QSize size(c.width, 250);
    DataGraph::GraphDraw(data, dates, 0, size);
    const DateGridStep step = dates.date_grid_step;
    const std::vector<double> positions = DataGraph::DateGridPositions(dates.view_start, dates.view_end, step, 100);
    SavePicture(data.channels[0].view.graph_image,
                QStringLiteral("time_axis_%1_%2").arg(QLatin1String(c.span.name)).arg(c.width));

    ASSERT_GE(positions.size(), 4u);
    ASSERT_LE(positions.size(), 10u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_TRUE(OnRoundTime(positions[i], step))
            << DateTimeValue::Format(positions[i], u"yyyy/mm/dd hh:nn:ss").toStdString();
        if (i == 0)
            continue;
        if (step.unit == DateGridUnit::Month) {
            const DateTimeValue::Parts a = DateTimeValue::ToParts(positions[i - 1]);
            const DateTimeValue::Parts b = DateTimeValue::ToParts(positions[i]);
            EXPECT_EQ((b.year - a.year) * 12 + b.month - a.month, step.multiplier);
        } else {
            EXPECT_NEAR(positions[i] - positions[i - 1], step.Days(), Second / 2) << "label " << i;
        }
    }

    // The second line shows on the first label and where it changes only.
    const std::vector<DateLabel> labels = DataGraph::DateLabels(positions, step);
    const bool daily = step.unit == DateGridUnit::Day || step.unit == DateGridUnit::Month;
    const char16_t* coarse = daily ? u"yyyy" : u"yyyy/mm/dd";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString shown = DateTimeValue::Format(positions[i], coarse);
        const bool changes = i == 0 || shown != DateTimeValue::Format(positions[i - 1], coarse);
        EXPECT_EQ(labels[i].second_line, changes ? shown : QString()) << "label " << i;
    }

    // In the picture every label of the first line stands apart, inside the picture.
    const ChannelView& view = data.channels[0].view;
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, view, QSizeF(size));
    const int plotBottom = scale.Row(view.bottom_value);
    const QFontMetricsF metrics = DataGraph::GraphMetrics(DataGraph::LabelPoints);
    const int top = static_cast<int>(std::ceil(plotBottom + 0.5 * metrics.height()));
    const auto firstLine = TextRuns(view.graph_image, top, top + static_cast<int>(metrics.height()), 5);
    ASSERT_EQ(firstLine.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double x = scale.ToPixel(positions[i] - dates.center, 0).x();
        EXPECT_LE(firstLine[i].first, x) << "label " << i;
        EXPECT_GE(firstLine[i].second, x) << "label " << i;
    }
}

const SpanCase Spans[] = {
    {"OneMinute", 1.0 / 1440}, {"TenMinutes", 10.0 / 1440}, {"OneHour", 1.0 / 24}, {"SixHours", 0.25},
    {"OneDay", 1.0},           {"ThreeDays", 3.0},          {"TwoWeeks", 14.0},    {"FiftyEightDays", 58.0},
    {"OneYear", 365.0},
};

std::vector<AxisCase> Cases()
{
    std::vector<AxisCase> cases;
    for (int width : {600, 1000})
        for (const SpanCase& span : Spans)
            cases.push_back({span, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Spans, TimeAxisTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                             return std::string(info.param.span.name) + "_" + std::to_string(info.param.width);
                         });

TEST(TimeAxisLabelTest, TheFirstDateMovesLeftToClearTheNextDayAndStaysInThePicture)
{
    // Ten hours from 22:10 at 600 pixels: ten labels an hour apart, too close for two dates
    // side by side, and the first (23:00) is followed by midnight, both with a date.
    const double start = FromParts(2026, 10, 3, 22, 10, 0);
    DataSet data = MakeData(EvenStamps(start, 601, 1.0 / 1440), std::vector<double>(601, 20.3));
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    const QSize size(600, 250);
    DataGraph::GraphDraw(data, dates, 0, size);
    const std::vector<double> positions =
        DataGraph::DateGridPositions(dates.view_start, dates.view_end, dates.date_grid_step, 100);
    const std::vector<DateLabel> labels = DataGraph::DateLabels(positions, dates.date_grid_step);
    ASSERT_EQ(dates.date_grid_step, (DateGridStep{DateGridUnit::Hour, 1}));
    ASSERT_GE(labels.size(), 2u);
    ASSERT_EQ(labels[0].second_line, QStringLiteral("2026/10/03"));
    ASSERT_EQ(labels[1].second_line, QStringLiteral("2026/10/04"));
    const ChannelView& view = data.channels[0].view;
    SavePicture(view.graph_image, QStringLiteral("time_axis_first_date_moved"));

    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, view, QSizeF(size));
    const QFontMetricsF metrics = DataGraph::GraphMetrics(DataGraph::LabelPoints);
    const int top = static_cast<int>(std::ceil(scale.Row(view.bottom_value) + 1.5 * metrics.height())) + 1;
    const auto secondLine = TextRuns(view.graph_image, top, top + static_cast<int>(metrics.height()) - 2, 5);
    ASSERT_EQ(secondLine.size(), 2u) << "two dates that do not touch";
    EXPECT_GE(secondLine[0].first, 0);
    const double midnight = scale.ToPixel(positions[1] - dates.center, 0).x();
    EXPECT_NEAR((secondLine[1].first + secondLine[1].second) / 2.0, midnight, 2.0) << "centred under midnight";
}

} // namespace
