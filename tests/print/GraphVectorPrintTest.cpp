#include "RecDataPrintOut.h"

#include "GraphDraw.h"
#include "LimitLines.h"
#include "PdfText.h"
#include "PrintTestData.h"
#include "PrintedPages.h"
#include "PrintText.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using RecDataPrintOut::PrintJob;

constexpr int Dpi = 100;
constexpr double PointsPerInch = 72.0;
constexpr double MmPerInch = 25.4;

class VectorPrintTest : public ::testing::Test {
protected:
    QString PdfPath() const { return m_folder.filePath(QStringLiteral("print.pdf")); }

    RecDataPrintOut::PrintResult Print(const PrintJob& job)
    {
        auto writer = RecDataPrintOut::NewPdfWriter(PdfPath(), QStringLiteral("test"));
        return RecDataPrintOut::Print(*writer, job);
    }

    QTemporaryDir m_folder;
};

TEST_F(VectorPrintTest, GraphsAreLinesAndSearchableTextInsideTheirFrames)
{
    DataSet data = PrintTest::MinuteData(240, 2);
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    // The pictures as a wide, low window shows them: they give the proportions only.
    DataGraph::GraphDrawAll(data, dates, {true, true}, QSize(1400, 260));
    DataGraph::GraphDrawAll(data, dates, {true, true}, QSize(1400, 260));
    PrintJob job;
    job.kind = RecDataPrintOut::GraphPrint;
    job.info_text = PrintText::DataInfo(data, QStringLiteral("Oven test"));
    job.graph_image = RecDataPrintOut::DisplayedGraphs(data);
    job.data = &data;
    job.dates = &dates;
    ASSERT_TRUE(Print(job).ok);

    EXPECT_EQ(PdfText::ImageCount(PdfPath()), 0) << "no raster picture of a graph";
    const QString text = PdfText::Pages(PdfPath()).join(QString());
    for (const ChannelData& channel : data.channels)
        EXPECT_TRUE(text.contains(DataGraph::ChannelName(channel.view))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Minimum")));

    const QList<PdfText::Word> words = PdfText::Words(PdfPath(), 1);
    ASSERT_FALSE(words.isEmpty());
    const QImage page = PdfText::PageImage(PdfPath(), 1, Dpi);
    ASSERT_FALSE(page.isNull());
    const QList<int> frames = PdfText::DarkRows(page);
    ASSERT_GE(frames.size(), 4); // top and bottom of two frames
    static const QRegularExpression timeLabel(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    int timeLabels = 0;
    // The footer's print time is no label of a graph.
    const double footerTop = (297.0 - 20.0) / MmPerInch * PointsPerInch;
    for (const PdfText::Word& word : words) {
        // No printed text below 7 point: a word's box is at least its font size high.
        EXPECT_GE(word.box.height(), 7.0) << word.text.toStdString();
        if (!timeLabel.match(word.text).hasMatch() || word.box.top() > footerTop)
            continue;
        ++timeLabels;
        const double top = word.box.top() * Dpi / PointsPerInch;
        const double bottom = word.box.bottom() * Dpi / PointsPerInch;
        // The frame passes below the label, never through it.
        for (int row : frames)
            EXPECT_FALSE(row >= top && row <= bottom) << word.text.toStdString() << " at row " << row;
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [&](int row) { return row > bottom; }));
    }
    EXPECT_GT(timeLabels, 4);

    // Dark on white: the paper stays white, the data line is the print colour.
    int dark = 0;
    int line = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            dark += qGray(pixel) < 100 ? 1 : 0;
            line += PdfText::NearColour(pixel, DataGraph::PrintColours.line) ? 1 : 0;
        }
    }
    EXPECT_LT(dark, page.width() * page.height() / 20);
    EXPECT_GT(line, page.width() / 4);
}

// A data set printed as a newly opened window shows it renders no picture: the print's
// memory follows the samples, not the number or the size of its graphs. It prints the
// graphs, the pages and the statistics a print from the window's pictures does.
TEST_F(VectorPrintTest, GraphsAsOpenedRenderNoPicture)
{
    const QSize size(4000, 1500);
    DataSet data = PrintTest::MinuteData(240, 3);
    DateView dates;
    PrintJob job;
    job.info_text = PrintText::DataInfo(data, QStringLiteral("Oven test"));
    RecDataPrintOut::GraphsAsOpened(job, data, dates, size);

    EXPECT_TRUE(job.graph_image.empty());
    for (const ChannelData& channel : data.channels)
        EXPECT_TRUE(channel.view.graph_image.isNull()) << DataGraph::ChannelName(channel.view).toStdString();
    EXPECT_EQ(job.graph_size, (std::vector<QSize>{size, size, QSize()})) << "the dew point is not shown at first";
    ASSERT_TRUE(Print(job).ok);
    const QStringList pages = PdfText::Pages(PdfPath());
    const QString text = pages.join(QString());
    EXPECT_EQ(PdfText::ImageCount(PdfPath()), 0);
    EXPECT_TRUE(text.contains(DataGraph::ChannelName(data.channels[0].view)));
    EXPECT_TRUE(text.contains(DataGraph::ChannelName(data.channels[1].view)));
    EXPECT_FALSE(text.contains(DataGraph::ChannelName(data.channels[2].view)));
    // Each graph's statistics line: 20.00 to 32.25 for the temperature, 30.00 to 42.25 for
    // the humidity.
    for (const char* value : {"20.00", "32.25", "30.00", "42.25"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(value))) << value;

    DataSet pictured = PrintTest::MinuteData(240, 3);
    DateView shown;
    DataGraph::DateViewInit(shown, pictured);
    DataGraph::GraphDrawAll(pictured, shown, RecDataPrintOut::WindowDisplay(pictured), size);
    PrintJob fromPictures = job;
    fromPictures.graph_size.clear();
    fromPictures.graph_image = RecDataPrintOut::DisplayedGraphs(pictured);
    fromPictures.data = &pictured;
    fromPictures.dates = &shown;
    ASSERT_TRUE(Print(fromPictures).ok);
    EXPECT_EQ(PdfText::Pages(PdfPath()).size(), pages.size());
}

