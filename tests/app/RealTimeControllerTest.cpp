#include "RealTimeController.h"

#include "ApplicationCore.h"
#include "Clock.h"
#include "CommandEngine.h"
#include "DateTimeValue.h"
#include "RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double Second = DateTimeValue::OneSecond;

// 2024/03/05 10:00:04.300
const double T0 = DateTimeValue::FromParts(2024, 3, 5, 10, 0) + 4.3 * Second;

std::string Clock_(double value)
{
    const double ms = std::round((value - DateTimeValue::FromParts(2024, 3, 5, 10, 0)) / Second * 1000);
    return std::to_string(static_cast<long long>(ms)) + " ms";
}

// The controller with a clock the test moves and the requests it makes.
class Controlled : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetNowSource([this] { return now; });
        control.SetJournalEnabled(false);
        control.SetRequest([this](quint16 mode) { requests.push_back({mode, now}); });
    }
    void TearDown() override { Clock::SetNowSource(nullptr); }

    void At(double seconds) { now = T0 + seconds * Second; }
    // A reading answered at `seconds` after T0.
    RealTimeController::Next Answer(double seconds)
    {
        At(seconds);
        ++stored;
        if (stored == 1)
            return control.FirstStored({{11, 20.0}}, now, HardStatus{});
        return control.SampleStored({{11, 20.0}}, now, control.TakePendingMark(), stored);
    }

    struct Request {
        quint16 mode;
        double at;
    };
    double now = T0;
    int stored = 0;
    std::vector<Request> requests;
    RealTimeController control;
};

TEST_F(Controlled, FirstReadingAtTheNextWholeSecondThenOnTheGrid)
{
    control.Start(2, 500000);
    EXPECT_TRUE(requests.empty()) << "waits for 10:00:05";
    At(0.69);
    control.Check();
    EXPECT_TRUE(requests.empty());
    At(0.7);
    control.Check();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, 13);
    Answer(0.74);
    EXPECT_EQ(Clock_(control.nextDue()), Clock_(T0 + 2.7 * Second));
    EXPECT_TRUE(control.timerActive());
    At(2.69);
    control.Check();
    EXPECT_EQ(requests.size(), 1u);
}

// With a 100 ms tick that always comes late, the due times still lie on the grid: 30
// readings in 60 s, each 2 s after the one before.
TEST_F(Controlled, LateTicksDoNotAccumulate)
{
    control.Start(2, 500000);
    for (int tick = 1; tick <= 600; ++tick) {
        At(0.7 + tick * 0.1 - 0.0999);
        const std::size_t before = requests.size();
        control.Check();
        if (requests.size() > before)
            Answer(0.7 + tick * 0.1 - 0.0999 + 0.03);
    }
    ASSERT_EQ(requests.size(), 30u);
    for (std::size_t k = 1; k < requests.size(); ++k) {
        const double gap = (requests[k].at - requests[k - 1].at) / Second;
        EXPECT_NEAR(gap, 2.0, 1e-6) << k;
        EXPECT_EQ(requests[k].mode, 14);
    }
}

TEST_F(Controlled, ASlotPassedDuringAReadingIsSkippedNotCaughtUp)
{
    control.Start(2, 500000);
    At(0.7);
    control.Check();
    Answer(0.75);
    At(2.7);
    control.Check();
    ASSERT_EQ(requests.size(), 2u);
    // This reading takes until after the 4.7 slot.
    Answer(5.0);
    EXPECT_EQ(Clock_(control.nextDue()), Clock_(T0 + 6.7 * Second));
    At(5.05);
    control.Check();
    EXPECT_EQ(requests.size(), 2u) << "no catching up";
    At(6.7);
    control.Check();
    EXPECT_EQ(requests.size(), 3u);
}

TEST_F(Controlled, NoSecondRequestWhileAReadingIsUnderWay)
{
    control.Start(1, 500000);
    At(0.7);
    control.Check();
    At(3.0);
    control.Check();
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Controlled, PauseAndResumeMarkTheNewSegment)
{
    control.Start(2, 500000);
    At(0.7);
    control.Check();
    Answer(0.72);
    control.Pause();
    EXPECT_EQ(control.state(), RealTimeController::State::Paused);
    EXPECT_FALSE(control.timerActive());
    At(10.0);
    control.Check();
    EXPECT_EQ(requests.size(), 1u) << "nothing while paused";
    At(10.45);
    control.Resume();
    EXPECT_EQ(requests.size(), 1u) << "the new segment starts at the next whole second";
    At(10.7);
    control.Check();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].mode, 14);
    EXPECT_EQ(control.TakePendingMark(), 2);
    EXPECT_EQ(control.TakePendingMark(), 0);
}

TEST_F(Controlled, CapacityStopsTheTimerBeforeTheMessage)
{
    control.Start(1, 3);
    At(0.7);
    control.Check();
    EXPECT_EQ(Answer(0.71), RealTimeController::Next::Continue);
    At(1.7);
    control.Check();
    EXPECT_EQ(Answer(1.71), RealTimeController::Next::Continue);
    At(2.7);
    control.Check();
    EXPECT_EQ(Answer(2.71), RealTimeController::Next::CapacityReached);
    // The window now shows its message; ticks during it ask for nothing.
    EXPECT_FALSE(control.timerActive());
    At(10.0);
    control.Check();
    EXPECT_EQ(requests.size(), 3u);
}

