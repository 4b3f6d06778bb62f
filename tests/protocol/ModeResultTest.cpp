/*
 * Checks how the core ends a status-read run on a ZEQ02001 device. Each test starts the run with
 * CommandModeStart and ends it through link.finish. The replies come from
 * GoodReplies(link.lastCodes()), with one slot replaced by a failure word, a bad echo or an error
 * reply. The tests cover the message shown, the panel state, the echo-failure counter held by
 * protocol across repeated runs, and refusal for another device type.
 */
#include "ProtocolTestSupport.h"

#include "LangageSet.h"
#include "CommandZEQ02001.h"

namespace {

class ModeResultChecks : public ProtocolFixture {};

class RunFailure : public ModeResultChecks, public ::testing::WithParamInterface<const char*> {};

// A failure word ends the run at once. It is shown as the only message, under the application
// title. The status panel is not redrawn, the entry is reset once, progress is closed once, no
// repeat run is queued and the panel is enabled again.
TEST_P(RunFailure, ShowsTheWordOnceAndRunsNoHandler)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    ASSERT_EQ(link.runs.size(), 1u);
    const int redraws = frontEnd.panelRedraws;
    // Only the first reply is set and the others stay empty, so the word alone decides the
    // outcome.
    QStringList replies(link.runs.back().frames.size(), QString());
    replies[0] = QString::fromLatin1(GetParam());
    link.finish(replies);

    EXPECT_EQ(frontEnd.messageTexts(), QStringList{QString::fromLatin1(GetParam())});
    EXPECT_EQ(frontEnd.messages.first().title, "Kelvarin Control");
    EXPECT_EQ(frontEnd.panelRedraws, redraws) << "no status was published";
    EXPECT_EQ(link.entryResets, 1);
    EXPECT_EQ(frontEnd.progressCloses, 1);
    EXPECT_EQ(link.runs.size(), 1u);
    EXPECT_TRUE(frontEnd.panelEnabled);
}

// Putting the word at index 5 shows that any slot counts, not just the first. The model slot stays
// empty, so nothing from the failed run is published.
TEST_P(RunFailure, AnyReplyOfTheRunCounts)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList replies = GoodReplies(link.lastCodes());
    replies[5] = QString::fromLatin1(GetParam());
    link.finish(replies);
    EXPECT_EQ(frontEnd.messageCount(QString::fromLatin1(GetParam())), 1);
    EXPECT_TRUE(core.GetHardStatus()[StatusSlot::Model].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Words, RunFailure, ::testing::Values("TimeOut", "ComPortError"));

TEST_F(ModeResultChecks, FailureEndsARealTimeRecording)
{
    // RecordingDataWindow counts real-time ends. After Adopt and RealStart(10), one failed run
    // must end that recording once and leave the core without a real-time form.
    RecordingDataWindow window;
    core.Adopt(&window);
    window.RealStart(10);
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    link.finish(QStringList{"TimeOut"});
    EXPECT_EQ(window.realEnds, 1);
    EXPECT_EQ(core.GetRealDataForm(), nullptr);
}

struct EchoCase {
    const char* name;
    QString reply;
    bool passes;
};

class EchoCheck : public ModeResultChecks, public ::testing::WithParamInterface<EchoCase> {};

// The cases show the rule. The code must appear followed by a CR or a blank, and text before it is
// allowed. "02180C1F" fails because no separator follows "02". A failed echo shows no message and
// queues one repeat run, so the run count is 2.
TEST_P(EchoCheck, ReplyMustCarryItsCode)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList replies = GoodReplies(link.lastCodes());
    replies[1] = GetParam().reply; // the reply of "02"
    link.finish(replies);
    EXPECT_EQ(link.runs.size(), GetParam().passes ? 1u : 2u);
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].isEmpty(), !GetParam().passes);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EchoCheck,
    ::testing::Values(EchoCase{"CodeAndCr", "02\r", true}, EchoCase{"CodeAndBlank", "02 180C\r", true},
                      EchoCase{"CodeInsideText", "x02 y\r", true},
                      EchoCase{"PartOfCode", "0\r", false},
                      EchoCase{"OtherCode", "12 000A\r", false},
                      EchoCase{"ErrorReply", "ERR\r", false},
                      EchoCase{"CodeWithoutSeparator", "02180C1F\r", false},
                      EchoCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The echo fails at reply 3 in each of three runs. The first two failures each queue a repeat. The
// third shows one Communication fault, resets the entry once and sets the counter back to 0.
TEST_F(ModeResultChecks, ThreeEchoFailuresRepeatTwiceThenCommunicationFault)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(link.runs.size(), static_cast<std::size_t>(run + 1));
        EXPECT_TRUE(frontEnd.messages.isEmpty());
        QStringList replies = GoodReplies(link.lastCodes());
        replies[3] = QStringLiteral("0\r");
        link.finish(replies);
    }
    EXPECT_EQ(link.runs.size(), 3u);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::CommunicationFault)});
    EXPECT_EQ(frontEnd.messageTexts().first(), "Communication fault");
    EXPECT_EQ(link.entryResets, 1);
    EXPECT_EQ(protocol.EchoFailureCount(), 0);
    EXPECT_TRUE(core.GetHardStatus()[StatusSlot::Model].isEmpty());
}

// The counter only resets on a pass. Two ERR runs count 2 and the good third run clears it. A new
// start then fails twice, which queues a sixth run instead of a message: 3 runs before plus 3
// after.
TEST_F(ModeResultChecks, APassingRunClearsTheSharedCounter)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    QStringList bad = GoodReplies(link.lastCodes());
    bad[0] = QStringLiteral("ERR\r");
    link.finish(bad);
    link.finish(bad);
    EXPECT_EQ(protocol.EchoFailureCount(), 2);
    link.finish(GoodReplies(link.lastCodes()));
    EXPECT_EQ(protocol.EchoFailureCount(), 0);
    // Two more failures do not reach the limit.
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    link.finish(bad);
    link.finish(bad);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_EQ(link.runs.size(), 6u);
}

// The panel stays disabled while a repeat run is queued. It is enabled only when a run passes.
TEST_F(ModeResultChecks, PanelStaysDisabledDuringARepeatAndIsEnabledAfter)
{
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    EXPECT_FALSE(frontEnd.panelEnabled);
    QStringList bad = GoodReplies(link.lastCodes());
    bad[0] = QStringLiteral("0\r");
    link.finish(bad);
    EXPECT_FALSE(frontEnd.panelEnabled) << "the repeated run is active";
    link.finish(GoodReplies(link.lastCodes()));
    EXPECT_TRUE(frontEnd.panelEnabled);
}

// A ZEQ01001 device gets no run and no port close, and the panel stays disabled. Feeding a model
// reply straight into CommandModeEnd still leaves the model slot empty.
TEST_F(ModeResultChecks, OtherDeviceTypeGetsNoCommand)
{
    deviceType = QStringLiteral("ZEQ01001");
    core.CommandModeStart(CommandZEQ02001::ModeStatusRead);
    EXPECT_TRUE(link.runs.empty());
    EXPECT_EQ(link.portCloses, 0);
    EXPECT_FALSE(frontEnd.panelEnabled);
    core.CommandModeEnd(QStringList{"00 KV710-TH12\r"});
    EXPECT_TRUE(core.GetHardStatus()[StatusSlot::Model].isEmpty());
}

} // namespace
