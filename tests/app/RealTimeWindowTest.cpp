/*
 * Tests for the RealTimeWindow helpers, which tie a recording data window to the application
 * core's real-time form and to a RealTimeController. The fixture builds a core around a recording
 * front end, lets it adopt one window and counts port closes through a closer callback. Tests call
 * Begin, Recording and Finish in turn and check which window the core reports, how many panel
 * redraws happen and how often the port closes. The last tests drive the controller alone. They
 * check that the first sample rewrites the status record's interval and count, and that a capacity
 * of one sample ends the recording at once.
 */
#include "RealTimeWindow.h"

#include "ApplicationCore.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "HardStatus.h"
#include "RealTimeController.h"
#include "RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window of a logger's core and the controller that would time its readings.
class RealTimeWindowRules : public ::testing::Test {
protected:
    // Runs before each test. The core has to adopt the window before Begin, because Begin on a
    // window no core holds records nothing, as the test without a core shows.
    void SetUp() override
    {
        // Each call of the closer adds one, so a test can check that ending a recording closes the
        // port exactly once.
        core.SetPortCloser([this] { ++portCloses; });
        core.Adopt(&window);
        // The journal is off and the request callback ignores the 16-bit code it gets, so Start
        // can run in a test with nothing on the other side.
        control.SetJournalEnabled(false);
        control.SetRequest([](quint16) {});
    }

    RecordingFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
    RecordingDataWindow window;
    RealTimeController control;
    // Raised only by the port closer set in SetUp.
    int portCloses = 0;
};

TEST_F(RealTimeWindowRules, BeginMakesTheWindowTheCoresRecordingWindow)
{
    EXPECT_FALSE(RealTimeWindow::Recording(window));
    // Begin alone makes the window recording; the controller has not been started here.
    RealTimeWindow::Begin(window, control);
    EXPECT_EQ(core.GetRealDataForm(), &window);
    EXPECT_TRUE(RealTimeWindow::Recording(window));
    EXPECT_EQ(frontEnd.panelRedraws, 1) << "the panel shows the recording";
}

TEST_F(RealTimeWindowRules, FinishClosesThePortOnlyWhileRecording)
{
    RealTimeWindow::Begin(window, control);
    // A 10-second interval with a capacity of 100 samples; the capacity test below passes 1 as
    // this second argument and the first sample then fills it.
    control.Start(10, 100);
    ASSERT_TRUE(control.recording());

    // The first end of a recording window returns true. It stops the controller, clears the core's
    // real-time form, closes the port once and redraws the panel a second time.
    EXPECT_TRUE(RealTimeWindow::Finish(window, control));
    EXPECT_FALSE(control.recording());
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_FALSE(RealTimeWindow::Recording(window)) << "a reading after the end is dropped";
    EXPECT_EQ(portCloses, 1);
    EXPECT_EQ(frontEnd.panelRedraws, 2);

    // A second end (a failure reported after the user's end) leaves the port alone.
    EXPECT_FALSE(RealTimeWindow::Finish(window, control));
    EXPECT_EQ(portCloses, 1);
    EXPECT_EQ(frontEnd.panelRedraws, 2);
}

TEST_F(RealTimeWindowRules, AnotherWindowsEndLeavesTheRecordingAlone)
{
    // A second adopted window, ended with a controller of its own, must not clear the first
    // window's recording or close the port.
    RecordingDataWindow other;
    core.Adopt(&other);
    RealTimeWindow::Begin(window, control);
    RealTimeController otherControl;
    EXPECT_FALSE(RealTimeWindow::Finish(other, otherControl));
    EXPECT_EQ(core.GetRealDataForm(), &window);
    EXPECT_EQ(portCloses, 0);
}

// With no core adopting the window, Begin has no effect and Finish reports false.
TEST(RealTimeWindowWithoutCore, NeitherRecordsNorClosesAnything)
{
    RecordingDataWindow window;
    RealTimeController control;
    RealTimeWindow::Begin(window, control);
    EXPECT_FALSE(RealTimeWindow::Recording(window));
    EXPECT_FALSE(RealTimeWindow::Finish(window, control));
}

// One case: the interval in seconds given to Start, the count passed to FirstSample, and the
// interval value and unit the status record must then hold.
struct FirstSampleCase {
    int intervalSeconds;
    int sampleCount;
    double value;
    int unit;
};

class FirstSampleStatus : public ::testing::TestWithParam<FirstSampleCase> {};

// The status record of a real-time data set shows the recording's interval and count; the
// rest of the logger's status stays.
TEST_P(FirstSampleStatus, TakesTheRecordingsIntervalAndCount)
{
    const FirstSampleCase& c = GetParam();
    RealTimeController control;
    control.SetJournalEnabled(false);
    control.SetRequest([](quint16) {});
    // The capacity of 500000 keeps every case well below capacity, so FirstSample answers
    // Continue.
    control.Start(c.intervalSeconds, 500000);

    HardStatus status;
    // The model slot is set so that the expected record shows slots other than interval and count
    // left as they were.
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::IntervalValue] = StatusValue::number(30);
    status[StatusSlot::IntervalUnit] = StatusValue::number(StatusWord::Minutes);
    status[StatusSlot::RecordCount] = StatusValue::number(15000);
    HardStatus expected = status;
    expected[StatusSlot::IntervalValue] = StatusValue::number(c.value);
    expected[StatusSlot::IntervalUnit] = StatusValue::number(c.unit);
    expected[StatusSlot::RecordCount] = StatusValue::number(c.sampleCount);

    // FirstSample gets one reading, the current time, the status record to rewrite and the count;
    // Continue means the recording goes on.
    EXPECT_EQ(control.FirstSample({{11, 20.0}}, Clock::Now(), status, c.sampleCount),
              RealTimeController::Next::Continue);
    EXPECT_EQ(status, expected);
    EXPECT_EQ(control.state(), RealTimeController::State::Measuring);
}

// 300 s is stored as 5 minutes and 14400 s as 240 minutes, while 2 s and 10 s stay in seconds. The
// last case passes a count of 3 to show that the count slot takes the count given.
INSTANTIATE_TEST_SUITE_P(Intervals, FirstSampleStatus,
                         ::testing::Values(FirstSampleCase{10, 1, 10.0, StatusWord::Seconds},
                                           FirstSampleCase{2, 1, 2.0, StatusWord::Seconds},
                                           FirstSampleCase{300, 1, 5.0, StatusWord::Minutes},
                                           FirstSampleCase{14400, 1, 240.0, StatusWord::Minutes},
                                           FirstSampleCase{7, 3, 7.0, StatusWord::Seconds}));

TEST(FirstSampleCapacity, AFirstSampleThatFillsTheDataSetEndsTheRecording)
{
    RealTimeController control;
    control.SetJournalEnabled(false);
    control.SetRequest([](quint16) {});
    // A capacity of one, so the first sample fills the data set.
    control.Start(10, 1);
    HardStatus status;
    EXPECT_EQ(control.FirstSample({{11, 20.0}}, Clock::Now(), status, 1), RealTimeController::Next::CapacityReached);
    // The count is written even though the recording ends here.
    EXPECT_EQ(status[StatusSlot::RecordCount], StatusValue::number(1));
}

} // namespace