// The limits are drawn across the plot at their values, as on the screen; one outside the
// shown value range is not drawn, as on the screen.
TEST_F(VectorPrintTest, GraphsCarryTheirLimitLinesAtTheLimitsValues)
{
    DataSet data = PrintTest::MinuteData(240, 2);
    DateView dates;
    PrintJob job;
    job.print_info = false;
    RecDataPrintOut::GraphsAsOpened(job, data, dates, QSize(900, 300));
    job.footer = {QStringLiteral("oven.csv"), PrintTest::FirstStamp()};

    ASSERT_TRUE(Print(job).ok);
    const QImage plain = PdfText::PageImage(PdfPath(), 1, Dpi);
    ASSERT_FALSE(plain.isNull());
    EXPECT_FALSE(PdfText::HasColour(plain, LimitLines::PaperHighColour));
    EXPECT_FALSE(PdfText::HasColour(plain, LimitLines::PaperLowColour));

    // Temperatures 20.00 .. 32.25, humidities 30.00 .. 42.25.
    data.channels[0].limits = ChannelLimits{22.0, 30.0};
    data.channels[1].limits = ChannelLimits{std::nullopt, 90.0};
    ASSERT_TRUE(Print(job).ok);
    const QStringList pages = PdfText::Pages(PdfPath());
    ASSERT_EQ(pages.size(), 1);
    PrintTest::ExpectFooters(pages, QStringLiteral("oven.csv"), QStringLiteral("2024/03/05 00:00:00"));
    const QImage page = PdfText::PageImage(PdfPath(), 1, Dpi);
    ASSERT_FALSE(page.isNull());

    // The first graph spans the printable width below the top margin and the gap, 0.4 of
    // its width high (the least proportion of a printed graph).
    auto writer = RecDataPrintOut::NewPdfWriter(PdfPath() + QStringLiteral(".unused"), QString());
    const PrintLayout layout = PrintLayout::For(*writer);
    const QRectF target(layout.left, layout.top + PrintLayout::BlockGap, layout.right - layout.left,
                        0.4 * (layout.right - layout.left));
    const double pixelsPerMm = 96.0 / MmPerInch;
    const QSizeF size = target.size() * pixelsPerMm;
    DateView shownDates = dates;
    ChannelView view = data.channels[0].view;
    ASSERT_TRUE(DataGraph::PaintLayout(shownDates, view, size));
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(shownDates, view, size);
    const auto row = [&](double value) {
        const double mm = target.top() + scale.ToPixel(0.0, value).y() / pixelsPerMm;
        return static_cast<int>(std::lround(mm * Dpi / MmPerInch));
    };
    const auto across = [&](int y, const QColor& colour) {
        int count = 0;
        for (int x = 0; x < page.width(); ++x) {
            for (int dy = -1; dy <= 1; ++dy)
                count += PdfText::NearColour(page.pixel(x, y + dy), colour) ? 1 : 0;
        }
        return count;
    };
    const int plotWidth = static_cast<int>(target.width() * Dpi / MmPerInch) * 3 / 4;
    for (const auto& [value, colour] : {std::pair{30.0, LimitLines::PaperHighColour},
                                        std::pair{22.0, LimitLines::PaperLowColour}}) {
        const int y = row(value);
        // Dashed: most of the plot's width.
        EXPECT_GT(across(y, colour), plotWidth / 2) << value;
        EXPECT_EQ(across(y - 8, colour), 0) << value;
        EXPECT_EQ(across(y + 8, colour), 0) << value;
    }
    // The humidity's 90 lies above its range: only the temperature's two lines are there.
    int highRows = 0;
    for (int y = 1; y + 1 < page.height(); ++y)
        highRows += across(y, LimitLines::PaperHighColour) > plotWidth / 2 ? 1 : 0;
    EXPECT_LE(highRows, 3);
}

TEST_F(VectorPrintTest, TheListCarriesRightAlignedRowNumbers)
{
    const DataSet data = PrintTest::MinuteData(30, 2);
    PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.print_info = false;
    job.data = &data;
    job.first = 5;
    job.last = 12;
    ASSERT_TRUE(Print(job).ok);

    const QStringList lines = PdfText::Lines(PdfText::Pages(PdfPath()).join(QString()));
    for (int s = job.first; s <= job.last; ++s) {
        const QString start = QString::number(s) + QLatin1Char(' ');
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(start) && line.contains(PrintTest::StampText(data, s));
        })) << "row " << s;
    }
    // The numbers end at one edge whatever their length.
    double nineRight = -1.0;
    double twelveRight = -1.0;
    double nineLeft = -1.0;
    double twelveLeft = -1.0;
    for (const PdfText::Word& word : PdfText::Words(PdfPath(), 1)) {
        if (word.text == QStringLiteral("9") && nineRight < 0) {
            nineRight = word.box.right();
            nineLeft = word.box.left();
        }
        if (word.text == QStringLiteral("12") && twelveRight < 0) {
            twelveRight = word.box.right();
            twelveLeft = word.box.left();
        }
    }
    ASSERT_GT(nineRight, 0.0);
    ASSERT_GT(twelveRight, 0.0);
    EXPECT_NEAR(nineRight, twelveRight, 0.5);
    EXPECT_GT(nineLeft, twelveLeft + 1.0);
}

} // namespace
