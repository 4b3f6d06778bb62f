/*
 * Checks how a status-read run fails or recovers against one simulated logger: silence, wrong
 * echoes, error replies and an unplug in mid-run. SetUp connects the logger and then clears its
 * frames and snapshots the panel redraw count and the status. Each test can therefore tell which
 * frames, redraws and status changes came from its own run. RunsSeen counts runs by the "00 "
 * frame each run opens with.
 */
#include "SessionFixture.h"

#include "CommandZEQ02001.h"

namespace {

class RunFailure : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        logger = &AddLogger(SimModel::KV710_TH);
        ASSERT_TRUE(Connect(*logger));
        // Clearing here keeps the connection's own runs out of RunsSeen and out of the frame
        // counts.
        logger->clearReceivedFrames();
        redrawsBefore = frontEnd.panelRedraws;
        statusBefore = app().GetHardStatus();
    }

    int RunsSeen() const { return Count(logger->receivedFrames(), QStringLiteral("00 ")); }

    SimLogger* logger = nullptr;
    int redrawsBefore = 0;
    HardStatus statusBefore;
};

TEST_F(RunFailure, SilentLoggerShowsTimeOutOnceAndKeepsTheStatus)
{
    // All five frames that arrive are "00 ", so the run never gets past its first command before
    // it times out.
    logger->faults().silentCommands = 5;
    app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_TRUE(WaitUntil([this] { return !frontEnd.messages.isEmpty() && Idle(); }));
    // Serving events a little longer after idle lets a late second message, frame or redraw show
    // up before the checks.
    ApplicationStatus::WaitTime(100);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"TimeOut"});
    EXPECT_EQ(logger->receivedFrames(), QStringList(5, QStringLiteral("00 ")))
        << "the commands after a time-out are not sent";
    EXPECT_EQ(frontEnd.panelRedraws, redrawsBefore) << "no result handler ran";
    EXPECT_EQ(app().GetHardStatus(), statusBefore);
}

TEST_F(RunFailure, ThreeWrongEchoesRepeatTwiceThenCommunicationFault)
{
    // Every run of the status read gets one reply with a wrong code.
    QObject::connect(logger, &SimLogger::frameReceived, logger, [this](const QString& frame) {
        // Re-arming one wrong echo on every "12 " frame makes each repeat of the run fail as well:
        // three runs of 14 frames give 42 frames.
        if (frame == QLatin1String("12 "))
            logger->faults().wrongEchoes = 1;
    });
    app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_TRUE(WaitUntil([this] { return !frontEnd.messages.isEmpty() && Idle(); }));
    ApplicationStatus::WaitTime(100);
    EXPECT_EQ(RunsSeen(), 3) << "the first run and exactly two repeats";
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"Communication fault"});
    EXPECT_EQ(frontEnd.panelRedraws, redrawsBefore);
    EXPECT_EQ(logger->receivedFrames().size(), 3 * 14);
}

TEST_F(RunFailure, OneWrongEchoIsRepeatedSilently)
{
    logger->faults().wrongEchoes = 1;
    // The new name can only reach the status through the repeated run, which proves the repeat's
    // result was used.
    logger->state().name = "NEW1";
    app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_TRUE(WaitUntil([this] { return frontEnd.panelRedraws > redrawsBefore && Idle(); }));
    EXPECT_EQ(RunsSeen(), 2);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::RecognitionName].toText(), "NEW1");
}

TEST_F(RunFailure, ErrorRepliesAreRetriedByTheEngine)
{
    // Three error replies to the first command make the engine resend it three times: 14 + 3 = 17
    // frames, four of them "00 ".
    logger->faults().errReplies = 3;
    app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_TRUE(WaitUntil([this] { return frontEnd.panelRedraws > redrawsBefore && Idle(); }));
    EXPECT_EQ(RunsSeen(), 4) << "the first command was sent three more times";
    EXPECT_EQ(logger->receivedFrames().size(), 14 + 3);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
}

TEST_F(RunFailure, UnplugDuringARunFailsItAndThenEmptiesTheStatus)
{
    RecordingDataWindow realWindow;
    app().Adopt(&realWindow);
    // A running real-time window checks that the unplug also ends real-time recording, which
    // realEnds counts.
    realWindow.RealStart(10);
    // Pacing the replies keeps the run in progress when the unplug at the "23 " frame happens.
    logger->faults().paced = true;
    QObject::connect(logger, &SimLogger::frameReceived, logger, [this](const QString& frame) {
        if (frame == QLatin1String("23 "))
            adapters->removeDevice(0);
    });
    app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_TRUE(WaitUntil([this] { return detection().GetConnectFlag() == 0; }));
    ASSERT_TRUE(WaitUntil([this] { return !frontEnd.messages.isEmpty() && !session->engine().IsRunning(); }));

    ASSERT_EQ(frontEnd.messages.size(), 1);
    const QString shown = frontEnd.messages.first().text;
    // Either message is accepted, since the lost port may show up as a port error or as a
    // time-out.
    EXPECT_TRUE(shown == "ComPortError" || shown == "TimeOut") << shown.toStdString();
    EXPECT_EQ(realWindow.realEnds, 1);
    EXPECT_EQ(app().GetRealDataForm(), nullptr);
    EXPECT_FALSE(detection().AdapterInfo().registered());
    const HardStatus s = app().GetHardStatus();
    for (StatusSlot slot : AllStatusSlots)
        EXPECT_TRUE(s[slot].isEmpty()) << static_cast<int>(slot);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
}

TEST_F(RunFailure, PluggingInAgainReconnects)
{
    // Index 0 is the only adapter, the one the fixture connected.
    adapters->removeDevice(0);
    ASSERT_TRUE(WaitUntil([this] { return detection().GetConnectFlag() == 0; }));
    EXPECT_TRUE(app().GetHardStatus()[StatusSlot::Model].isEmpty());
    SimLogger& next = AddLogger(SimModel::KV810_TK);
    ASSERT_TRUE(Connect(next));
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "KV810-TK");
}

} // namespace
