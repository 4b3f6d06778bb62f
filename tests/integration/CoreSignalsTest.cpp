/*
 * Checks which signals the application core emits when it connects, applies a setting, reads the
 * status, downloads and records in real time, against a simulated logger behind the session
 * fixture. SetUp connects a recorder for every signal before any test acts, so even the
 * connection's own run is captured. Connected() then clears the run records so a test sees only
 * its own runs. Run() starts one mode, waits for one more runEnded and returns the newest result.
 */
#include "SessionFixture.h"

#include "CommandZEQ02001.h"
#include "RunResult.h"

#include <vector>

namespace {

using Failure = RunResult::Failure;

// What the core of one logger tells through its signals, against a simulated logger.
class CoreSignals : public SessionFixture {
protected:
    void SetUp() override
    {
        // The base SetUp creates the session, and app() dereferences it, so this call must come
        // before any connection.
        SessionFixture::SetUp();
        ApplicationCore* core = &app();
        QObject::connect(core, &ApplicationCore::runStarted, core, [this](quint16 mode) { started.push_back(mode); });
        QObject::connect(core, &ApplicationCore::runEnded, core, [this](const RunResult& r) { ended.push_back(r); });
        QObject::connect(core, &ApplicationCore::statusChanged, core, [this] { ++statusChanges; });
        QObject::connect(core, &ApplicationCore::recordingMade, core, [this](DataWindow* w) { made.push_back(w); });
        QObject::connect(core, &ApplicationCore::recordingGrew, core, [this](DataWindow* w) { grew.push_back(w); });
        QObject::connect(core, &ApplicationCore::windowsChanged, core, [this] { ++windowChanges; });
    }

    // Connects a logger and forgets what the connection told.
    SimLogger& Connected(int records = 20)
    {
        SimLogger& logger = AddLogger(SimModel::KV710_TH);
        logger.fillMemory(records);
        EXPECT_TRUE(Connect(logger));
        // Waiting for runEnded, and not only for the shown status, makes sure the port-search run
        // is already recorded before it is cleared below.
        EXPECT_TRUE(WaitUntil([this] { return !ended.empty(); }));
        started.clear();
        ended.clear();
        // Only the run records are reset; made, grew and windowChanges keep whatever the
        // connection produced.
        statusChanges = 0;
        return logger;
    }

    RunResult Run(quint16 mode)
    {
        // Waiting for growth past the current size, not for a non-empty vector, is what ties the
        // wait to this run when earlier results are still stored.
        const std::size_t before = ended.size();
        app().CommandModeStart(mode);
        EXPECT_TRUE(WaitUntil([&] { return ended.size() > before; }));
        // If the wait timed out with nothing recorded, a default result makes the comparison fail
        // instead of calling back() on an empty vector.
        return ended.empty() ? RunResult{} : ended.back();
    }

    std::vector<quint16> started;
    std::vector<RunResult> ended;
    std::vector<DataWindow*> made;
    std::vector<DataWindow*> grew;
    int statusChanges = 0;
    int windowChanges = 0;
};

// The status read that follows the port search belongs to the same run, so exactly one start and
// one end are expected.
TEST_F(CoreSignals, TheConnectionIsOneRunFromThePortSearchToTheStatus)
{
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    ASSERT_TRUE(Connect(logger));
    ASSERT_TRUE(WaitUntil([this] { return !ended.empty(); }));
    EXPECT_EQ(started, std::vector<quint16>{CommandZEQ02001::ModePortSearch});
    EXPECT_EQ(ended, (std::vector<RunResult>{{CommandZEQ02001::ModePortSearch, Failure::None}}));
    EXPECT_GE(statusChanges, 1);
}

// Port 1 cannot be opened and the logger on port 2 never answers, so the search finds no logger
// and the single run ends with NoLogger.
TEST_F(CoreSignals, AFailedConnectionEndsWithWhyWhenTheRetryIsDeclined)
{
    AddDeadPort(1);
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    logger.faults().silentCommands = 1000;
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 2, &logger);
    ASSERT_TRUE(WaitUntil([this] { return !ended.empty(); }));
    EXPECT_EQ(ended, (std::vector<RunResult>{{CommandZEQ02001::ModePortSearch, Failure::NoLogger}}));
}

TEST_F(CoreSignals, ASettingRunEndsOnceWithItsFirstMode)
{
    Connected();
    // The clock setting is followed by a status read, yet the run is reported once under the mode
    // it started with.
    const RunResult result = Run(CommandZEQ02001::ModeClockSet);
    EXPECT_EQ(result, (RunResult{CommandZEQ02001::ModeClockSet, Failure::None}));
    EXPECT_EQ(started, std::vector<quint16>{CommandZEQ02001::ModeClockSet});
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_GE(statusChanges, 1) << "the status read after the setting";
}

TEST_F(CoreSignals, ASilentLoggerEndsTheRunWithALinkFault)
{
    SimLogger& logger = Connected();
    // The logger ignores its next five commands, which is enough for a time-out, so no status
    // reaches the core.
    logger.faults().silentCommands = 5;
    EXPECT_EQ(Run(CommandZEQ02001::ModeStatusRead), (RunResult{CommandZEQ02001::ModeStatusRead, Failure::LinkFault}));
    EXPECT_EQ(statusChanges, 0);
}

TEST_F(CoreSignals, ADownloadIsOneRunThatMakesARecording)
{
    Connected();
    EXPECT_EQ(Run(CommandZEQ02001::ModeStopDownload), (RunResult{CommandZEQ02001::ModeStopDownload, Failure::None}));
    EXPECT_EQ(started, std::vector<quint16>{CommandZEQ02001::ModeStopDownload}) << "block reads and mark belong to it";
    ASSERT_NE(frontEnd.lastWindow(), nullptr);
    EXPECT_EQ(made, std::vector<DataWindow*>{frontEnd.lastWindow()});
}

TEST_F(CoreSignals, ADownloadWithoutRecordsSaysSo)
{
    // An empty memory leaves nothing to download, so no recording window is made.
    Connected(0);
    EXPECT_EQ(Run(CommandZEQ02001::ModeStopDownload),
              (RunResult{CommandZEQ02001::ModeStopDownload, Failure::NoDownloadData}));
    EXPECT_TRUE(made.empty());
}

TEST_F(CoreSignals, ARealTimeRecordingIsMadeAndGrowsWithEveryReading)
{
    Connected();
    // The window is made here, before any reading run, so made already holds it; each later
    // reading run then emits recordingGrew once for that same window.
    ASSERT_TRUE(app().RealDataFormStart(2));
    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(made, std::vector<DataWindow*>{window});
    EXPECT_TRUE(Run(CommandZEQ02001::ModeRealFirst).ok());
    EXPECT_TRUE(Run(CommandZEQ02001::ModeRealNext).ok());
    EXPECT_EQ(grew, (std::vector<DataWindow*>{window, window}));
}

TEST_F(CoreSignals, TheWindowListChangesWhenAWindowComesAndGoes)
{
    // The window is owned by the test so that destroying it mid-test shows the core dropping it:
    // adopting it twice counts once, and its destruction counts as a second change.
    auto window = std::make_unique<RecordingDataWindow>();
    app().Adopt(window.get());
    EXPECT_EQ(windowChanges, 1);
    app().Adopt(window.get());
    EXPECT_EQ(windowChanges, 1) << "already known";
    window.reset();
    EXPECT_EQ(windowChanges, 2);
    EXPECT_TRUE(app().DataWindows().empty());
}

} // namespace
