/*
 * Tests DevicePanel's decisions with a front end that records every message and a HardStatus built
 * from the stopped-logger baseline. Each parameterised suite starts from StoppedLogger(), applies
 * a case's change lambda, calls one DevicePanel function and compares its result, plus any
 * questions and messages the front end recorded. The suites cover the checks Log_StartCheck makes
 * before a recording starts, the status lines with their colours and gaps, the panel layout with
 * the real-time button, and the enabling of the log controls. The undownloaded-records question
 * always comes before the battery check, and a Download answer ends the checks with no battery
 * message.
 */
#include "DevicePanel.h"

#include "ApplicationCore.h"
#include "RecordingFrontEnd.h"
#include "StatusRecords.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using DevicePanel::StartCheck;
using DevicePanel::UndownloadedAnswer;

StatusValue num(double value)
{
    return StatusValue::number(value);
}

// The baseline every test edits; the head lines expected below show it reads a 3.0V battery and a
// stopped state.
HardStatus StoppedLogger()
{
    return StoppedLoggerStatus();
}

// Fixture that gives each test its own recording front end and an ApplicationCore wired to it, so
// messages from one case never leak into another.
class PanelFrontEnd : public ::testing::Test {
protected:
    // Declared before core because members are built in declaration order and core is constructed
    // with a reference to it; it is also destroyed after core.
    RecordingFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
};

// ---- the checks before a recording starts ------------------------------------------------

struct StartCase {
    const char* name;
    // Edits the baseline before the check; an empty function leaves the baseline as it is.
    std::function<void(HardStatus&)> change;
    // What the question callback returns; it has no effect in cases that expect no question.
    UndownloadedAnswer answer;
    // Whether the undownloaded-records question must be asked exactly once; otherwise it must not
    // be asked at all.
    bool asked;
    StartCheck result;
    // Whether exactly one battery-exchange message must follow the check.
    bool batteryMessage;
};

// Lets gtest print a failing parameter by its name instead of a byte dump of the struct, whose
// std::function member has no printer.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the front-end fixture with the StartCase parameter, so each case gets a fresh core and an
// empty message list.
class StartCheckTest : public PanelFrontEnd, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartCheckTest, AsksThenChecksTheBattery)
{
    const StartCase& c = GetParam();
    HardStatus status = StoppedLogger();
    if (c.change)
        c.change(status);
    QStringList questions;
    // The lambda stands in for the user: it records each question and answers with the case's
    // choice.
    const StartCheck result = DevicePanel::Log_StartCheck(core, status, [&](const QString& question) {
        questions << question;
        // The battery is judged only after the question.
        EXPECT_TRUE(frontEnd.messages.isEmpty());
        return c.answer;
    });
    EXPECT_EQ(result, c.result);
    // The question text is pinned word for word, including its CRLF line breaks and the space
    // before the second one.
    if (c.asked) {
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.first(),
                  QStringLiteral("There is data to which as much as one degree is not downloaded\r\n"
                                 "When the record is started, the previous data is lost \r\n"
                                 "Do you download it?"));
    } else {
        EXPECT_TRUE(questions.isEmpty());
    }
    // The message count is checked even when no warning is expected, so a stray battery message
    // fails the case.
    ASSERT_EQ(frontEnd.messages.size(), c.batteryMessage ? 1 : 0);
    if (c.batteryMessage) {
        EXPECT_EQ(frontEnd.messages.first().text, QStringLiteral("Battery exchange"));
        EXPECT_EQ(frontEnd.messages.first().title, QStringLiteral("Kelvarin Control"));
    }
}

// Records together with download mark 15 is the only combination in these cases that makes
// Log_StartCheck ask; records alone, or the mark alone, ask nothing.
const auto Undownloaded = [](HardStatus& s) {
    s[StatusSlot::RecordCount] = num(120);
    s[StatusSlot::DownloadMark] = num(15);
};

