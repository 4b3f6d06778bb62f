#include "DevicePanel.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "FrontEnd.h"
#include "LangageSet.h"

namespace DevicePanel {
namespace {

constexpr int SlotRecordingState = 2;
constexpr int SlotReservationState = 3;
constexpr int SlotBatteryState = 4;
constexpr int SlotBatteryVoltage = 6;
constexpr int SlotAbnormalEnd = 5;
constexpr int SlotRecordStart = 7;
constexpr int SlotRecordCount = 10;
constexpr int SlotWrapCount = 16;
constexpr int SlotUpperAlarm = 19;
constexpr int SlotLowerAlarm = 20;
constexpr int SlotDownloadFlag = 18;

constexpr int CodeStopped = 4;
constexpr int CodeRecording = 5;
constexpr int CodePaused = 6;
constexpr int CodeReservationRegistered = 8;
constexpr int CodeVoltageLow = 10;
constexpr int CodeBatteryAbnormalEnd = 12;
constexpr int CodeNotDownloaded = 15;

constexpr double LowestGoodVoltage = 2.5;

constexpr quint16 ModeStopDownload = 4;
constexpr quint16 ModeReserveCancel = 8;

constexpr int TextUndownloaded = 69;
constexpr int TextPreviousDataLost = 79;
constexpr int TextDownloadIt = 43;
constexpr int TextBatteryExchange = 108;
constexpr int TextRecordingInRealTime = 65;
constexpr int TextUnconnection = 116;
constexpr int TextRecordStart = 82;
constexpr int TextDownload = 42;
constexpr int TextStopAndDownload = 80;
constexpr int TextReservationCancel = 118;
constexpr int TextRealStart = 103;
constexpr int TextRealEnd = 105;
constexpr int TextMoreSettingsShown = 6;
constexpr int TextMoreSettingsHidden = 8;

// Status codes are numbers; an empty slot holds none.
bool holdsCode(const StatusValue& value, int code)
{
    return !value.isEmpty() && value.toDouble() == code;
}

} // namespace

bool HasUndownloadedRecords(const HardStatus& status)
{
    return status[SlotRecordCount].toDouble() > 0
        && holdsCode(status[SlotDownloadFlag], CodeNotDownloaded);
}

bool BatteryLow(const HardStatus& status)
{
    if (holdsCode(status[SlotBatteryState], CodeVoltageLow))
        return true;
    const StatusValue& voltage = status[SlotBatteryVoltage];
    return !voltage.isEmpty() && voltage.toDouble() <= LowestGoodVoltage;
}

QString UndownloadedQuestion()
{
    const QString newLine = QStringLiteral("\r\n");
    return LangageSet::GetMessageText(TextUndownloaded) + newLine
        + LangageSet::GetMessageText(TextPreviousDataLost) + newLine
        + LangageSet::GetMessageText(TextDownloadIt);
}

StartCheck Log_StartCheck(ApplicationCore& core, const HardStatus& status,
                          const std::function<UndownloadedAnswer(const QString& question)>& ask)
{
    if (HasUndownloadedRecords(status)) {
        // Without someone to answer, nothing that loses data happens.
        const UndownloadedAnswer answer = ask ? ask(UndownloadedQuestion()) : UndownloadedAnswer::Stop;
        if (answer == UndownloadedAnswer::Download)
            return StartCheck::Download;
        if (answer == UndownloadedAnswer::Stop)
            return StartCheck::Stopped;
    }
    if (BatteryLow(status)) {
        core.ShowMessage(LangageSet::GetMessageText(TextBatteryExchange));
        return StartCheck::Stopped;
    }
    return StartCheck::OpenDialog;
}

std::function<UndownloadedAnswer(const QString& question)> AskThroughFrontEnd(ApplicationCore& core)
{
    return [&core](const QString& question) {
        switch (core.AskYesNoCancel(question)) {
        case QuestionAnswer::Yes:
            return UndownloadedAnswer::Download;
        case QuestionAnswer::No:
            return UndownloadedAnswer::Discard;
        case QuestionAnswer::Cancel:
            break;
        }
        return UndownloadedAnswer::Stop;
    };
}

QList<StatusLine> StatusLines(const HardStatus& s)
{
    // The panel shows the limits in the unit chosen for the windows.
    const QStringList texts = HardStatusText(s, ApplicationStatus::GetTempMode());
    QList<StatusLine> lines;
    const auto item = [&](int index, bool gap = false) {
        lines.append({LangageSet::GetInfoTitle(index), texts.value(index), LineColour::Black, gap});
        return &lines.last();
    };
    item(5);
    item(6, true);
    if (BatteryLow(s)) {
        StatusLine* battery = item(8, true);
        battery->value = LangageSet::GetMessageText(TextBatteryExchange);
        battery->colour = LineColour::Red;
    } else {
        item(8, true);
    }
    StatusLine* state = item(7, true);
    if (holdsCode(s[SlotReservationState], CodeReservationRegistered))
        state->colour = LineColour::Green;
    else if (holdsCode(s[SlotRecordingState], CodeRecording) || holdsCode(s[SlotRecordingState], CodePaused))
        state->colour = LineColour::Red;
    item(0, true);
    if (!s[SlotUpperAlarm].isEmpty())
        item(14);
    if (!s[SlotLowerAlarm].isEmpty())
        item(15);
    item(10, true);
    if (holdsCode(s[SlotReservationState], CodeReservationRegistered)) {
        item(18);
        item(17);
        return lines;
    }
    const bool started = !s[SlotRecordStart].isEmpty();
    if (started) {
        item(3);
        item(4);
    }
    item(9, started);
    if (!started || s[SlotRecordCount].toDouble() <= 0)
        return lines;
    if (s[SlotWrapCount].toDouble() > 0) {
        item(16);
        item(1);
    }
    item(2);
    if (holdsCode(s[SlotAbnormalEnd], CodeBatteryAbnormalEnd))
        lines.append({QString(), LangageSet::GetStatusText(CodeBatteryAbnormalEnd), LineColour::Red, false});
    return lines;
}

LogArea LogAreaOf(LogLayout layout)
{
    LogArea area;
    switch (layout) {
    case LogLayout::NotConnected:
        break;
    case LogLayout::Stopped:
        area = {TextRecordStart, true, TextDownload, true, true, true, false, true};
        break;
    case LogLayout::Recording:
        area = {TextRecordStart, false, TextStopAndDownload, true, true, true, true, false};
        break;
    case LogLayout::Reserved:
        area = {TextRecordStart, false, TextReservationCancel, true, true, true, true, false};
        break;
    }
    return area;
}

PanelState PanelStateOf(bool connected, bool realTimeRunning, const HardStatus& status)
{
    PanelState state;
    if (!connected) {
        state.layout = LogLayout::NotConnected;
        state.real = RealArea{false, TextRealStart};
        state.notice = LangageSet::GetMessageText(TextUnconnection);
        return state;
    }
    if (realTimeRunning) {
        state.layout = LogLayout::NotConnected;
        state.real = RealArea{true, TextRealEnd};
        state.notice = LangageSet::GetMessageText(TextRecordingInRealTime);
        state.noticeColour = LineColour::Red;
        return state;
    }
    state.lines = StatusLines(status);
    // A reservation outranks the recording state.
    if (holdsCode(status[SlotReservationState], CodeReservationRegistered)) {
        state.layout = LogLayout::Reserved;
        state.real = RealArea{false, TextRealStart};
    } else if (holdsCode(status[SlotRecordingState], CodeStopped)) {
        state.layout = LogLayout::Stopped;
        state.real = RealArea{true, TextRealStart};
    } else if (holdsCode(status[SlotRecordingState], CodeRecording)
               || holdsCode(status[SlotRecordingState], CodePaused)) {
        state.layout = LogLayout::Recording;
        state.real = RealArea{false, TextRealStart};
    }
    return state;
}

QString AccessibleDescription(const PanelState& state)
{
    if (state.lines.isEmpty())
        return state.notice.trimmed();
    QStringList lines;
    for (const StatusLine& line : state.lines)
        lines << (line.label.isEmpty() ? line.value : line.label + QStringLiteral(": ") + line.value);
    return lines.join(QLatin1Char('\n'));
}

int SettingCommandText(bool unfolded)
{
    return unfolded ? TextMoreSettingsShown : TextMoreSettingsHidden;
}

quint16 LogCommand1Mode(const HardStatus& status)
{
    return holdsCode(status[SlotReservationState], CodeReservationRegistered) ? ModeReserveCancel
                                                                                : ModeStopDownload;
}

} // namespace DevicePanel
