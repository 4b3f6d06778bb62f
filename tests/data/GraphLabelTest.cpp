#include "GraphTestSupport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

using namespace GraphTest;

struct EveryCase {
    double spacing;
    double textHeight;
    int every;
};

TEST(ValueLabelEveryTest, LabelsAreSpreadUntilTheyNoLongerTouch)
{
    const EveryCase cases[] = {{20.0, 13.0, 1}, {13.0, 13.0, 1}, {10.0, 13.0, 2}, {6.0, 13.0, 5},
                               {2.0, 13.0, 10}, {1.0, 13.0, 20}, {0.2, 13.0, 100}};
    for (const EveryCase& c : cases)
        EXPECT_EQ(DataGraph::ValueLabelEvery(c.spacing, c.textHeight), c.every) << c.spacing;
}

// Rows of the picture's value-label column that hold text, as runs (first, last).
std::vector<std::pair<int, int>> LabelRuns(const QImage& image, int right)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        if (CountTextPixels(image, QRect(0, y, right, 1)) == 0)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

TEST(ValueLabelTest, LabelsOfADenseGridNeverTouch)
{
    const double start = DateTimeValue::FromParts(2024, 3, 5, 0, 0, 0);
    std::vector<double> values;
    for (int i = 0; i < 121; ++i)
        values.push_back(30.0 + 24.0 * i / 120.0);
    DataSet data = MakeData(EvenStamps(start, 121, DateTimeValue::OneMinute), values, 13);
    // A range whose grid step of one puts the lines closer than a line of text.
    data.channels[0].view.bottom_value = 30.0;
    data.channels[0].view.top_value = 52.0;
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    const QSize size(600, 300);
    DataGraph::GraphDraw(data, dates, 0, size);
    DataGraph::GraphDraw(data, dates, 0, size);
    const ChannelView& view = data.channels[0].view;
    QImage measuring(1, 1, QImage::Format_RGB32);
    measuring.setDotsPerMeterX(3780);
    measuring.setDotsPerMeterY(3780);
    const QFontMetricsF labels(DataGraph::GraphFont(DataGraph::LabelPoints), &measuring);
    // The grid is denser than a line of text: on every line the labels would touch.
    ASSERT_LT(view.value_grid_step / view.value_per_pixel, labels.height());
    SavePicture(view.graph_image, QStringLiteral("dense_value_labels"));

    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, view, QSizeF(size));
    const int plotLeft = scale.Column(dates.view_start - dates.center);
    const int plotTop = scale.Row(view.top_value);
    const int plotBottom = scale.Row(view.bottom_value);
    std::vector<std::pair<int, int>> runs;
    for (const auto& run : LabelRuns(view.graph_image, plotLeft - 1)) {
        // Only the labels beside the plot area, not the channel name or time labels.
        if (run.first > plotTop - labels.height() && run.second < plotBottom + labels.height() / 2)
            runs.push_back(run);
    }
    ASSERT_GE(runs.size(), 3u);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const double before = (runs[i - 1].first + runs[i - 1].second) / 2.0;
        const double after = (runs[i].first + runs[i].second) / 2.0;
        EXPECT_GE(after - before, labels.height()) << "labels at rows " << before << " and " << after;
    }
}

} // namespace
