#include "StillClockFixture.h"
#include "HandedRecording.h"

#include "ApplicationStatus.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LiveRecording.h"

#include <QAbstractButton>
#include <QDir>
#include <QSignalSpy>
#include <QtMath>

#include <cmath>

namespace {

constexpr double Second = DateTimeValue::OneSecond;

void SavePicture(const QImage& image, const QString& name)
{
    const QDir dir(QStringLiteral(KELVARIN_TEST_PICTURES));
    dir.mkpath(QStringLiteral("."));
    image.save(dir.filePath(name + QStringLiteral(".png")));
}

// Light, grey-ish pixels: smoothed white text.
bool IsText(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qGray(pixel) > 128 && qRed(pixel) == qBlue(pixel) && qRed(pixel) == qGreen(pixel);
}

bool RowHasText(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (IsText(image, x, y))
            return true;
    }
    return false;
}

// The first and last rows (device pixels) of the time grid lines: the plot area's height,
// whatever the view. A grid line is a column of the grid's colour through the middle row,
// broken only where another line crosses it; it ends where the background begins.
std::pair<int, int> PlotRows(const QImage& image)
{
    const int middle = image.height() / 2;
    const int crossing = qCeil(2 * image.devicePixelRatio()); // a crossing line, 1 pixel wide
    const auto end = [&](int x, int direction) {
        int y = middle;
        int black = 0;
        for (int next = middle + direction; next >= 0 && next < image.height() && black <= crossing; next += direction) {
            if (image.pixelColor(x, next) == DataGraph::BackgroundColour) {
                ++black;
            } else {
                black = 0;
                y = next;
            }
        }
        return y;
    };
    int first = image.height();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, middle) != DataGraph::GridColour || image.pixelColor(x + 1, middle) == DataGraph::GridColour)
            continue;
        first = std::min(first, end(x, -1));
        last = std::max(last, end(x, +1));
    }
    return {first, last};
}

// Rows without text between the last text of `upper`'s bottom and the first of `lower`'s top,
// in device pixels of the grab of the two stacked pictures.
int BlankRowsBetween(const QImage& upper, const QImage& lower)
{
    int blank = 0;
    for (int y = upper.height() - 1; y >= 0 && !RowHasText(upper, y); --y)
        ++blank;
    for (int y = 0; y < lower.height() && !RowHasText(lower, y); ++y)
        ++blank;
    return blank;
}

// Temperature and humidity ten seconds apart, with a value on every grid line's way.
void OpenDownload(ApplicationCore& core, int samples)
{
    std::vector<std::vector<double>> channels{{11}, {13}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    for (int i = 0; i < samples; ++i) {
        stamps.push_back(FirstStamp + i * 10 * Second);
        marks.push_back(i == 0 ? 1 : 0);
        channels[0].push_back(-12.5 + std::sin(i / 30.0) * 4.0);
        channels[1].push_back(50.0 + std::cos(i / 40.0) * 20.0);
    }
    core.DataFormOpen(channels, stamps, marks, DataFormDownload, {});
}

enum class WindowState { Normal, Maximised };

class GraphLayoutTest : public StillClockFixture, public ::testing::WithParamInterface<WindowState> {
protected:
    static GraphPicture* Picture(DataForm* form, int channel)
    {
        return form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_%1").arg(channel));
    }

    // Renders the graphs again and waits until they show.
    static void Redrawn(DataForm* form, const std::function<void()>& action)
    {
        QSignalSpy redrawn(&form->Navigator(), &GraphNavigator::redrawnAll);
        action();
        if (redrawn.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !redrawn.isEmpty(); }, 2000));
        }
        QTest::qWait(1);
    }

    // The pictures' own grabs hold exactly what the window shows of them.
    static QImage Grab(DataForm* form, int channel) { return Picture(form, channel)->grab().toImage(); }

    static void ExpectLabelsClear(DataForm* form, const char* when)
    {
        const QImage upper = Grab(form, 0);
        const QImage lower = Grab(form, 1);
        const qreal ratio = upper.devicePixelRatio();
        const double lineHeight = DataGraph::GraphMetrics(DataGraph::LabelPoints).height();
        // The time labels lie inside their picture with room under them; the next graph's
        // name starts at its own top.
        EXPECT_GE(BlankRowsBetween(upper, lower), std::floor(0.3 * lineHeight * ratio)) << when;
        const auto plot = PlotRows(upper);
        bool labels = false;
        for (int y = plot.second + 1; y < upper.height(); ++y)
            labels = labels || RowHasText(upper, y);
        EXPECT_TRUE(labels) << "time labels under the plot area " << when;
    }
};

TEST_P(GraphLayoutTest, ThePlotAreaKeepsItsHeightAndTheTimeLabelsStayClearAfterAScroll)
{
    OpenDownload(core(), 360);
    DataForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    if (GetParam() == WindowState::Maximised) {
        Redrawn(form, [form] { HostOf(form)->showMaximized(); });
    }
    ASSERT_EQ(Picture(form, 1)->mapTo(form, QPoint(0, 0)).y(), Picture(form, 0)->mapTo(form, QPoint(0, 0)).y() + Picture(form, 0)->height())
        << "the graphs are stacked without a gap";
    const QImage opened = Grab(form, 0);
    const auto before = PlotRows(opened);
    ASSERT_LT(before.first, before.second);
    ExpectLabelsClear(form, "as opened");

    Redrawn(form, [form] { QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("G_Right_Command")), Qt::LeftButton); });
    ASSERT_GT(form->Navigator().Dates().view_start, FirstStamp);
    const QImage scrolled = Grab(form, 0);
    SavePicture(scrolled, QStringLiteral("graph_after_scroll_%1").arg(GetParam() == WindowState::Normal ? 0 : 1));
    EXPECT_EQ(PlotRows(scrolled), before);
    ExpectLabelsClear(form, "after a scroll");
}

INSTANTIATE_TEST_SUITE_P(Windows, GraphLayoutTest, ::testing::Values(WindowState::Normal, WindowState::Maximised),
                         [](const ::testing::TestParamInfo<WindowState>& info) {
                             return info.param == WindowState::Normal ? std::string("Normal") : std::string("Maximised");
                         });

TEST_F(GraphLayoutTest, ARecordingKeepsItsPlotAreaAndClearLabelsFromSampleToSample)
{
    ASSERT_NE(mainForm->CreateDataWindow(), nullptr);
    DataForm* form = forms.last();
    form->RealStart(10);
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}, {13, 50.0}}, {0.0, FirstStamp}, {0, 1}, DataFormRealtime, {}));
    ASSERT_EQ(ShownForm(), form);
    const auto first = PlotRows(Grab(form, 0));
    ASSERT_LT(first.first, first.second);
    for (int i = 1; i <= 3; ++i) {
        Redrawn(form, [form, i] { form->Core()->Live().OneDataSet({{11, 20.0 + i}, {13, 50.0 - i}}, FirstStamp + i * 10 * Second); });
        EXPECT_EQ(PlotRows(Grab(form, 0)), first) << "sample " << i;
        ExpectLabelsClear(form, "while recording");
    }
    SavePicture(Grab(form, 0), QStringLiteral("graph_recording"));
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    form->findChild<QAbstractButton*>(QStringLiteral("RealCommand_1"))->click();
}

} // namespace