// Case names become the test names, so each must be unique and made only of letters, digits and
// underscores. The battery cases pin the threshold: 2.5 V counts as low and 2.6 V does not, a 0 V
// reading is low while an empty, never-read voltage is not, and BatteryState 10 alone is enough to
// stop the start and show the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartCheckTest,
    ::testing::Values(
        StartCase{"NothingToAsk", {}, UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"DownloadedRecordsAskNothing", [](HardStatus& s) { s[StatusSlot::RecordCount] = num(120); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"NotDownloadedButEmptyAsksNothing",
                  [](HardStatus& s) { s[StatusSlot::DownloadMark] = num(15); }, UndownloadedAnswer::Stop,
                  false, StartCheck::OpenDialog, false},
        StartCase{"UndownloadedYesDownloads", Undownloaded, UndownloadedAnswer::Download, true,
                  StartCheck::Download, false},
        StartCase{"UndownloadedDiscarded", Undownloaded, UndownloadedAnswer::Discard, true,
                  StartCheck::OpenDialog, false},
        StartCase{"UndownloadedStopped", Undownloaded, UndownloadedAnswer::Stop, true, StartCheck::Stopped,
                  false},
        StartCase{"DownloadWinsOverLowBattery",
                  [](HardStatus& s) {
                      // With a Download answer the result is Download and no battery message
                      // appears even at 2.2 V, so that path never reaches the battery check.
                      Undownloaded(s);
                      s[StatusSlot::BatteryVoltage] = num(2.2);
                  },
                  UndownloadedAnswer::Download, true, StartCheck::Download, false},
        StartCase{"DiscardThenLowBattery",
                  [](HardStatus& s) {
                      // With a Discard answer the checks go on to the battery, which at 2.2 V
                      // stops the start and shows the message.
                      Undownloaded(s);
                      s[StatusSlot::BatteryVoltage] = num(2.2);
                  },
                  UndownloadedAnswer::Discard, true, StartCheck::Stopped, true},
        StartCase{"BatteryExactly2_5", [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.5); },
                  UndownloadedAnswer::Stop, false, StartCheck::Stopped, true},
        StartCase{"Battery2_6", [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.6); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"BatteryStateLow", [](HardStatus& s) { s[StatusSlot::BatteryState] = num(10); },
                  UndownloadedAnswer::Stop, false, StartCheck::Stopped, true},
        StartCase{"BatteryNeverRead", [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = StatusValue(); },
                  UndownloadedAnswer::Stop, false, StartCheck::OpenDialog, false},
        StartCase{"BatteryZeroVolts", [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(0); },
                  UndownloadedAnswer::Stop, false, StartCheck::Stopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelFrontEnd, WithoutAnAnswerUndownloadedRecordsAreKept)
{
    HardStatus status = StoppedLogger();
    Undownloaded(status);
    // An empty callback counts as a Stop answer: the undownloaded records are kept and nothing
    // starts.
    EXPECT_EQ(DevicePanel::Log_StartCheck(core, status, {}), StartCheck::Stopped);
}

TEST_F(PanelFrontEnd, TheWindowsAskYesNoAndYesDownloads)
{
    // One scripted answer per call: Yes maps to Download, and No to Discard, which with the
    // baseline battery opens the dialog.
    frontEnd.yesNoAnswers = {true, false};
    HardStatus status = StoppedLogger();
    Undownloaded(status);
    EXPECT_EQ(DevicePanel::Log_StartCheck(core, status, DevicePanel::AskThroughFrontEnd(core)), StartCheck::Download);
    EXPECT_EQ(DevicePanel::Log_StartCheck(core, status, DevicePanel::AskThroughFrontEnd(core)), StartCheck::OpenDialog);
    // Exactly two messages, one question per call, and no battery warning because the baseline
    // battery is fine.
    ASSERT_EQ(frontEnd.messages.size(), 2);
    EXPECT_TRUE(frontEnd.messages[0].question);
    // The asking path uses UndownloadedQuestion, the same text the callback test pins literally.
    EXPECT_EQ(frontEnd.messages[0].text, DevicePanel::UndownloadedQuestion());
}

// The mode is 4 for both a stopped and a recording logger and becomes 8 once ReservationState is
// 8, so the reservation decides it over the recording state.
TEST(LogCommand1Mode, ReservationCancelOutranksDownload)
{
    HardStatus status = StoppedLogger();
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 4);
    status[StatusSlot::RecordingState] = num(5);
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 4);
    status[StatusSlot::ReservationState] = num(8);
    EXPECT_EQ(DevicePanel::LogCommand1Mode(status), 8);
}

// ---- the status block and the controls --------------------------------------------------

