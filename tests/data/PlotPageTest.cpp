/*
 * Checks that PlotPage::Render stacks the chosen channels' graphs into one picture without leaving
 * a graph_image on any channel. Each band of the page must equal what GraphDraw draws for that
 * channel alone at the band's size, on a fresh copy of the data.
 */
#include "PlotPage.h"

#include "GraphDraw.h"
#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

DataSet ThreeChannels()
{
    // Index 0 of the stamps is a placeholder, and each channel array starts with its kind.
    std::vector<double> stamps{0.0};
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    for (int i = 0; i < 600; ++i) {
        stamps.push_back(DateTimeValue::FromParts(2024, 3, 5, 13, 0, 0) + i * DateTimeValue::OneMinute);
        channels[0].push_back(21.0 + (i % 40) * 0.1);
        channels[1].push_back(55.0 - (i % 30) * 0.5);
        channels[2].push_back(9.0 + (i % 20) * 0.2);
    }
    DataSet data;
    data.AllDataSet(channels, stamps, {0}, DataFormFile, {});
    return data;
}

// Besides the page no picture is kept, however many graphs it holds: the page's graphs are
// those the renderer draws alone.
TEST(PlotPageTest, KeepsNoPictureBesideThePage)
{
    DataSet data = ThreeChannels();
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    const QSize size(800, 600);
    // Two channels on an 800 × 600 page make two 800 × 300 bands: channel 0 at top 0 and channel 2
    // at top 300, as the loop below checks.
    const QImage page = PlotPage::Render(data, dates, {0, 2}, size);

    ASSERT_EQ(page.size(), size);
    for (const ChannelData& channel : data.channels)
        EXPECT_TRUE(channel.view.graph_image.isNull()) << DataGraph::ChannelName(channel.view).toStdString();
    for (const auto& [channel, top] : {std::pair{0, 0}, std::pair{2, 300}}) {
        // Each comparison uses fresh data, so nothing drawn for the page can reach it.
        DataSet alone = ThreeChannels();
        DateView aloneDates;
        DataGraph::DateViewInit(aloneDates, alone);
        DataGraph::GraphDraw(alone, aloneDates, channel, QSize(800, 300));
        EXPECT_EQ(page.copy(0, top, 800, 300), alone.channels[static_cast<std::size_t>(channel)].view.graph_image)
            << "channel " << channel;
    }
}

} // namespace
