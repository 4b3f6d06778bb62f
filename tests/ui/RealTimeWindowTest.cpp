/*
 * Exercises the real-time data window under a fixture whose clock stands still. Each test creates
 * a window, starts it with an interval and hands it a first sample. It then feeds more samples one
 * call at a time and checks the visible span, value range, controls, stored marks, journal and
 * dialogs. The scripted answers in dialogs.yesNoCancelAnswers are set before each step that ends
 * or closes a recording, because these steps ask about saving. A second fixture checks that
 * unplugging ends a recording: it drives a simulated logger through a simulated adapter and waits
 * on the real event loop.
 */
#include "StillClockFixture.h"
#include "HandedRecording.h"
#include "SimulatedLoggerFixture.h"

#include "ApplicationStatus.h"
#include "Clock.h"
#include "DataListView.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LangageSet.h"
#include "LiveRecording.h"
#include "RealTimeJournal.h"
#include "SpanValues.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>

namespace {

// Sample stamps are built as FirstStamp plus multiples of this one-second step in DateTimeValue
// units.
constexpr double Second = DateTimeValue::OneSecond;

// A recording window fed as the protocol layer feeds it.
class RealTimeWindowTest : public StillClockFixture {
protected:
    // Returns nullptr when the main form makes no window; otherwise it starts the newest form and
    // hands it one sample at FirstStamp. The returned form therefore already holds one sample
    // before a test adds its own.
    DataForm* Record(int intervalSeconds, double firstValue = 20.0)
    {
        if (mainForm->CreateDataWindow() == nullptr)
            return nullptr;
        DataForm* form = forms.last();
        form->RealStart(intervalSeconds);
        form->Core()->Live().AllDataSet(HandedRecording({{11, firstValue}}, {0.0, FirstStamp}, {0, 1}, DataFormRealtime, {}));
        return ShownForm();
    }

    // Pushes one later reading through the live recording, as each sample after the first arrives;
    // the value defaults to 20, the same as the first sample's.
    static void Sample(DataForm* form, double stamp, double value = 20.0)
    {
        form->Core()->Live().OneDataSet({{11, value}}, stamp);
    }

    template <typename T = QAbstractButton>
    T* Button(DataForm* form, const char* name) const
    {
        return Control<T>(form, QString::fromLatin1(name));
    }

    QMdiSubWindow* Host(DataForm* form) const { return HostOf(form); }

    // The colours of channel 0's picture in a small box around a point of its graph.
    static QSet<QRgb> ColoursAround(DataForm* form, double stamp, double value, int shiftRight = 0)
    {
        // The point is mapped to a logical pixel with the graph's own scale, with time taken
        // relative to dates.center. It is then multiplied by the image's device pixel ratio, so a
        // high-DPI picture is read at the matching spot.
        const ChannelView& view = form->Data().channels[0].view;
        const QImage& image = view.graph_image;
        const QSizeF size = form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_0"))->size();
        const DateView& dates = form->Navigator().Dates();
        const QPoint centre = DataGraph::ScaleOf(dates, view, size).ToPixel(stamp - dates.center, value).toPoint();
        const qreal ratio = image.devicePixelRatio();
        QSet<QRgb> colours;
        // A 5 by 5 box gives at most 25 pixels; pixels outside the image are skipped, so an empty
        // set means the box lies off the picture.
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p(qRound((centre.x() + shiftRight + dx) * ratio), qRound((centre.y() + dy) * ratio));
                if (image.rect().contains(p))
                    colours.insert(image.pixel(p));
            }
        }
        return colours;
    }
};

