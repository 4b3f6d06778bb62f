#include "SessionFixture.h"

#include "DateTimeValue.h"
#include "LangageSet.h"
#include "CommandZEQ02001.h"

namespace {

struct ModelCase {
    SimModel model;
    const char* name;
    int statusCommands;
    int shortestInterval;
};

class Connection : public SessionFixture, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(Connection, PlugInReadsTheWholeStatus)
{
    SimLogger& logger = AddLogger(GetParam().model);
    logger.state().name = "K-01";
    logger.state().firmwareMajor = 2;
    logger.state().firmwareMinor = 7;
    ASSERT_TRUE(Connect(logger));

    EXPECT_TRUE(logger.resetPulseSeen());
    EXPECT_EQ(detection().GetConnectFlag(), 1);
    const QStringList frames = logger.receivedFrames();
    ASSERT_EQ(frames.size(), 1 + GetParam().statusCommands) << frames.join('|').toStdString();
    EXPECT_EQ(frames.first(), "00 ");
    EXPECT_EQ(frames.mid(1, 2), (QStringList{"00 ", "02 "}));
    EXPECT_EQ(frames.contains("1A "), GetParam().statusCommands == 14);

    const HardStatus s = app().GetHardStatus();
    EXPECT_EQ(s[StatusSlot::Model].toText(), GetParam().name);
    EXPECT_EQ(s[StatusSlot::Firmware].toText(), "v2.07");
    EXPECT_EQ(s[StatusSlot::RecognitionName].toText(), "K-01");
    EXPECT_EQ(s[StatusSlot::ShortestInterval].toInt(), GetParam().shortestInterval);
    EXPECT_FALSE(s[StatusSlot::LoggerClock].isEmpty()) << "the logger clock was read";
    EXPECT_FALSE(s[StatusSlot::RecordingState].isEmpty());
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    EXPECT_GE(frontEnd.panelRedraws, 2);
}

INSTANTIATE_TEST_SUITE_P(Models, Connection,
                         ::testing::Values(ModelCase{SimModel::KV710_TH, "KV710-TH", 14, 2},
                                           ModelCase{SimModel::QY_710TH, "QY-710TH", 14, 2},
                                           ModelCase{SimModel::KV810_TK, "KV810-TK", 12, 5},
                                           ModelCase{SimModel::QY_810TK, "QY-810TK", 12, 5}),
                         [](const auto& info) {
                             return QString::fromLatin1(info.param.name).remove('-').toStdString();
                         });

class PortSearch : public SessionFixture {};

TEST_F(PortSearch, StepsDownFromTheDriversPortUntilTheLoggerAnswers)
{
    // Port 5 does not open, port 4 is a device that never answers, the logger is on 3.
    AddDeadPort(5);
    SimLogger& silent = AddLogger(SimModel::KV710_TH);
    silent.setRequireResetPulse(false);
    silent.faults().silentCommands = 1000;
    session->host().ports().Register(4, silent.portPath());
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    logger.setRequireResetPulse(false); // the pulse goes to the adapter the driver listed
    session->host().ports().Register(3, logger.portPath());

    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 5, nullptr);
    ASSERT_TRUE(WaitUntil([this] { return StatusShown(); }));

    EXPECT_EQ(silent.receivedFrames(), QStringList(5, QStringLiteral("00 ")))
        << "five sends before the time-out";
    EXPECT_EQ(logger.receivedFrames().first(), "00 ");
    EXPECT_EQ(logger.receivedFrames().size(), 15) << "model check and status read on port 3";
    EXPECT_EQ(session->engine().OutComCount(), 0);
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

TEST_F(PortSearch, DriverPortAbove16IsRefused)
{
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 20, &logger);
    ASSERT_TRUE(WaitUntil([this] { return !frontEnd.messages.isEmpty(); }));
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"Please set the port number to 1-16"});
    EXPECT_EQ(frontEnd.messages.first().title, "Kelvarin Control");
    // Let the adapter check run a few more times: still nothing is sent.
    const int redraws = frontEnd.panelRedraws;
    ApplicationStatus::WaitTime(300);
    EXPECT_TRUE(logger.receivedFrames().isEmpty());
    EXPECT_FALSE(frontEnd.panelEnabled);
    EXPECT_EQ(frontEnd.panelRedraws, redraws);
    EXPECT_EQ(frontEnd.messages.size(), 1);
}

struct RetryCase {
    const char* name;
    bool yes;
};

void PrintTo(const RetryCase& c, std::ostream* os)
{
    *os << c.name;
}

class RetryQuestion : public SessionFixture, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryQuestion, NoPortAnswers)
{
    // The logger on port 2 never answers; port 1 does not open.
    AddDeadPort(1);
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    logger.faults().silentCommands = 1000;
    frontEnd.yesNoAnswers = {GetParam().yes, false};
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 2, &logger);

    const int questions = GetParam().yes ? 2 : 1;
    ASSERT_TRUE(WaitUntil([&] { return frontEnd.messages.size() == questions && Idle(); }));
    for (const auto& message : frontEnd.messages) {
        EXPECT_TRUE(message.question);
        EXPECT_EQ(message.text, "The communication was not able to begin\r\nDo you retry it?");
    }
    EXPECT_EQ(logger.receivedFrames(), QStringList(5 * questions, QStringLiteral("00 ")));
    EXPECT_EQ(detection().GetConnectFlag(), 1) << "still registered";
    EXPECT_TRUE(app().GetHardStatus()[StatusSlot::Model].isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryQuestion,
                         ::testing::Values(RetryCase{"Yes", true}, RetryCase{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortSearch, AnswerYesFindsALoggerThatWokeUp)
{
    AddDeadPort(1);
    SimLogger& logger = AddLogger(SimModel::QY_810TK);
    logger.faults().silentCommands = 5;
    frontEnd.yesNoAnswers = {true};
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 2, &logger);
    ASSERT_TRUE(WaitUntil([this] { return StatusShown(); }));
    EXPECT_EQ(frontEnd.messages.size(), 1);
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "QY-810TK");
}

TEST_F(PortSearch, OtherDeviceTypeIsRegisteredButNotDriven)
{
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    adapters->addDevice(QStringLiteral("ZEQ01001"), QStringLiteral("Older logger"), 1, &logger);
    ASSERT_TRUE(WaitUntil([this] { return detection().GetConnectFlag() == 1; }));
    ApplicationStatus::WaitTime(300);
    EXPECT_TRUE(logger.receivedFrames().isEmpty());
    EXPECT_FALSE(frontEnd.panelEnabled);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

} // namespace
