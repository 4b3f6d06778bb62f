#include "DevicePanel.h"

#include "ApplicationCore.h"
#include "RecordingFrontEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using DevicePanel::StartCheck;
using DevicePanel::UndownloadedAnswer;

StatusValue num(double value)
{
    return StatusValue::number(value);
}

// A stopped logger with a good battery that holds no records.
HardStatus StoppedLogger()
{
    HardStatus s;
    s[0] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[1] = StatusValue::text(QStringLiteral("1.02"));
    s[2] = num(4);
    s[3] = num(7);
    s[4] = num(9);
    s[5] = num(11);
    s[6] = num(3.0);
    s[10] = num(0);
    s[18] = num(16);
    return s;
}

class PanelFrontEnd : public ::testing::Test {
protected:
    void SetUp() override { ApplicationStatus::SetFrontEnd(&frontEnd); }
    void TearDown() override { ApplicationStatus::SetFrontEnd(nullptr); }
    RecordingFrontEnd frontEnd;
};

// ---- the checks before a recording starts ------------------------------------------------

struct StartCase {
    const char* name;
    std::function<void(HardStatus&)> change;
    UndownloadedAnswer answer;
    bool asked;
    StartCheck result;
    bool batteryMessage;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartCheckTest : public PanelFrontEnd, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartCheckTest, AsksThenChecksTheBattery)
{
    const StartCase& c = GetParam();
    HardStatus status = StoppedLogger();
    if (c.change)
        c.change(status);
    QStringList questions;
    const StartCheck result = DevicePanel::Log_StartCheck(status, [&](const QString& question) {
        questions << question;
        // The battery is judged only after the question.
        EXPECT_TRUE(frontEnd.messages.isEmpty());
        return c.answer;
    });
    EXPECT_EQ(result, c.result);
    if (c.asked) {
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.first(),
                  QStringLiteral("There is data to which as much as one degree is not downloaded\r\n"
                                 "When the record is started, the previous data is lost \r\n"
                                 "Do you download it?"));
    } else {
        EXPECT_TRUE(questions.isEmpty());
    }
    ASSERT_EQ(frontEnd.messages.size(), c.batteryMessage ? 1 : 0);
    if (c.batteryMessage) {
        EXPECT_EQ(frontEnd.messages.first().text, QStringLiteral("Battery exchange"));
        EXPECT_EQ(frontEnd.messages.first().title, QStringLiteral("Kelvarin Control"));
    }
}

const auto Undownloaded = [](HardStatus& s) {
    s[10] = num(120);
    s[18] = num(15);
};

INSTANTIATE_TEST_SUITE_P(
    Cases, StartCheckTest,
    ::testing::Values(
        StartCase{"NothingToAsk", {}, UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"DownloadedRecordsAskNothing", [](HardStatus& s) { s[10] = num(120); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"NotDownloadedButEmptyAsksNothing", [](HardStatus& s) { s[18] = num(15); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"UndownloadedYesDownloads", Undownloaded, UndownloadedAnswer::Download, true,
                  StartCheck::Download, false},
        StartCase{"UndownloadedDiscarded", Undownloaded, UndownloadedAnswer::Discard, true,
                  StartCheck::OpenDialog, false},
        StartCase{"UndownloadedStopped", Undownloaded, UndownloadedAnswer::Stop, true,
                  StartCheck::Stopped, false},
        StartCase{"DownloadWinsOverLowBattery",
                  [](HardStatus& s) {
                      Undownloaded(s);
                      s[6] = num(2.2);
                  },
                  UndownloadedAnswer::Download, true, StartCheck::Download, false},
        StartCase{"DiscardThenLowBattery",
                  [](HardStatus& s) {
                      Undownloaded(s);
                      s[6] = num(2.2);
                  },
                  UndownloadedAnswer::Discard, true, StartCheck::Stopped, true},
        StartCase{"BatteryExactly2_5", [](HardStatus& s) { s[6] = num(2.5); }, UndownloadedAnswer::Stop,
                  false, StartCheck::Stopped, true},
        StartCase{"Battery2_6", [](HardStatus& s) { s[6] = num(2.6); }, UndownloadedAnswer::Stop, false,
                  StartCheck::OpenDialog, false},
        StartCase{"BatteryStateLow", [](HardStatus& s) { s[4] = num(10); }, UndownloadedAnswer::Stop, false,
                  StartCheck::Stopped, true},
        StartCase{"BatteryNeverRead", [](HardStatus& s) { s[6] = StatusValue(); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"BatteryZeroVolts", [](HardStatus& s) { s[6] = num(0); }, UndownloadedAnswer::Stop, false,
                  StartCheck::Stopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelFrontEnd, WithoutAnAnswerUndownloadedRecordsAreKept)
{
    HardStatus status = StoppedLogger();
    Undownloaded(status);
    EXPECT_EQ(DevicePanel::Log_StartCheck(status, {}), StartCheck::Stopped);
}

TEST_F(PanelFrontEnd, TheWindowsAskYesNoAndYesDownloads)
{
    frontEnd.yesNoAnswers = {true, false};
    HardStatus status = StoppedLogger();
    Undownloaded(status);
    EXPECT_EQ(DevicePanel::Log_StartCheck(status, DevicePanel::AskThroughFrontEnd), StartCheck::Download);
    EXPECT_EQ(DevicePanel::Log_StartCheck(status, DevicePanel::AskThroughFrontEnd), StartCheck::OpenDialog);
    ASSERT_EQ(frontEnd.messages.size(), 2);
    EXPECT_TRUE(frontEnd.messages[0].question);
    EXPECT_EQ(frontEnd.messages[0].text, DevicePanel::UndownloadedQuestion());
}

TEST(LogCommand1Mode, ReservationCancelOutranksDownload)
{
    HardStatus status = StoppedLogger();
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 4);
    status[2] = num(5);
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 4);
    status[3] = num(8);
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 8);
}

} // namespace