TEST_F(RealTimeWindowTest, AutomaticScrollShowsTenIntervalsOrTenMinutesWithTheNewestSampleATenthFromTheLeft)
{
    // The span is the larger of ten intervals and ten minutes: 10 s gives 100 s, so 10 minutes is
    // used; 1 s gives 10 minutes; 300 s gives 3000 s, which is 50 minutes.
    struct Case {
        int interval;
        double width;
        // The expected interval label text, including its trailing space in the seconds cases.
        const char* shown;
    } const cases[] = {
        {10, 10.0 * DateTimeValue::OneMinute, "10Second "},
        {1, 10.0 * DateTimeValue::OneMinute, "1Second "},
        {300, 50.0 * DateTimeValue::OneMinute, "5Minute"},
    };
    for (const Case& c : cases) {
        DataForm* form = Record(c.interval);
        ASSERT_NE(form, nullptr) << c.interval;
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("RealIntervalLabel"))->text(), QString::fromLatin1(c.shown))
            << c.interval;
        const DateView& dates = form->Navigator().Dates();
        EXPECT_TRUE(Button<QCheckBox>(form, "RealAutoCheck")->isChecked()) << c.interval;
        EXPECT_NEAR(dates.view_end - dates.view_start, c.width, 1e-9) << c.interval;
        EXPECT_NEAR(FirstStamp - dates.view_start, c.width / 10.0, 1e-9) << c.interval;

        // Inside the window the view stays; the sample reaching its right end moves it.
        const double firstEnd = dates.view_end;
        // A sample half a span ahead is still inside the window, so the end does not move. The top
        // follows the new 23 plus the margin, while the bottom keeps the first sample's 20 minus
        // the margin.
        Sample(form, FirstStamp + c.width / 2.0, 23.0);
        EXPECT_DOUBLE_EQ(dates.view_end, firstEnd) << c.interval;
        EXPECT_DOUBLE_EQ(form->Data().channels[0].view.top_value, 23.0 + AutoScrollWindow::ValueMargin) << c.interval;
        EXPECT_DOUBLE_EQ(form->Data().channels[0].view.bottom_value, 20.0 - AutoScrollWindow::ValueMargin) << c.interval;
        // One second past the old end forces a scroll that puts this sample a tenth of the span
        // from the start: with a 10-minute span, reached minus view_start is 60 seconds.
        const double reached = firstEnd + Second;
        Sample(form, reached, 21.0);
        EXPECT_NEAR(dates.view_end - dates.view_start, c.width, 1e-9) << c.interval;
        EXPECT_NEAR(reached - dates.view_start, c.width / 10.0, 1e-9) << c.interval;
        EXPECT_DOUBLE_EQ(form->Data().channels[0].view.top_value, 21.0 + AutoScrollWindow::ValueMargin) << c.interval;
        // While automatic scrolling is on, manual navigation is disabled.
        EXPECT_FALSE(Control(form, QStringLiteral("G_Left_Command"))->isEnabled()) << "navigation off: " << c.interval;

        // The line ends in the drawn picture where the newest sample is; right of it is empty.
        form->Navigator().RedrawAll();
        const QSet<QRgb> atNewest = ColoursAround(form, reached, 21.0);
        const QSet<QRgb> rightOfIt = ColoursAround(form, reached, 21.0, 40);
        // QSet::contains(set) fails when any colour near the newest sample is missing 40 pixels to
        // its right. The background shows in both boxes, so the line's colours must be absent
        // beyond the newest sample.
        EXPECT_FALSE(rightOfIt.contains(atNewest)) << "a line colour at the newest sample: " << c.interval;

        // Not saved at the end, and not saved again when the window closes.
        dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
        Button(form, "RealCommand_1")->click();
        EXPECT_EQ(core().GetRealDataForm(), nullptr) << c.interval;
        EXPECT_TRUE(Host(form)->close()) << c.interval;
    }
}

TEST_F(RealTimeWindowTest, WithoutAutomaticScrollTheViewStaysWhileSamplesAreStillAdded)
{
    DataForm* form = Record(10);
    ASSERT_NE(form, nullptr);
    auto* check = Button<QCheckBox>(form, "RealAutoCheck");
    check->click();
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(Control(form, QStringLiteral("G_Left_Command"))->isEnabled());
    const DateView& dates = form->Navigator().Dates();
    const double start = dates.view_start;
    const double end = dates.view_end;
    const double top = form->Data().channels[0].view.top_value;
    // The samples fall 20, 40 and 60 minutes after the first, all outside the 10-minute span; they
    // are stored (four with the first) while the view and value range stay put.
    for (int i = 1; i <= 3; ++i)
        Sample(form, FirstStamp + i * DateTimeValue::OneMinute * 20.0, 40.0 + i);
    EXPECT_EQ(form->Data().sample_count, 4);
    EXPECT_EQ(form->findChild<DataListView*>()->model()->rowCount(), 4);
    EXPECT_DOUBLE_EQ(dates.view_start, start);
    EXPECT_DOUBLE_EQ(dates.view_end, end);
    EXPECT_DOUBLE_EQ(form->Data().channels[0].view.top_value, top);

    // Checking it again jumps to the newest sample at once.
    check->click();
    const double newest = FirstStamp + 3 * DateTimeValue::OneMinute * 20.0;
    // The newest sample sits one minute, a tenth of the 10-minute span, from the view's start.
    EXPECT_NEAR(newest - dates.view_start, DateTimeValue::OneMinute, 1e-9);
}

