#include "LiveRecording.h"

#include "ApplicationCore.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "HardStatus.h"
#include "RealTimeJournal.h"
#include "RecordingFrontEnd.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const double T0 = DateTimeValue::FromParts(2024, 3, 5, 10, 0);

std::shared_ptr<const Recording> FirstSample(int samples = 1, const HardStatus& status = {})
{
    Recording first;
    first.origin = RecordingOrigin::RealTime;
    first.data_form_type = DataFormRealtime;
    first.hard_stat = status;
    first.set_date = {0.0};
    first.data_type = {MarkContinue};
    first.channels = {{11}};
    for (int j = 1; j <= samples; ++j) {
        first.set_date.push_back(T0 + (j - 1) * DateTimeValue::OneSecond);
        first.data_type.push_back(j == 1 ? MarkRecordStart : MarkContinue);
        first.channels[0].push_back(20.0 + j);
    }
    return Recording::Share(std::move(first));
}

// A logger's core with the window made for its live recording, whose readings the test
// hands over itself.
class LiveRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.SetPortCloser([this] { ++portCloses; });
        window = std::make_unique<RecordingDataWindow>();
        core.Adopt(window.get());
    }

    void Sample(int j) { live().OneDataSet({{11, 20.0 + j}}, T0 + (j - 1) * DateTimeValue::OneSecond); }

    LiveRecording& live() { return core.Live(); }

    RecordingFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
    std::unique_ptr<RecordingDataWindow> window;
    int portCloses = 0;
};

TEST_F(LiveRecordingTest, RealStartMakesTheWindowTheCoresRecordingWindow)
{
    EXPECT_FALSE(live().Recording());
    window->RealStart(10);
    EXPECT_EQ(core.GetRealDataForm(), window.get());
    EXPECT_TRUE(live().Recording());
    EXPECT_EQ(frontEnd.panelRedraws, 1) << "the panel shows the recording";
}

// However a recording ends, it ends once: one signal, one port close, the panel shown once
// more, and no reading taken after it.
struct EndCase {
    const char* name;
    LiveRecording::End why;
};

class RecordingEnds : public LiveRecordingTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void End()
    {
        switch (GetParam().why) {
        case LiveRecording::End::CapacityReached:
            Sample(2);
            break;
        case LiveRecording::End::UserEnd:
            live().RequestEnd();
            break;
        case LiveRecording::End::Failure:
            live().EndNow(LiveRecording::End::Failure);
            break;
        }
    }
};

TEST_P(RecordingEnds, Once)
{
    QSignalSpy ended(&live(), &LiveRecording::ended);
    window->RealStart(10);
    live().Control().SetRequest([](quint16) {});
    live().Start(10, 2);
    live().AllDataSet(FirstSample());
    ASSERT_TRUE(live().Recording());
    const int redraws = frontEnd.panelRedraws;

    End();
    End();
    live().EndNow(LiveRecording::End::Failure);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.front().front().value<LiveRecording::End>(), GetParam().why);
    EXPECT_FALSE(live().Recording());
    EXPECT_FALSE(live().Control().timerActive());
    EXPECT_EQ(portCloses, 1);
    EXPECT_EQ(frontEnd.panelRedraws, redraws + 1);
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_EQ(window->realEnds, 1);

    const std::int32_t count = live().Taken()->SampleCount();
    Sample(3);
    EXPECT_EQ(live().Taken()->SampleCount(), count) << "a reading after the end is dropped";
}

