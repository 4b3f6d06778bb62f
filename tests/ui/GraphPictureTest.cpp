/*
 * Tests a pair of graph pictures that share one navigator, one time view and one data set. The
 * fixture builds a shown window with two graph rows, each with its value buttons, and a row of
 * time buttons, over two hours of one-a-minute samples. Each test clicks, holds, drags, hovers or
 * changes limits, then checks the shared DateView, the per-channel views and counts of colours in
 * grabbed images. Pixel positions come from the drawing's own scale through PixelOf, so they
 * follow the current view and must be taken before a change to it. Grabs may be denser than
 * logical pixels, so every count converts logical areas to device pixels.
 */
#include "AccessibilityCheck.h"
#include "GraphButtons.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "LimitLines.h"
#include "TestPrinters.h"

#include <QAbstractButton>
#include <QDir>
#include <QtMath>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double Start = 45356.5; // 2024-03-05 12:00
// Stamps are in days, so a minute is 1/1440 of a day and Start + 120 * Minute lies two hours after
// Start.
constexpr double Minute = 1.0 / 1440.0;
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

// Creates the folder first; the save's result is not checked, so the files are only for looking
// at.
void SavePicture(const QImage& image, const QString& name)
{
    const QDir dir(QStringLiteral(KELVARIN_TEST_PICTURES));
    dir.mkpath(QStringLiteral("."));
    image.save(dir.filePath(name + QStringLiteral(".png")));
}

// Counts in a grabbed picture; `area` is in logical pixels, the picture may be denser.
int CountPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    // The origin is floored and the size ceiled, so a partly covered device pixel counts. At ratio
    // 1.5, the area (10, 10, 5, 3) becomes origin (15, 15) and size (8, 5).
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(qFloor(area.left() * ratio), qFloor(area.top() * ratio)),
                       QSize(qCeil(area.width() * ratio), qCeil(area.height() * ratio)));
    int count = 0;
    // Parts of the area outside the image are dropped; an area wholly outside counts 0.
    const QRect box = device.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
    return count;
}

// Two graphs (temperature and humidity) of two hours at one sample a minute, with their
// buttons, in a shown window.
struct GraphWindow : ::testing::Test {
    DataSet data;
    DateView dates;
    std::unique_ptr<QWidget> window;
    GraphNavigator* navigator = nullptr;
    GraphPicture* pictures[2] = {};