TEST_F(RealTimeWindowTest, PauseOffersSavingAndTheFirstSampleAfterResumeStartsANewLine)
{
    DataForm* form = Record(10);
    ASSERT_NE(form, nullptr);
    auto* pause = Button(form, "RealCommand_0");
    EXPECT_EQ(pause->text(), LangageSet::GetMessageText(Msg::TemporaryStop));
    EXPECT_FALSE(Button(form, "FileSaveCommand")->isEnabled());
    // One reading before the pause, so there is data to offer for saving.
    Sample(form, FirstStamp + 10 * Second);

    pause->click();
    EXPECT_EQ(core().Live().Control().state(), RealTimeController::State::Paused);
    EXPECT_EQ(pause->text(), LangageSet::GetMessageText(Msg::RecordingRestart));
    EXPECT_TRUE(Button(form, "FileSaveCommand")->isEnabled());
    EXPECT_TRUE(Button(form, "PrintOutCommand")->isEnabled());
    EXPECT_FALSE(Button(form, "RealAutoCheck")->isEnabled());
    EXPECT_TRUE(Button(form, "RealAutoCheck")->isChecked()) << "its check stays";
    EXPECT_FALSE(core().Live().Control().timerActive());

    pause->click();
    EXPECT_EQ(core().Live().Control().state(), RealTimeController::State::Measuring);
    EXPECT_EQ(pause->text(), LangageSet::GetMessageText(Msg::TemporaryStop));
    EXPECT_FALSE(Button(form, "FileSaveCommand")->isEnabled());
    Sample(form, FirstStamp + 60 * Second);
    Sample(form, FirstStamp + 70 * Second);
    // Entries 1 to 4 record the run around the pause: a record start and a continue before it,
    // then a pause-end mark on the first reading after resuming, which starts a new line, then a
    // continue.
    const std::vector<int> marks = AsVector(form->Data().data_type);
    ASSERT_GE(marks.size(), 5U);
    EXPECT_EQ(marks[1], MarkRecordStart);
    EXPECT_EQ(marks[2], MarkContinue);
    EXPECT_EQ(marks[3], MarkPauseEnd);
    EXPECT_EQ(marks[4], MarkContinue);
}

TEST_F(RealTimeWindowTest, AtItsCapacityTheRecordingStopsAfterStoringTheLastSampleAndAsksToSave)
{
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* form = forms.last();
    // The capacity is set before RealStart, so this recording holds three samples: the handed one
    // plus two more.
    form->SetRealCapacity(3);
    form->RealStart(1);
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, FirstStamp}, {0, 1}, DataFormRealtime, {}));
    Sample(form, FirstStamp + Second);
    EXPECT_EQ(core().GetRealDataForm(), form);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    Sample(form, FirstStamp + 2 * Second);
    EXPECT_EQ(form->Data().sample_count, 3);
    EXPECT_EQ(form->findChild<DataListView*>()->model()->rowCount(), 3);
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.messages[0], LangageSet::GetMessageText(Msg::RealEnded));
    EXPECT_TRUE(dialogs.messages[1].endsWith(LangageSet::GetMessageText(Msg::SaveQuestion)));
    EXPECT_FALSE(core().Live().Control().timerActive());
    EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible());
    EXPECT_TRUE(Button(form, "FileSaveCommand")->isEnabled()) << "cancelled: the data can still be saved";

    // A late reading of the ended recording is not taken.
    Sample(form, FirstStamp + 3 * Second);
    EXPECT_EQ(form->Data().sample_count, 3);
}

TEST_F(RealTimeWindowTest, ClosingWhileRecordingEndsTheRecordingAndAsksToSave)
{
    // Declining the save question lets the window close; cancelling keeps it open, but the
    // recording has ended in both cases.
    struct Case {
        const char* what;
        DialogBackend::Answer answer;
        bool closes;
    } const cases[] = {
        {"declined", DialogBackend::Answer::No, true},
        {"cancelled", DialogBackend::Answer::Cancel, false},
    };
    for (const Case& c : cases) {
        DataForm* form = Record(1);
        ASSERT_NE(form, nullptr) << c.what;
        Sample(form, FirstStamp + Second);
        // Cleared so that only the question asked on closing is counted.
        dialogs.messages.clear();
        dialogs.yesNoCancelAnswers = {c.answer};
        EXPECT_EQ(Host(form)->close(), c.closes) << c.what;
        EXPECT_EQ(core().GetRealDataForm(), nullptr) << c.what;
        EXPECT_EQ(dialogs.messages.size(), 1) << c.what;
        if (!c.closes) {
            EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible()) << c.what;
            dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
            // The second close finds no running recording and closes after one more No.
            EXPECT_TRUE(Host(form)->close()) << c.what;
        }
    }
}