INSTANTIATE_TEST_SUITE_P(Why, RecordingEnds,
                         ::testing::Values(EndCase{"CapacityReached", LiveRecording::End::CapacityReached},
                                           EndCase{"UserEnd", LiveRecording::End::UserEnd},
                                           EndCase{"Failure", LiveRecording::End::Failure}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(LiveRecordingTest, AnotherWindowsEndLeavesTheRecordingAlone)
{
    RecordingDataWindow other;
    core.Adopt(&other);
    window->RealStart(10);
    other.RealEnd();
    EXPECT_EQ(core.GetRealDataForm(), window.get());
    EXPECT_TRUE(live().Recording());
    EXPECT_EQ(portCloses, 0);
}

TEST(LiveRecordingWithoutCore, AWindowWithoutACoreRecordsNothing)
{
    RecordingDataWindow window;
    window.RealStart(10);
    EXPECT_EQ(window.realEnds, 0);
    EXPECT_TRUE(window.allDataSets.empty());
}

// The window made for the recording goes while it runs: the recording ends with it, and the
// core neither asks for readings nor keeps the port or a window it no longer has.
TEST_F(LiveRecordingTest, AWindowClosedMidRecordingLeavesTheCoreConsistent)
{
    QSignalSpy ended(&live(), &LiveRecording::ended);
    window->RealStart(10);
    live().AllDataSet(FirstSample());
    Sample(2);
    window.reset();

    EXPECT_FALSE(live().Recording());
    EXPECT_FALSE(live().Control().timerActive());
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
    EXPECT_TRUE(core.DataWindows().empty());
    EXPECT_EQ(portCloses, 1);
    EXPECT_EQ(ended.count(), 1);
    Sample(3);
    EXPECT_EQ(live().Taken()->SampleCount(), 2);
}

// The recording grows in place with room for all of it, so the views of it stay valid; it is
// a copy, never the recording the protocol handed over.
TEST_F(LiveRecordingTest, GrowsItsOwnCopyInPlace)
{
    window->RealStart(10);
    const std::shared_ptr<const Recording> first = FirstSample();
    live().AllDataSet(first);
    const double* stamps = live().Taken()->set_date.data();
    for (int j = 2; j <= 100; ++j)
        Sample(j);
    EXPECT_EQ(live().Taken()->set_date.data(), stamps);
    EXPECT_GE(live().Taken()->set_date.capacity(), static_cast<std::size_t>(Recording::RealtimeCapacity) + 1);
    EXPECT_EQ(first->SampleCount(), 1);
    EXPECT_EQ(live().Taken()->SampleCount(), 100);
}

// The other unit grows beside the recording as taken, from the samples as taken.
TEST_F(LiveRecordingTest, TheOtherUnitGrowsBeside)
{
    window->RealStart(10);
    live().AllDataSet(FirstSample());
    const std::shared_ptr<const Recording> fahrenheit = live().InTempMode(1);
    ASSERT_NE(fahrenheit, live().Taken());
    EXPECT_EQ(live().InTempMode(0), live().Taken());
    Sample(2);
    ASSERT_EQ(fahrenheit->SampleCount(), 2);
    EXPECT_EQ(fahrenheit->channels[0][0], DataFormSupport::KindTemperatureF);
    EXPECT_EQ(fahrenheit->channels[0][2],
              DataFormSupport::SampleAs(22.0, DataFormSupport::KindTemperatureC, DataFormSupport::KindTemperatureF));
    EXPECT_EQ(live().InTempMode(1), fahrenheit) << "made once";
}

class LiveJournal : public LiveRecordingTest {
protected:
    void SetUp() override
    {
        LiveRecordingTest::SetUp();
        QDir(RealTimeJournal::Folder()).removeRecursively();
    }
    void TearDown() override { QDir(RealTimeJournal::Folder()).removeRecursively(); }

    static int Lines(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : -1;
    }
};

// Every sample goes to the journal once, whoever watches; the journal is handed on at the end
// and the next recording begins one of its own.
TEST_F(LiveJournal, EachSampleIsJournalledOnceAndTheJournalIsHandedOn)
{
    window->RealStart(10);
    live().Control().SetJournalEnabled(true);
    QSignalSpy added(&live(), &LiveRecording::sampleAdded);
    live().AllDataSet(FirstSample());
    const QString path = live().Control().journal().path();
    ASSERT_FALSE(path.isEmpty());
    const int head = Lines(path) - 1;
    for (int j = 2; j <= 5; ++j)
        Sample(j);
    EXPECT_EQ(added.count(), 5);
    EXPECT_EQ(Lines(path), head + 5);

    live().EndNow(LiveRecording::End::UserEnd);
    RealTimeJournal taken = live().TakeJournal();
    EXPECT_EQ(taken.path(), path);
    EXPECT_TRUE(live().Control().journal().path().isEmpty());

    RecordingDataWindow next;
    core.Adopt(&next);
    next.RealStart(10);
    live().Control().SetJournalEnabled(true);
    live().AllDataSet(FirstSample());
    EXPECT_NE(live().Control().journal().path(), path);
    EXPECT_EQ(Lines(path), head + 5) << "the last recording's journal is left as it was";
    taken.Remove();
    EXPECT_FALSE(QFile::exists(path));
}

struct FirstSampleCase {
    int intervalSeconds;
    int sampleCount;
    double value;
    int unit;
};

class FirstSampleStatus : public LiveRecordingTest, public ::testing::WithParamInterface<FirstSampleCase> {};

// The status record of a real-time recording shows its interval and count; the rest of the
// logger's status stays.
TEST_P(FirstSampleStatus, TakesTheRecordingsIntervalAndCount)
{
    const FirstSampleCase& c = GetParam();
    window->RealStart(c.intervalSeconds);

    HardStatus status;
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::IntervalValue] = StatusValue::number(30);
    status[StatusSlot::IntervalUnit] = StatusValue::number(StatusWord::Minutes);
    status[StatusSlot::RecordCount] = StatusValue::number(15000);
    HardStatus expected = status;
    expected[StatusSlot::IntervalValue] = StatusValue::number(c.value);
    expected[StatusSlot::IntervalUnit] = StatusValue::number(c.unit);
    expected[StatusSlot::RecordCount] = StatusValue::number(c.sampleCount);

    live().AllDataSet(FirstSample(c.sampleCount, status));
    EXPECT_EQ(live().Taken()->hard_stat, expected);
    EXPECT_EQ(live().Control().state(), RealTimeController::State::Measuring);
    ASSERT_EQ(window->allDataSets.size(), 1u);
    EXPECT_EQ(window->allDataSets.front().hardStatus, expected);
}

INSTANTIATE_TEST_SUITE_P(Intervals, FirstSampleStatus,
                         ::testing::Values(FirstSampleCase{10, 1, 10.0, StatusWord::Seconds},
                                           FirstSampleCase{2, 1, 2.0, StatusWord::Seconds},
                                           FirstSampleCase{300, 1, 5.0, StatusWord::Minutes},
                                           FirstSampleCase{14400, 1, 240.0, StatusWord::Minutes},
                                           FirstSampleCase{7, 3, 7.0, StatusWord::Seconds}));

TEST_F(LiveRecordingTest, AFirstSampleThatFillsTheRecordingEndsIt)
{
    QSignalSpy ended(&live(), &LiveRecording::ended);
    window->RealStart(10);
    live().Start(10, 1);
    live().AllDataSet(FirstSample());
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.front().front().value<LiveRecording::End>(), LiveRecording::End::CapacityReached);
    EXPECT_EQ(live().Taken()->hard_stat[StatusSlot::RecordCount], StatusValue::number(1));
}

} // namespace