    void SetUp() override
    {
        // Each vector starts with an entry ahead of the samples: stamp 0.0 and the channel codes
        // 11 and 13, the same layout that the AllDataSet call in the name test gets.
        std::vector<double> stamps{0.0};
        std::vector<std::vector<double>> channels{{11}, {13}};
        // i runs from 0 to 120 inclusive, so there are 121 samples. Temperature rises from 20 to
        // 22 and humidity falls from 50 to 40, which gives the minimum, maximum and average
        // expected in the accessible description.
        for (int i = 0; i <= 120; ++i) {
            stamps.push_back(Start + i * Minute);
            channels[0].push_back(20.0 + i / 60.0);
            channels[1].push_back(50.0 - i / 12.0);
        }
        // One mark per stamp, header entry included; index 1 flags the first sample.
        std::vector<int> marks(stamps.size(), 0);
        marks[1] = 1;
        data.AllDataSet(channels, stamps, marks, DataFormDownload, {});
        // Sets the time view from the loaded data, so it has to follow AllDataSet.
        DataGraph::DateViewInit(dates, data);

        window = std::make_unique<QWidget>();
        // The navigator is built before the pictures and buttons, which take it by reference. The
        // window owns it and the other widgets, so these raw pointers live exactly as long as
        // window.
        navigator = new GraphNavigator(data, dates, window.get());
        auto* layout = new QVBoxLayout(window.get());
        for (int i = 0; i < 2; ++i) {
            auto* row = new QHBoxLayout;
            pictures[i] = new GraphPicture(*navigator, i, window.get());
            // PixelOf and the size checks assume this 600 by 250 size, so they have to change
            // together.
            pictures[i]->setFixedSize(600, 250);
            row->addWidget(pictures[i]);
            row->addWidget(new GraphValueButtons(*navigator, i, window.get()));
            layout->addLayout(row);
        }
        layout->addWidget(new GraphTimeButtons(*navigator, window.get()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(1); // the redraw scheduled by the first resize
        // Proves that the first drawing has been made at the widget's own device pixel ratio
        // before any test reads pixels.
        ASSERT_EQ(data.channels[0].view.graph_image.size(),
                  DataGraph::PictureDeviceSize(QSize(600, 250), pictures[0]->devicePixelRatioF()));
        ASSERT_EQ(data.channels[0].view.graph_image.devicePixelRatio(), pictures[0]->devicePixelRatioF());
    }

    template <typename T = QAbstractButton>
    T* Find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }

    // Times are passed to the scale relative to dates.center, so the result depends on the view at
    // the moment of the call.
    QPoint PixelOf(int channel, double t, double value) const
    {
        return DataGraph::ScaleOf(dates, data.channels[static_cast<std::size_t>(channel)].view, QSizeF(600, 250))
            .ToPixel(t - dates.center, value)
            .toPoint();
    }
};

TEST_F(GraphWindow, EveryControlHasItsNameAndAnAccessibleName)
{
    const QStringList names = {
        "G_Date_Zoom_In_Command", "G_Date_Zoom_Out_Command", "G_Left_Command", "G_Right_Command",
        "G_Just_Command",         "G_ZOOM_IN_Command_0",     "G_ZOOM_OUT_Command_0", "G_UP_Command_0",
        "G_DOWN_Command_1",       "GraphPicture_0",          "GraphPicture_1"};
    for (const QString& name : names) {
        QWidget* control = Find<QWidget>(name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name.toStdString();
        // Each control must accept Tab focus, not only clicks or wheel.
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << name.toStdString();
    }
    EXPECT_EQ(Find<QWidget>("GraphPicture_1")->accessibleDescription(),
              QStringLiteral("Humidity [%RH], 121 samples; in view: minimum 40.00, maximum 50.00, average 45.00"));
    EXPECT_EQ(Find<QAbstractButton>("G_Just_Command")->text(), QStringLiteral("All range display"));
}

// Tab goes through each graph and its value buttons, row by row, then the time buttons.
TEST_F(GraphWindow, KeyboardAndScreenReaderReachEveryControlInLayoutOrder)
{
    ExpectAccessible(window.get());
    EXPECT_EQ(TabOrder(window.get()),
              (QStringList{"GraphPicture_0", "G_ZOOM_IN_Command_0", "G_ZOOM_OUT_Command_0", "G_UP_Command_0",
                           "G_DOWN_Command_0", "GraphPicture_1", "G_ZOOM_IN_Command_1", "G_ZOOM_OUT_Command_1",
                           "G_UP_Command_1", "G_DOWN_Command_1", "G_Date_Zoom_In_Command",
                           "G_Date_Zoom_Out_Command", "G_Left_Command", "G_Right_Command", "G_Just_Command"}));
}

// A window may make its graph before its data arrive; the name then comes with the data.
TEST(GraphPictureName, FollowsTheDataThatArriveAfterThePicture)
{
    // No fixture: the picture is made over empty data, and it must already pass the accessibility
    // check.
    DataSet data;
    DateView dates;
    QWidget window;
    auto* navigator = new GraphNavigator(data, dates, &window);
    auto* picture = new GraphPicture(*navigator, 0, &window);
    window.show();
    EXPECT_EQ(AccessibilityProblems(&window), QStringList{});

    // The only channel here is humidity (code 13), so the name follows the channel code, not the
    // picture's index 0.
    data.AllDataSet({{13, 50.0}}, {0.0, Start}, {0, 1}, DataFormDownload, {});
    DataGraph::DateViewInit(dates, data);
    // The name and description change only when the graphs are drawn again.
    navigator->RedrawAll();
    EXPECT_EQ(picture->accessibleName(), QStringLiteral("Humidity [%RH] graph"));
    EXPECT_TRUE(picture->accessibleDescription().startsWith(QStringLiteral("Humidity [%RH], 1 samples")))
        << picture->accessibleDescription().toStdString();
}

TEST_F(GraphWindow, AClickGivesOneStepAndHoldingRepeats)
{
    QAbstractButton* zoomIn = Find("G_Date_Zoom_In_Command");
    const double span = dates.view_end - dates.view_start;
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    // Waits past the hold delay to prove that a short click gives exactly one step, shrinking the
    // span by a factor of 1.05.
    QTest::qWait(GraphNavigation::HoldDelayMs + 100);
    EXPECT_NEAR(dates.view_end - dates.view_start, span / 1.05, 1e-9);

    QTest::mousePress(zoomIn, Qt::LeftButton);
    QTest::qWait(GraphNavigation::HoldDelayMs + 220);
    QTest::mouseRelease(zoomIn, Qt::LeftButton);
    const double held = dates.view_end - dates.view_start;
    // Counts the steps after the first one: if held is span / 1.05^4, then log(1.05^3) / log(1.05)
    // rounds to 3.
    const int steps = static_cast<int>(std::lround(std::log(span / 1.05 / held) / std::log(1.05)));
    EXPECT_GE(steps, 3);
    // After release the repeating stops, so 150 ms later the span is the same.
    QTest::qWait(150);
    EXPECT_EQ(dates.view_end - dates.view_start, held);
    // Every picture was drawn for the new view.
    EXPECT_EQ(data.channels[1].view.graph_image.size(),
              DataGraph::PictureDeviceSize(QSize(600, 250), pictures[1]->devicePixelRatioF()));
    EXPECT_FALSE(navigator->State().button_held);
}

TEST_F(GraphWindow, ValueButtonsChangeOnlyTheirGraphAndAllRangeRestoresEverything)
{
    const double top1 = data.channels[1].view.top_value;
    QTest::mouseClick(Find("G_UP_Command_0"), Qt::LeftButton);
    // One UP step on graph 0 adds 5% of its 7-wide range (17.5 to 24.5), giving 24.85; graph 1
    // stays as it was.
    EXPECT_DOUBLE_EQ(data.channels[0].view.top_value, 24.5 + 0.05 * 7.0);
    EXPECT_EQ(data.channels[1].view.top_value, top1);
    QTest::mouseClick(Find("G_Right_Command"), Qt::LeftButton);
    EXPECT_GT(dates.view_start, Start);
    // All range brings back both the full two-hour time view and the value ranges.
    QTest::mouseClick(Find("G_Just_Command"), Qt::LeftButton);
    EXPECT_EQ(dates.view_start, Start);
    EXPECT_EQ(dates.view_end, Start + 120 * Minute);
    EXPECT_EQ(data.channels[0].view.top_value, 24.5);
}

TEST_F(GraphWindow, ADragShowsItsBoxOverTheSnapshotAndZoomsOnRelease)
{
    // A copy of the drawn image; after the drag move, the stored image must still equal it, so the
    // box is painted over it by the widget and not into it.
    const QImage snapshot = data.channels[0].view.graph_image;
    const QPoint from = PixelOf(0, Start + 30 * Minute, 23.0);
    const QPoint to = PixelOf(0, Start + 60 * Minute, 21.0);
    QTest::mousePress(pictures[0], Qt::LeftButton, {}, from);
    QTest::mouseMove(pictures[0], to);
    const QImage shown = pictures[0]->grab().toImage();
    SavePicture(shown, QStringLiteral("widget_drag_box"));
    // A strip three pixels high along the box's top edge, two pixels in from each end, must be
    // mostly white.
    EXPECT_GT(CountPixels(shown, QRect(from.x() + 2, from.y() - 1, to.x() - from.x() - 4, 3), White), 10);
    EXPECT_EQ(data.channels[0].view.graph_image, snapshot);

    QTest::mouseRelease(pictures[0], Qt::LeftButton, {}, to);
    // Taken after the release, so it reflects the zoomed view.
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, data.channels[0].view, QSizeF(600, 250));
    // The box as the pointer's pixels give it: a time view of about 30 minutes.
    EXPECT_NEAR(dates.view_start, Start + 30 * Minute, 0.5 * Minute);
    EXPECT_NEAR(dates.view_end, Start + 60 * Minute, 0.5 * Minute);
    EXPECT_NEAR(data.channels[0].view.top_value, 23.0, 0.1);
    EXPECT_NEAR(data.channels[0].view.bottom_value, 21.0, 0.1);
    // Value zoom applies only to the dragged graph; the other keeps its top of 52.5.
    EXPECT_EQ(data.channels[1].view.top_value, 52.5);
    EXPECT_TRUE(scale.IsValid());
}

TEST_F(GraphWindow, AThirtySecondDragIsShownRedAndCrossedAndChangesNothing)
{
    const DateView before = dates;
    // 30 seconds are about 2 pixels here.
    const QPoint from = PixelOf(0, Start + 30 * Minute, 23.5);
    const QPoint to = PixelOf(0, Start + 30.5 * Minute, 20.5);
    QTest::mousePress(pictures[0], Qt::LeftButton, {}, from);
    QTest::mouseMove(pictures[0], to);
    const QImage shown = pictures[0]->grab().toImage();
    SavePicture(shown, QStringLiteral("widget_drag_refused"));
    // A five-pixel-wide strip down from the start point holds the refused box's red vertical edge.
    EXPECT_GT(CountPixels(shown, QRect(from.x() - 1, from.y(), 5, to.y() - from.y()), Red), 10);
    QTest::mouseRelease(pictures[0], Qt::LeftButton, {}, to);
    EXPECT_EQ(dates.view_start, before.view_start);
    EXPECT_EQ(dates.view_end, before.view_end);
    // After the release, no red is left anywhere in the picture.
    EXPECT_EQ(CountPixels(pictures[0]->grab().toImage(), pictures[0]->rect(), Red), 0);
}

TEST_F(GraphWindow, MovingThePointerReadsTheNearestSampleOnEveryGraph)
{
    const QPoint at = PixelOf(0, Start + 45 * Minute, 21.0);
    QTest::mouseMove(pictures[0], at);
    // The read-out counts the header entry, so the sample at 45 minutes (i = 45) is number 46.
    EXPECT_EQ(navigator->ReadOutSample(), 46);
    const QImage first = pictures[0]->grab().toImage();
    const QImage second = pictures[1]->grab().toImage();
    SavePicture(second, QStringLiteral("widget_read_out"));
    // Humidity at 45 minutes is 50 - 45 / 12 = 46.25; the box around it is two pixels wider than
    // the ring's radius.
    const QPoint dot = PixelOf(1, Start + 45 * Minute, 50.0 - 45 / 12.0);
    // The marker is a ring round the sample.
    const int ring = static_cast<int>(GraphNavigation::ReadOutRingRadius) + 2;
    const QSize box(2 * ring + 1, 2 * ring + 1);
    EXPECT_GT(CountPixels(second, QRect(dot - QPoint(ring, ring), box), Red), 0);
    // Temperature at 45 minutes is 20 + 45 / 60 = 20.75.
    const QPoint dot0 = PixelOf(0, Start + 45 * Minute, 20.75);
    EXPECT_GT(CountPixels(first, QRect(dot0 - QPoint(ring, ring), box), Red), 0);

    // Drawing the graphs again replaces the pictures, read-out included.
    QTest::mouseClick(Find("G_Date_Zoom_Out_Command"), Qt::LeftButton);
    // Zooming out draws the pictures again, which clears the read-out to 0 and removes its red.
    EXPECT_EQ(navigator->ReadOutSample(), 0);
    EXPECT_EQ(CountPixels(pictures[1]->grab().toImage(), pictures[1]->rect(), Red), 0);
}

// Pixels of `colour` in a grab outside the box round a read-out's ring.
int CountOutsideRing(const QImage& image, const QColor& colour, QPoint dot)
{
    // One pixel more margin than the boxes in the read-out test, so that all of the ring falls in
    // the part that is taken away.
    const int ring = static_cast<int>(GraphNavigation::ReadOutRingRadius) + 3;
    // The whole picture in logical pixels, matching what CountPixels expects.
    const QSize logical = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
    return CountPixels(image, QRect(QPoint(0, 0), logical), colour)
           - CountPixels(image, QRect(dot - QPoint(ring, ring), QSize(2 * ring + 1, 2 * ring + 1)), colour);
}

TEST_F(GraphWindow, TheReadOutHidesNeitherTheLineNorALimitLine)
{
    // The rising line runs through the places right above and left below the sample, and the
    // limit line right above it.
    data.channels[0].limits.high = 21.2;
    pictures[0]->update();
    const QPoint dot = PixelOf(0, Start + 45 * Minute, 20.75);
    const QImage plain = pictures[0]->grab().toImage();
    const int line = CountOutsideRing(plain, QColor(0, 255, 255), dot);
    const int limit = CountOutsideRing(plain, LimitLines::ScreenHighColour, dot);
    // Makes sure that both lines are drawn before the read-out, so equal counts later mean
    // something.
    ASSERT_GT(line, 300);
    ASSERT_GT(limit, 100);

    QTest::mouseMove(pictures[0], dot);
    ASSERT_EQ(navigator->ReadOutSample(), 46);
    const QImage shown = pictures[0]->grab().toImage();
    SavePicture(shown, QStringLiteral("widget_read_out_clear_of_the_line"));
    // Equal counts outside the ring's box mean the read-out covers no pixel of the line or the
    // limit outside it.
    EXPECT_EQ(CountOutsideRing(shown, QColor(0, 255, 255), dot), line);
    EXPECT_EQ(CountOutsideRing(shown, LimitLines::ScreenHighColour, dot), limit);
    // The text is still beside the ring.
    int text = 0;
    const QImage light = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x) {
            // Device pixel to logical position, so that the near test works at any ratio.
            const QPoint logical = QPointF(x / light.devicePixelRatio(), y / light.devicePixelRatio()).toPoint();
            const bool near = std::abs(logical.y() - dot.y()) < 30 && std::abs(logical.x() - dot.x()) < 220;
            // Light grey pixels (red equal to blue, grey above 200) near the sample count as the
            // read-out's text.
            text += near && qGray(light.pixel(x, y)) > 200 && qRed(light.pixel(x, y)) == qBlue(light.pixel(x, y)) ? 1 : 0;
        }
    EXPECT_GT(text, 20);
}

