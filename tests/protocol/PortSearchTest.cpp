/*
 * Checks the ZEQ02001 port search. The core sends one reset pulse, then runs one-command "00"
 * model queries. These start at the driver's port, or at 16 when it is 0, and step down one port
 * per run. The first port that answers gets the 14-code status list as a further run on the same
 * port. AnswerModelQueries plays the logger and Ports lists each run's port in order. The tests
 * also cover the 1-16 port limit, the retry question after port 1 fails, and the panel staying
 * disabled until the search ends.
 */
#include "ProtocolTestSupport.h"

#include "LangageSet.h"
#include "CommandZEQ02001.h"
#include "RunResult.h"

#include <vector>

namespace {

class PortSearch : public ProtocolFixture {
protected:
    // Plays the logger: answers "00" on `loggerPort` and is silent elsewhere; ends runs
    // until a status read is queued or nothing runs any more.
    void AnswerModelQueries(quint8 loggerPort)
    {
        // The loop stops once the status list is queued, because the last codes are no longer just
        // "00". It also stops when the link stops running.
        while (link.running && link.lastCodes() == QStringList{"00"}) {
            const bool here = link.runs.back().port == loggerPort;
            link.finish({here ? Reply("00", "KV710-TH12") : QStringLiteral("TimeOut")});
        }
    }
    std::vector<int> Ports() const
    {
        std::vector<int> ports;
        for (const auto& run : link.runs)
            ports.push_back(run.port);
        return ports;
    }
};

// With driver port 5 and the logger on 3, the queries go 5, 4, 3 and the status read runs on 3
// again, giving {5, 4, 3, 3}. The panel is enabled only after the status read ends.
TEST_F(PortSearch, StepsDownFromTheDriversPortToTheLogger)
{
    link.driverPort = 5;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    EXPECT_EQ(link.resetPulses, 1);
    AnswerModelQueries(3);
    EXPECT_EQ(Ports(), (std::vector<int>{5, 4, 3, 3}));
    EXPECT_EQ(link.lastCodes(), protocol.StatusListCodes());
    EXPECT_EQ(link.lastCodes().size(), 14);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_FALSE(frontEnd.panelEnabled);
    link.finish(GoodReplies(link.lastCodes()));
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_TRUE(frontEnd.panelEnabled);
}

// Every port tried is opened for a logger and may still carry the rest of a reply to a
// program that went away; once the logger has answered, the runs go as usual.
TEST_F(PortSearch, EveryModelQueryWaitsForAQuietLineAndNothingAfterIt)
{
    // The queries on ports 3 and 2 both wait for a quiet line. The third run, the status read on
    // port 2, does not.
    link.driverPort = 3;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    AnswerModelQueries(2);
    ASSERT_EQ(link.runs.size(), 3u);
    EXPECT_TRUE(link.runs[0].quietLineFirst);
    EXPECT_TRUE(link.runs[1].quietLineFirst);
    EXPECT_FALSE(link.runs[2].quietLineFirst) << "the status read";
}

TEST_F(PortSearch, DriverPortAbove16IsRefusedWithoutSending)
{
    // Port 20 is outside 1-16, so nothing is sent. The port-range text is the only message, and
    // the panel stays disabled.
    link.driverPort = 20;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    EXPECT_TRUE(link.runs.empty());
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::PortRange)});
    EXPECT_EQ(frontEnd.messageTexts().first(), "Please set the port number to 1-16");
    EXPECT_FALSE(frontEnd.panelEnabled);
}

// Nothing went on the line, so no reply will end the run: it ends as it is refused.
TEST_F(PortSearch, DriverPortAbove16EndsTheRunAsRefused)
{
    link.driverPort = 20;
    std::vector<RunResult> ended;
    // The collected results show that a refusal still emits runEnded, once, carrying the
    // PortSearch mode and the PortRange failure.
    QObject::connect(&core, &ApplicationCore::runEnded, &core, [&ended](const RunResult& r) { ended.push_back(r); });
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    EXPECT_EQ(ended, (std::vector<RunResult>{{CommandZEQ02001::ModePortSearch, RunResult::Failure::PortRange}}));
    EXPECT_FALSE(core.RunUnderWay());
}

TEST_F(PortSearch, NoDriverPortStartsAt16)
{
    // Port 0 means no driver port, so the search starts at 16. The logger on 15 gives {16, 15,
    // 15}.
    link.driverPort = 0;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    AnswerModelQueries(15);
    EXPECT_EQ(Ports(), (std::vector<int>{16, 15, 15}));
}

TEST_F(PortSearch, ModelNameIsForgottenWhenASearchStarts)
{
    protocol.SetModelName(QStringLiteral("KV810-TK"));
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    EXPECT_TRUE(protocol.ModelName().isEmpty());
}

TEST_F(PortSearch, ErrorRepliesDuringTheSearchShowNothing)
{
    // ComPortError on port 2 and ERR on port 1 show nothing themselves. The only message is the
    // retry question after port 1.
    link.driverPort = 2;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    link.finish({QStringLiteral("ComPortError")});
    link.finish({QStringLiteral("ERR\r")});
    EXPECT_EQ(frontEnd.messages.size(), 1);
    EXPECT_TRUE(frontEnd.messages.first().question);
}

struct RetryCase {
    const char* name;
    bool yes;
};

class RetryQuestion : public PortSearch, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryQuestion, AskedWhenNoPortAnswers)
{
    // Three TimeOuts use up ports 3, 2 and 1. The preset yes/no answer decides what follows the
    // single question. The question joins two message texts with CR LF.
    link.driverPort = 3;
    frontEnd.yesNoAnswers = {GetParam().yes};
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    for (int port = 3; port >= 1; --port)
        link.finish({QStringLiteral("TimeOut")});
    ASSERT_EQ(frontEnd.messages.size(), 1);
    EXPECT_TRUE(frontEnd.messages[0].question);
    EXPECT_EQ(frontEnd.messages[0].text, LangageSet::GetMessageText(Msg::NotBegun) + "\r\n" + LangageSet::GetMessageText(Msg::Retry));
    EXPECT_EQ(frontEnd.messages[0].text, "The communication was not able to begin\r\nDo you retry it?");
    if (GetParam().yes) {
        // A new reset pulse and a new start from the driver's port.
        EXPECT_EQ(link.resetPulses, 2);
        EXPECT_EQ(Ports(), (std::vector<int>{3, 2, 1, 3}));
        EXPECT_TRUE(link.running);
        EXPECT_FALSE(frontEnd.panelEnabled);
    } else {
        EXPECT_EQ(link.resetPulses, 1);
        EXPECT_EQ(Ports(), (std::vector<int>{3, 2, 1}));
        EXPECT_FALSE(link.running);
        EXPECT_TRUE(frontEnd.panelEnabled);
        EXPECT_TRUE(core.GetHardStatus()[StatusSlot::Model].isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryQuestion,
                         ::testing::Values(RetryCase{"Yes", true}, RetryCase{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortSearch, PanelStaysDisabledWhileTheSearchSendsOneCommandRuns)
{
    // After the TimeOut on port 4, the query on port 3 is running. Each run carries one command,
    // so none is left unsent, and the panel stays disabled.
    link.driverPort = 4;
    core.CommandModeStart(CommandZEQ02001::ModePortSearch);
    link.finish({QStringLiteral("TimeOut")});
    EXPECT_TRUE(link.running);
    EXPECT_EQ(link.unsent, 0) << "a one-command run has nothing left to send";
    EXPECT_FALSE(frontEnd.panelEnabled);
}

} // namespace