TEST_F(RealTimeWindowTest, AWindowEndedBeforeItsFirstReadingClosesWithoutAQuestion)
{
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    // A QPointer, so the test can watch the form being destroyed without a dangling pointer.
    QPointer<DataForm> form = forms.last();
    form->RealStart(1);
    form->RealEnd();
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
    // Waits up to a second for the form to be destroyed; it never had a reading, so no save
    // question is asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 1000));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A second window on the live recording shows the very samples of the recording window, each
// stored and journalled once; the end reaches both, and only the window made for the
// recording asks about its data.
TEST_F(RealTimeWindowTest, TwoWindowsOnOneLiveRecordingShowTheSameSamplesTakenOnce)
{
    DataForm* recording = Record(1);
    ASSERT_NE(recording, nullptr);
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* watcher = forms.last();
    // The watcher attaches to the running live recording and at once shows the one sample it
    // already holds.
    watcher->Watch(core().Live());
    ASSERT_EQ(watcher->Data().sample_count, 1);
    // Counts sampleAdded to show each reading is emitted once, even with two windows attached.
    QSignalSpy added(&core().Live(), &LiveRecording::sampleAdded);
    for (int i = 1; i <= 3; ++i)
        Sample(recording, FirstStamp + i * Second, 20.0 + i);

    EXPECT_EQ(added.count(), 3);
    for (DataForm* form : {recording, watcher}) {
        EXPECT_EQ(form->Data().sample_count, 4);
        EXPECT_EQ(form->findChild<DataListView*>()->model()->rowCount(), 4);
        EXPECT_EQ(AsVector(form->Data().channels[0].values), (std::vector<double>{11, 20.0, 21.0, 22.0, 23.0}));
        EXPECT_TRUE(Control(form, QStringLiteral("RealFrame"))->isVisible());
    }
    // Both windows read the same set_date buffer rather than copies.
    EXPECT_EQ(watcher->Data().set_date.data(), recording->Data().set_date.data()) << "one recording, shared";
    // The journal read back from disk holds four samples, one per reading, not one per window.
    const std::optional<RealTimeJournal::Recovered> journal =
        RealTimeJournal::Read(core().Live().Control().journal().path());
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->sampleCount(), 4);

    dialogs.messages.clear();
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    // Ending from the watcher's button ends the shared recording; one save question is asked in
    // all.
    Button(watcher, "RealCommand_1")->click();
    EXPECT_FALSE(core().Live().Recording());
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
    EXPECT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(QLatin1Char('|')).toStdString();
    for (DataForm* form : {recording, watcher}) {
        EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible());
        EXPECT_TRUE(Button(form, "FileSaveCommand")->isEnabled());
    }
    EXPECT_EQ(recording->Journal(), journal->path) << "the recording window keeps the journal";
    EXPECT_TRUE(watcher->Journal().isEmpty());
    // One No for each close; once both windows are gone, the journal file has been removed.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    EXPECT_TRUE(Host(watcher)->close());
    EXPECT_TRUE(Host(recording)->close());
    EXPECT_FALSE(QFile::exists(journal->path));
}

// The program with a simulated logger, recording in real time into its data window.
class RealTimeLoggerTest : public SimulatedLoggerFixture<DataFormFixture> {
protected:
    // Opens the main window with data forms, so a real-time start has a window to record into.
    void StartWindows() override { StartWithDataForms(); }
};

TEST_F(RealTimeLoggerTest, UnpluggingEndsTheRecordingKeepsItsSamplesAndLeavesThePanelUsable)
{
    ASSERT_TRUE(logger->start());
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
    // Waits up to 30 seconds for the logger's model to be read and the engine to be idle before
    // starting.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !core().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }, 30000));

    ASSERT_TRUE(core().RealDataFormStart(1));
    ASSERT_FALSE(forms.isEmpty());
    QPointer<DataForm> form = forms.last();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form && form->Data().sample_count >= 2; }, 10000));
    EXPECT_EQ(core().GetRealDataForm(), form.data());
    EXPECT_TRUE(form->isVisible());
    const std::vector<double> stamps = AsVector(form->Data().set_date);
    // Consecutive stamps should be one second apart, give or take 0.2 seconds of scheduling.
    EXPECT_NEAR((stamps[2] - stamps[1]) / Second, 1.0, 0.2) << "one reading a second";

    // Cancel answers the save question asked when the unplug ends the recording, so the window and
    // its samples remain.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::Cancel};
    adapters->removeDevice(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core().GetRealDataForm() == nullptr; }, 5000));
    ASSERT_FALSE(form.isNull());
    EXPECT_GE(form->Data().sample_count, 2);
    EXPECT_FALSE(core().Live().Control().timerActive());
    EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible());
    EXPECT_TRUE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled());
    auto* loggerLine = mainForm->findChild<QLabel*>(QStringLiteral("LoggerStatusLabel"));
    ASSERT_NE(loggerLine, nullptr);
    // The logger status line reports the lost connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loggerLine->text() == QStringLiteral("Unconnection"); }, 5000));
    EXPECT_TRUE(mainForm->mdiArea()->isEnabled());
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
    // The setting menu is offered.
    auto* setting = mainForm->findChild<QAction*>(QStringLiteral("MenuSub_1_0"));
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return setting->isEnabled(); }, 1000));
}

} // namespace