class FakeEngine : public CommandEngine {
public:
    quint16 OutComCount() const override { return 0; }
    double Input_ProgressRatio() const override { return 0; }
    bool IsRunning() const override { return running; }
    bool running = false;
};

TEST_F(Controlled, EndWaitsForTheReadingUnderWay)
{
    FakeEngine engine;
    RecordingFrontEnd frontEnd;
    ApplicationCore core(frontEnd);
    core.SetCommandEngine(&engine);
    control.SetCore(&core);
    int ends = 0;
    control.SetEnd([&] { ++ends; });
    control.Start(2, 500000);
    At(0.7);
    control.Check();
    engine.running = true;
    EXPECT_FALSE(control.RequestEnd()) << "a reading is under way";
    engine.running = false;
    EXPECT_EQ(Answer(0.75), RealTimeController::Next::End);
    EXPECT_FALSE(control.timerActive());
    EXPECT_EQ(ends, 0) << "the window ends itself on Next::End";

    // A reading that ends without being delivered still lets the end happen.
    control.Start(2, 500000);
    At(2.0);
    control.Check();
    engine.running = true;
    EXPECT_FALSE(control.RequestEnd());
    control.Check();
    EXPECT_EQ(ends, 0);
    engine.running = false;
    control.Check();
    EXPECT_EQ(ends, 1);

    // Nothing under way: the end is at once.
    control.Start(2, 500000);
    EXPECT_TRUE(control.RequestEnd());
}

TEST_F(Controlled, FrameFollowsTheRecording)
{
    using Controls = RealFrameControls;
    // shown, pause text/enabled, end text/enabled, save and print, auto scroll enabled/checked.
    EXPECT_EQ(control.FrameControls(), (Controls{false, 68, false, 93, false, true, false, false}));
    control.Start(10, 500000);
    const Controls waiting{false, 68, true, 93, true, false, true, true};
    EXPECT_EQ(control.FrameControls(), waiting) << "hidden until the first reading";
    At(0.7);
    control.Check();
    Answer(0.75);
    const Controls measuring{true, 68, true, 93, true, false, true, true};
    EXPECT_EQ(control.FrameControls(), measuring);
    control.Pause();
    EXPECT_EQ(control.FrameControls(), (Controls{true, 104, true, 93, true, true, false, std::nullopt}));
    control.Resume();
    EXPECT_EQ(control.FrameControls(), measuring);
    control.Stop();
    EXPECT_EQ(control.FrameControls(), (Controls{false, 68, false, 93, false, true, false, false}));
}

struct IntervalCase {
    int seconds;
    const char* text;
    int value;
    int unit;
    double autoWidthMinutes;
};

// The interval is a number of seconds; its words are those of the interval lists, in minutes
// only for a whole number of them.
TEST(RealInterval, ShownAsTheIntervalListsNameIt)
{
    const IntervalCase cases[] = {
        {10, "10Second ", 10, 0, 10},
        {300, "5Minute", 5, 1, 50},
        {1, "1Second ", 1, 0, 10},
        {59, "59Second ", 59, 0, 10},
        {60, "1Minute", 1, 1, 10},
        {90, "90Second ", 90, 0, 15},
        {14400, "240Minute", 240, 1, 2400},
    };
    for (const IntervalCase& c : cases) {
        const RealInterval interval{c.seconds};
        EXPECT_EQ(interval.text(), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(interval.value(), c.value) << c.seconds;
        EXPECT_EQ(interval.unit(), c.unit) << c.seconds;
        EXPECT_NEAR(interval.days() / Second, c.seconds, 1e-6) << c.seconds;
        EXPECT_NEAR(AutoScrollWindow::WidthFor(interval.days()) * 1440.0, c.autoWidthMinutes, 1e-9) << c.seconds;
    }
}

TEST(AutoScrollWindow, NewestSampleOneTenthFromTheLeftUntilItReachesTheEnd)
{
    AutoScrollWindow window;
    window.Reset(AutoScrollWindow::WidthFor(10 * Second)); // ten minutes
    const double t = T0;
    window.Move(t, {20.0, 50.0});
    EXPECT_NEAR((window.start() - (t - 60 * Second)) / Second, 0.0, 1e-6);
    EXPECT_NEAR((window.end() - (t + 540 * Second)) / Second, 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(window.bottom(0), 17.5);
    EXPECT_DOUBLE_EQ(window.top(1), 52.5);

    // Inside the window: it stays and widens its value ranges.
    window.Move(t + 530 * Second, {25.0, 40.0});
    EXPECT_NEAR((window.start() - (t - 60 * Second)) / Second, 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(window.top(0), 27.5);
    EXPECT_DOUBLE_EQ(window.bottom(1), 37.5);

    // At its right end it moves; the ranges start again from the new sample.
    window.Move(t + 540 * Second, {21.0, 45.0});
    EXPECT_NEAR((window.start() - (t + 480 * Second)) / Second, 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(window.bottom(0), 18.5);
    EXPECT_DOUBLE_EQ(window.top(0), 23.5);
}

} // namespace