TEST_F(GraphWindow, ALimitOutsideTheValueRangeShowsAsAnArrowAtTheEdgeWithItsValue)
{
    // The range is 17.5 to 24.5.
    data.channels[0].limits.high = 30.0;
    data.channels[0].limits.low = 10.0;
    pictures[0]->update();
    const QImage shown = pictures[0]->grab().toImage();
    SavePicture(shown, QStringLiteral("widget_limit_arrows"));
    const QPoint topRight = PixelOf(0, dates.view_end, 24.5);
    const QPoint bottomRight = PixelOf(0, dates.view_end, 17.5);
    const int side = static_cast<int>(LimitLines::ArrowSize);
    // The box sits just inside the right edge, below the top corner and above the bottom one.
    const QSize box(2 * side, side + 2);
    EXPECT_GE(CountPixels(shown, QRect(topRight - QPoint(2 * side, 0), box), LimitLines::ScreenHighColour), side * 2);
    EXPECT_GE(CountPixels(shown, QRect(bottomRight - QPoint(2 * side, side + 1), box), LimitLines::ScreenLowColour),
              side * 2);
    // The value beside the arrow, in the limit's colour.
    const auto reddish = [&](const QRect& area) {
        int count = 0;
        const qreal ratio = shown.devicePixelRatio();
        // QRect's bottom and right are inclusive, hence the + 1 before scaling to device pixels.
        for (int y = qFloor(area.top() * ratio); y < qCeil((area.bottom() + 1) * ratio); ++y)
            for (int x = qFloor(area.left() * ratio); x < qCeil((area.right() + 1) * ratio); ++x)
                count += qRed(shown.pixel(x, y)) > 150 && qGreen(shown.pixel(x, y)) < 120 ? 1 : 0;
        return count;
    };
    // The 50 pixels left of the high arrow must hold red text, the limit's value.
    EXPECT_GT(reddish(QRect(topRight.x() - 2 * side - 50, topRight.y(), 50, side + 2)), 10);
    // The other graph has no limits and shows no arrow.
    EXPECT_EQ(CountPixels(pictures[1]->grab().toImage(), pictures[1]->rect(), LimitLines::ScreenHighColour), 0);
}

TEST_F(GraphWindow, WithNavigationOffTheButtonsAndTheDragRestButTheReadOutWorks)
{
    // Turns off the buttons and the drag zoom; the read-out keeps working.
    navigator->SetNavigationEnabled(false);
    EXPECT_FALSE(Find("G_Date_Zoom_In_Command")->isEnabled());
    EXPECT_FALSE(Find("G_Just_Command")->isEnabled());
    EXPECT_FALSE(Find("G_DOWN_Command_1")->isEnabled());
    const DateView before = dates;
    QTest::mousePress(pictures[0], Qt::LeftButton, {}, PixelOf(0, Start + 30 * Minute, 23.0));
    QTest::mouseRelease(pictures[0], Qt::LeftButton, {}, PixelOf(0, Start + 60 * Minute, 21.0));
    EXPECT_EQ(dates.view_start, before.view_start);
    QTest::mouseMove(pictures[0], PixelOf(0, Start + 10 * Minute, 21.0));
    // Ten minutes is i = 10, so it is sample 11 once the header entry is counted.
    EXPECT_EQ(navigator->ReadOutSample(), 11);
}

} // namespace
