#include "ReportPrintOut.h"

#include "DateView.h"
#include "GraphDraw.h"
#include "LimitLines.h"
#include "PdfText.h"
#include "PrintTestData.h"
#include "PrintText.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The report of a window's own data set, zoomed to its first 20 minutes: the page shows the
// whole recording with both limits (which lie outside the values), and the window's views
// are as they were afterwards.
TEST(ReportPrintOut, BorrowedViewsShowTheWholeRecordingAndAreGivenBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    DataSet data = PrintTest::MinuteData(120, 2);
    data.channels[0].limits = ChannelLimits{10.0, 40.0};
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    dates.view_end = dates.view_start + 19 * DateTimeValue::OneMinute;
    DataGraph::GraphDrawAll(data, dates, {true, true}, QSize(900, 300));
    std::vector<ChannelView> before;
    for (const ChannelData& channel : data.channels)
        before.push_back(channel.view);

    ReportPrintOut::ReportJob job;
    job.info_text = ReportPrintOut::InfoText(data, PrintText::DataFormCaption(data));
    job.file_name = QStringLiteral("oven.csv");
    {
        auto writer = RecDataPrintOut::NewPdfWriter(pdf, QStringLiteral("report"));
        ASSERT_TRUE(ReportPrintOut::Print(*writer, job, data).ok);
    }

    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        const ChannelView& view = data.channels[i].view;
        EXPECT_EQ(view.top_value, before[i].top_value) << i;
        EXPECT_EQ(view.bottom_value, before[i].bottom_value) << i;
        EXPECT_EQ(view.view_min_index, before[i].view_min_index) << i;
        EXPECT_EQ(view.view_max_index, before[i].view_max_index) << i;
        EXPECT_EQ(view.view_average, before[i].view_average) << i;
        EXPECT_EQ(view.graph_image.cacheKey(), before[i].graph_image.cacheKey()) << i;
    }

    EXPECT_EQ(PdfText::ImageCount(pdf), 0) << "no raster picture of a graph";
    const QString text = PdfText::Pages(pdf).join(QString());
    // Samples 1..120 at 20 + (i % 50) x 0.25: the whole recording's extremes, not the zoom's.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Minimum 20\\.00 +Maximum 32\\.25 +Average"))))
        << text.toStdString();
    // The footer every printed page has.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("oven\\.csv +page 1 of 1 +Printed "))))
        << text.toStdString();
    const QImage page = PdfText::PageImage(pdf, 1, 100);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperHighColour));
    EXPECT_TRUE(PdfText::HasColour(page, LimitLines::PaperLowColour));
}

} // namespace