// "label=value" with " red" / " green" for the colour and " +" for a gap after the line.
QStringList Rendered(const QList<DevicePanel::StatusLine>& lines)
{
    QStringList out;
    for (const DevicePanel::StatusLine& line : lines) {
        // Black lines add no suffix, so "Record point=360Point" is a black line with no gap after
        // it.
        QString text = line.label + u'=' + line.value;
        if (line.colour == DevicePanel::LineColour::Red)
            text += QStringLiteral(" red");
        else if (line.colour == DevicePanel::LineColour::Green)
            text += QStringLiteral(" green");
        if (line.gapAfter)
            text += QStringLiteral(" +");
        out << text;
    }
    return out;
}

// Whole days since the epoch fixed on the first line, plus the time of day as a fraction of 86400
// seconds; 13:22:07 is 48127 seconds, adding about 0.557 of a day.
double Day(int y, int mo, int d, int h, int mi, int s)
{
    return QDate(1899, 12, 30).daysTo(QDate(y, mo, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
}

// A logger in recording state 5 holding 360 records taken every 10 seconds; first and last record
// times are 3590 s apart, that is 359 intervals between 360 records. Both mode slots hold 13,
// which the expected lines show as "One time".
const auto Recording = [](HardStatus& s) {
    s[StatusSlot::RecordingState] = num(5);
    s[StatusSlot::RecordingStart] = StatusValue::dateTime(Day(2024, 3, 5, 13, 22, 7));
    s[StatusSlot::IntervalValue] = num(10);
    s[StatusSlot::IntervalUnit] = num(0);
    s[StatusSlot::RecordCount] = num(360);
    s[StatusSlot::StoredMode] = num(13);
    s[StatusSlot::LoopWrapCount] = num(0);
    s[StatusSlot::FirstRecordTime] = StatusValue::dateTime(Day(2024, 3, 5, 13, 22, 7));
    s[StatusSlot::LastRecordTime] = StatusValue::dateTime(Day(2024, 3, 5, 14, 21, 57));
    s[StatusSlot::NextRecordMode] = num(13);
};

// The three lines every StatusLinesTest case expects first unless it sets withHead to false; the
// battery line reads 3.0V from the baseline.
const QStringList Head = {"Model name=KV710-TH", "Firmware version=1.02 +", "Voltage of battery=3.0V +"};

struct LinesCase {
    const char* name;
    std::function<void(HardStatus&)> change;
    QStringList lines; // after the model, firmware and battery lines unless `withHead` is false
    // Set to false by the battery cases, whose head differs and is written out in full in lines.
    bool withHead = true;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(StatusLinesTest, LinesInOrderWithColoursAndGaps)
{
    const LinesCase& c = GetParam();
    HardStatus status = StoppedLogger();
    // Every case gets a recognition name and next record mode 13, so the name line and the "One
    // time" mode line are always present.
    status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    status[StatusSlot::NextRecordMode] = num(13);
    if (c.change)
        c.change(status);
    const QStringList expected = c.withHead ? Head + c.lines : c.lines;
    // Both sides are joined into one std::string so a mismatch prints the two whole blocks as text
    // gtest can show.
    EXPECT_EQ(Rendered(DevicePanel::StatusLines(status)).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
}

// Gaps ("+") follow the battery, state, name, mode and start date lines. In these cases the final
// record date follows the start date only when the record count is above 0, and a reservation
// replaces the interval, point and date lines with the reserved interval and reserved start.
INSTANTIATE_TEST_SUITE_P(
    States, StatusLinesTest,
    ::testing::Values(
        // A stopped logger with no records: up to the record start date, nothing after.
        LinesCase{"StoppedEmpty",
                  {},
                  {"State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record start date=There is no record"}},
        LinesCase{"Recording",
                  Recording,
                  {"State of operation=Be recording  red +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record interval=10Second ", "Record point=360Point",
                   "Record start date=2024/03/05 13:22:07 +", "Final record date=2024/03/05 14:21:57"}},
        LinesCase{"PausedIsRed",
                  [](HardStatus& s) {
                      Recording(s);
                      // State 6 keeps every recording line and only changes the state text, which
                      // stays red.
                      s[StatusSlot::RecordingState] = num(6);
                  },
                  {"State of operation=It is stopping temporarily red +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record interval=10Second ", "Record point=360Point",
                   "Record start date=2024/03/05 13:22:07 +", "Final record date=2024/03/05 14:21:57"}},
        LinesCase{"LoopWrapped",
                  [](HardStatus& s) {
                      Recording(s);
                      // A wrap count of 2 with next mode 14 turns the mode line into Loop and adds
                      // the loop count and the first record date before the final date.
                      s[StatusSlot::LoopWrapCount] = num(2);
                      s[StatusSlot::NextRecordMode] = num(14);
                  },
                  {"State of operation=Be recording  red +", "Recognition name=AB12 +", "Record mode=Loop +",
                   "Record interval=10Second ", "Record point=360Point",
                   "Record start date=2024/03/05 13:22:07 +", "Loop frequency=2Times ",
                   "First record date=2024/03/05 13:22:07", "Final record date=2024/03/05 14:21:57"}},
        LinesCase{"StartedWithoutRecords",
                  [](HardStatus& s) {
                      Recording(s);
                      // With 0 records the point line shows 0Point and the final record date line
                      // is dropped.
                      s[StatusSlot::RecordCount] = num(0);
                  },
                  {"State of operation=Be recording  red +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record interval=10Second ", "Record point=0Point",
                   "Record start date=2024/03/05 13:22:07 +"}},
        // A reservation outranks the recording: green, and the reserved interval and start.
        LinesCase{"ReservationOutranksRecording",
                  [](HardStatus& s) {
                      Recording(s);
                      s[StatusSlot::ReservationState] = num(8);
                      s[StatusSlot::ReservedStart] = StatusValue::dateTime(Day(2024, 3, 9, 7, 30, 0));
                      // Reserved interval 1 with unit 1 renders as "1Minute"; the reserved start
                      // renders as the time followed by the day of the month.
                      s[StatusSlot::ReservedIntervalValue] = num(1);
                      s[StatusSlot::ReservedIntervalUnit] = num(1);
                  },
                  {"State of operation=It is reserving it green +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record interval=1Minute", "Record start date=07:30 the 09th"}},
        LinesCase{"Alarms",
                  [](HardStatus& s) {
                      // Switch 2 shows the Celsius limit and switch 3 shows OFF; the two alarm
                      // lines sit between the name and mode lines, with no gap after either.
                      s[StatusSlot::UpperAlarmSwitch] = num(2);
                      s[StatusSlot::LowerAlarmSwitch] = num(3);
                      s[StatusSlot::UpperLimitC] = num(35);
                      s[StatusSlot::LowerLimitC] = num(15);
                      s[StatusSlot::UpperLimitF] = num(95);
                      s[StatusSlot::LowerLimitF] = num(59);
                  },
                  {"State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Temp Alarm (Max)=35°C", "Temp Alarm (Min)=OFF", "Record mode=One time +",
                   "Record start date=There is no record"}},
        LinesCase{"BatteryAbnormalEnd",
                  [](HardStatus& s) {
                      Recording(s);
                      // Recording state 4 with abnormal-end code 12 keeps the recording lines and
                      // adds a red last line with an empty label.
                      s[StatusSlot::RecordingState] = num(4);
                      s[StatusSlot::AbnormalEnd] = num(12);
                  },
                  {"State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record interval=10Second ", "Record point=360Point",
                   "Record start date=2024/03/05 13:22:07 +", "Final record date=2024/03/05 14:21:57",
                   "=Abnormal termination of battery red"}},
        LinesCase{"BatteryExactly2_5",
                  [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.5); },
                  {"Model name=KV710-TH", "Firmware version=1.02 +",
                   "Voltage of battery=Battery exchange red +",
                   "State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record start date=There is no record"},
                  false},
        LinesCase{"BatteryStateLow",
                  [](HardStatus& s) { s[StatusSlot::BatteryState] = num(10); },
                  {"Model name=KV710-TH", "Firmware version=1.02 +",
                   "Voltage of battery=Battery exchange red +",
                   "State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record start date=There is no record"},
                  false},
        // No battery read yet: unknown, not 0 V.
        LinesCase{"BatteryNotRead",
                  [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = StatusValue(); },
                  {"Model name=KV710-TH", "Firmware version=1.02 +", "Voltage of battery=V +",
                   "State of operation=The record is stopping  +", "Recognition name=AB12 +",
                   "Record mode=One time +", "Record start date=There is no record"},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PanelCase {
    const char* name;
    bool connected;
    // Passed to PanelStateOf as is; while unconnected it changes nothing.
    bool realTime;
    std::function<void(HardStatus&)> change;
    // std::nullopt means PanelStateOf sets no layout, and likewise for real below.
    std::optional<DevicePanel::LogLayout> layout;
    std::optional<DevicePanel::RealArea> real;
    const char* notice; // nullptr: the status block is drawn
    // Checked only when a notice is expected; only the real-time case expects red.
    DevicePanel::LineColour noticeColour = DevicePanel::LineColour::Black;
};

void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelStateTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelStateTest, LayoutAndRealTimeButtonFollowTheState)
{
    const PanelCase& c = GetParam();
    HardStatus status = StoppedLogger();
    if (c.change)
        c.change(status);
    // Connection is judged first: an unconnected panel gets the NotConnected layout and notice
    // even with realTime set.
    const DevicePanel::PanelState state = DevicePanel::PanelStateOf(c.connected, c.realTime, status);
    EXPECT_EQ(state.layout, c.layout);
    EXPECT_EQ(state.real, c.real);
    // A notice replaces the status block entirely, and the accessible description is the notice
    // with its trailing space trimmed.
    if (c.notice) {
        EXPECT_TRUE(state.lines.isEmpty());
        EXPECT_EQ(state.notice, QString::fromUtf8(c.notice));
        EXPECT_EQ(state.noticeColour, c.noticeColour);
        EXPECT_EQ(DevicePanel::AccessibleDescription(state), QString::fromUtf8(c.notice).trimmed());
    } else {
        EXPECT_TRUE(state.notice.isEmpty());
        // Otherwise the panel carries exactly the StatusLines output, and its accessible
        // description lists lines as "label: value", not the "=" form Rendered uses.
        EXPECT_EQ(state.lines, DevicePanel::StatusLines(status));
        EXPECT_TRUE(DevicePanel::AccessibleDescription(state).startsWith(
            QStringLiteral("Model name: KV710-TH\nFirmware version: 1.02\n")));
    }
}

using DevicePanel::LogLayout;
using DevicePanel::RealArea;

// RealArea's flag is true only for a connected stopped logger and during real time, and its number
// changes from 103 to 105 only in real time. A real-time panel reuses the NotConnected layout and
// shows a red notice instead of the block, whatever the recording state.
INSTANTIATE_TEST_SUITE_P(
    States, PanelStateTest,
    ::testing::Values(
        PanelCase{
            "Unconnected", false, false, {}, LogLayout::NotConnected, RealArea{false, 103}, "Unconnection"},
        PanelCase{"UnconnectedWinsOverRealTime",
                  false,
                  true,
                  {},
                  LogLayout::NotConnected,
                  RealArea{false, 103},
                  "Unconnection"},
        PanelCase{"Stopped", true, false, {}, LogLayout::Stopped, RealArea{true, 103}, nullptr},
        PanelCase{"Recording", true, false, Recording, LogLayout::Recording, RealArea{false, 103}, nullptr},
        PanelCase{"Paused", true, false, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(6); },
                  LogLayout::Recording, RealArea{false, 103}, nullptr},
        PanelCase{"ReservationOutranksRecording", true, false,
                  [](HardStatus& s) {
                      Recording(s);
                      // Reservation 8 on top of a recording gives the Reserved layout.
                      s[StatusSlot::ReservationState] = num(8);
                  },
                  LogLayout::Reserved, RealArea{false, 103}, nullptr},
        PanelCase{"LoopRecording", true, false,
                  [](HardStatus& s) {
                      Recording(s);
                      // Loop storage with wrapped records still uses the Recording layout.
                      s[StatusSlot::StoredMode] = num(14);
                      s[StatusSlot::LoopWrapCount] = num(3);
                  },
                  LogLayout::Recording, RealArea{false, 103}, nullptr},
        PanelCase{"BatteryLowStillStopped", true, false,
                  [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.2); }, LogLayout::Stopped,
                  RealArea{true, 103}, nullptr},
        // Only "Recording end" during real time.
        PanelCase{"RealTime", true, true, Recording, LogLayout::NotConnected, RealArea{true, 105},
                  "It is recording in real time. ", DevicePanel::LineColour::Red},
        // Unknown recording states change no control but still draw the block.
        PanelCase{"UnknownState", true, false, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(7); },
                  std::nullopt, std::nullopt, nullptr},
        PanelCase{"NoStateRead", true, false,
                  [](HardStatus& s) { s[StatusSlot::RecordingState] = StatusValue(); }, std::nullopt,
                  std::nullopt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct AreaCase {
    LogLayout layout;
    DevicePanel::LogArea area;
};

// Across the four layouts the first command's text stays 82 and is enabled only when stopped, the
// settings button too is enabled only when stopped, the fold flag is false only when stopped, and
// NotConnected disables everything except the fold.
TEST(LogAreaOf, EnablingOfEveryLayout)
{
    // logCommand0 text/enabled, logCommand1 text/enabled, info, frame, fold, setting button.
    const AreaCase cases[] = {
        {LogLayout::NotConnected, {82, false, 42, false, false, false, true, false}},
        {LogLayout::Stopped, {82, true, 42, true, true, true, false, true}},
        {LogLayout::Recording, {82, false, 80, true, true, true, true, false}},
        {LogLayout::Reserved, {82, false, 118, true, true, true, true, false}},
    };
    // Streaming the layout as an int names the failing entry in the message.
    for (const AreaCase& c : cases)
        EXPECT_EQ(DevicePanel::LogAreaOf(c.layout), c.area) << static_cast<int>(c.layout);
}

TEST(SettingsArea, CaptionFollowsTheFold)
{
    EXPECT_EQ(DevicePanel::SettingCommandText(false), 8);
    EXPECT_EQ(DevicePanel::SettingCommandText(true), 6);
}

// ---- a download still unsaved in a window ------------------------------------------------

// A window of downloaded data, as the core sees it; its save succeeds or fails as told.
class DownloadWindow : public RecordingDataWindow {
public:
    // Registers itself with the core on construction so Log_StartCheck finds it among the core's
    // windows; the test keeps it on the stack, so it must outlive each check.
    DownloadWindow(ApplicationCore& core, const HardStatus& status, QString title)
        : m_status(status)
    {
        caption = std::move(title);
        core.Adopt(this);
    }
    // The status snapshot taken when the window was made; the cases below show the start check
    // compares it with the logger's current status.
    std::optional<HardStatus> DownloadedStatus() const override { return m_status; }
    bool DataSaved() const override { return saved; }
    // Counts every attempt and stores whether it worked, so a failed save leaves the window
    // unsaved and returns false.
    bool SaveData() override
    {
        ++saves;
        saved = saveSucceeds;
        return saved;
    }

    bool saved = false;
    // What the next SaveData reports.
    bool saveSucceeds = true;
    int saves = 0;

private:
    HardStatus m_status;
};

// Answers Yes, No or Cancel from a script, as the windows' question does.
class ThreeWayFrontEnd : public RecordingFrontEnd {
public:
    // Records the message, marked as a question, then gives the next scripted answer; with none
    // left it answers Cancel.
    QuestionAnswer MessageYesNoCancel(const QString& text, const QString& title) override
    {
        messages.append({text, title, true});
        return answers.isEmpty() ? QuestionAnswer::Cancel : answers.takeFirst();
    }
    QList<QuestionAnswer> answers;
};

// A stopped logger still holding the 360 records of the Recording lambda, with download mark 16;
// the windows are built from this status.
HardStatus HoldingRecords()
{
    HardStatus s = StoppedLogger();
    Recording(s);
    s[StatusSlot::RecordingState] = num(4);
    s[StatusSlot::DownloadMark] = num(16);
    return s;
}

struct UnsavedCase {
    const char* name;
    std::function<void(HardStatus& logger)> change; // the logger since the download
    bool windowSaved;
    bool saveSucceeds;
    std::optional<QuestionAnswer> answer; // unset: not asked
    // Expected number of SaveData calls on the matching window.
    int saves;
    StartCheck result;
    // Whether a battery-exchange message is expected after the window question.
    bool batteryMessage = false;
};

void PrintTo(const UnsavedCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnsavedDownloadTest : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(UnsavedDownloadTest, AsksToSaveTheOnlyCopyBeforeAStartClearsTheLogger)
{
    const UnsavedCase& c = GetParam();
    // frontEnd is declared before core and the windows after it, so the windows are destroyed
    // first and frontEnd last.
    ThreeWayFrontEnd frontEnd;
    ApplicationCore core(frontEnd);
    HardStatus logger = HoldingRecords();
    // Same status but an earlier recording start, so it stands for another recording; it must
    // never be saved or named in a question.
    HardStatus older = logger;
    older[StatusSlot::RecordingStart] = StatusValue::dateTime(Day(2024, 3, 1, 9, 0, 0));
    DownloadWindow earlier(core, older, QStringLiteral("Download data - earlier"));
    // This snapshot equals the logger at download time, so this window holds the records the
    // logger still has.
    DownloadWindow window(core, logger, QStringLiteral("Download data - Recognition name:AB12"));
    window.saved = c.windowSaved;
    window.saveSucceeds = c.saveSucceeds;
    if (c.answer)
        frontEnd.answers = {*c.answer};
    // The change runs after both snapshots, modelling what happened to the logger since the
    // download.
    if (c.change)
        c.change(logger);

    bool undownloadedAsked = false;
    // This callback must never fire here, even with mark 15, because a window already holds those
    // records.
    const StartCheck result = DevicePanel::Log_StartCheck(core, logger, [&](const QString&) {
        undownloadedAsked = true;
        return UndownloadedAnswer::Stop;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(window.saves, c.saves);
    EXPECT_EQ(earlier.saves, 0) << "the records of an earlier recording are not the logger's";
    EXPECT_FALSE(undownloadedAsked) << "the records the logger holds are in the window";
    EXPECT_EQ(frontEnd.messageCount(QStringLiteral("Battery exchange")), c.batteryMessage ? 1 : 0);
    QList<RecordingFrontEnd::Message> questions;
    for (const RecordingFrontEnd::Message& message : frontEnd.messages) {
        if (message.question)
            questions << message;
    }
    // Cases with no scripted answer expect no question at all and need no further checks.
    if (!c.answer) {
        EXPECT_TRUE(questions.isEmpty());
        return;
    }
    ASSERT_EQ(questions.size(), 1);
    // The question names the window by its caption in quotes and keeps the CRLF line breaks.
    EXPECT_EQ(questions[0].text,
              QStringLiteral(" 'Download data - Recognition name:AB12' is not saved.\r\n"
                             "When the record is started, the previous data is lost \r\n"
                             "Is data saved?"));
    EXPECT_EQ(questions[0].title, QStringLiteral("Kelvarin Control"));
}

// The window is matched to the logger by its recording start, not its name: a new start since the
// download asks nothing, while a renamed logger still asks. Yes saves once and starts only if the
// save works, No starts without saving, Cancel starts nothing, and a No still leads on to the
// battery check.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsavedDownloadTest,
    ::testing::Values(
        UnsavedCase{"SavedFirstThenStarts", {}, false, true, QuestionAnswer::Yes, 1, StartCheck::OpenDialog},
        UnsavedCase{"ASaveThatFailsOrIsCancelledStartsNothing", {}, false, false, QuestionAnswer::Yes, 1,
                    StartCheck::Stopped},
        UnsavedCase{"NoStartsWithoutSaving", {}, false, true, QuestionAnswer::No, 0, StartCheck::OpenDialog},
        UnsavedCase{"CancelOrEscapeStartsNothing", {}, false, true, QuestionAnswer::Cancel, 0, StartCheck::Stopped},
        UnsavedCase{"ASavedWindowAsksNothing", {}, true, true, std::nullopt, 0, StartCheck::OpenDialog},
        UnsavedCase{"ANewRecordingSinceAsksNothing",
                    [](HardStatus& s) { s[StatusSlot::RecordingStart] = StatusValue::dateTime(Day(2024, 3, 6, 8, 0, 0)); },
                    false, true, std::nullopt, 0, StartCheck::OpenDialog},
        UnsavedCase{"ARenamedLoggerStillHoldsTheRecords",
                    [](HardStatus& s) { s[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("NEW1")); },
                    false, true, QuestionAnswer::Cancel, 0, StartCheck::Stopped},
        UnsavedCase{"NotMarkedDownloadedAsksOnlyAboutTheWindow",
                    [](HardStatus& s) { s[StatusSlot::DownloadMark] = num(15); }, false, true, QuestionAnswer::No, 0,
                    StartCheck::OpenDialog},
        UnsavedCase{"ThenTheBatteryIsChecked",
                    [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.2); }, false, true, QuestionAnswer::No,
                    0, StartCheck::Stopped, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
