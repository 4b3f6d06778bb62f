#include "DevicePanel.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "FrontEnd.h"
#include "LangageSet.h"

namespace DevicePanel {
namespace {

constexpr double LowestGoodVoltage = 2.5;

constexpr quint16 ModeStopDownload = 4;
constexpr quint16 ModeReserveCancel = 8;

// Status codes are numbers; an empty slot holds none.
bool holdsCode(const StatusValue& value, int code)
{
    return !value.isEmpty() && value.toDouble() == code;
}

} // namespace

bool HasUndownloadedRecords(const HardStatus& status)
{
    return status[StatusSlot::RecordCount].toDouble() > 0
        && holdsCode(status[StatusSlot::DownloadMark], StatusWord::NotDownloaded);
}

bool BatteryLow(const HardStatus& status)
{
    if (holdsCode(status[StatusSlot::BatteryState], StatusWord::VoltageLow))
        return true;
    const StatusValue& voltage = status[StatusSlot::BatteryVoltage];
    return !voltage.isEmpty() && voltage.toDouble() <= LowestGoodVoltage;
}

QString UndownloadedQuestion()
{
    const QString newLine = QStringLiteral("\r\n");
    return LangageSet::GetMessageText(Msg::Undownloaded) + newLine
        + LangageSet::GetMessageText(Msg::PreviousDataLost) + newLine
        + LangageSet::GetMessageText(Msg::DownloadIt);
}

DataWindow* UnsavedDownloadOf(const ApplicationCore& core, const HardStatus& status)
{
    if (status[StatusSlot::RecordCount].toDouble() <= 0)
        return nullptr;
    const std::vector<DataWindow*>& windows = core.DataWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const std::optional<HardStatus> downloaded = (*window)->DownloadedStatus();
        // A new recording changes the start, a longer one the count; the name, the clock
        // or the next record mode may change without touching the records.
        if (!downloaded || (*downloaded)[StatusSlot::Model] != status[StatusSlot::Model]
            || (*downloaded)[StatusSlot::RecordingStart] != status[StatusSlot::RecordingStart]
            || (*downloaded)[StatusSlot::RecordCount] != status[StatusSlot::RecordCount])
            continue;
        return (*window)->DataSaved() ? nullptr : *window;
    }
    return nullptr;
}

QString UnsavedDownloadQuestion(const QString& caption)
{
    const QString newLine = QStringLiteral("\r\n");
    return QStringLiteral(" '") + caption + QStringLiteral("' is not saved.") + newLine
        + LangageSet::GetMessageText(Msg::PreviousDataLost) + newLine + LangageSet::GetMessageText(Msg::SaveQuestion);
}

StartCheck Log_StartCheck(ApplicationCore& core, const HardStatus& status,
                          const std::function<UndownloadedAnswer(const QString& question)>& ask)
{
    bool recordsInWindow = false;
    if (const DataWindow* window = UnsavedDownloadOf(core, status)) {
        switch (core.AskYesNoCancel(UnsavedDownloadQuestion(window->Caption()))) {
        case QuestionAnswer::Yes:
            // Looked up again: the question let other events run.
            if (DataWindow* unsaved = UnsavedDownloadOf(core, status); unsaved && !unsaved->SaveData())
                return StartCheck::Stopped;
            break;
        case QuestionAnswer::No:
            break;
        case QuestionAnswer::Cancel:
            return StartCheck::Stopped;
        }
        recordsInWindow = true;
    }
    if (!recordsInWindow && HasUndownloadedRecords(status)) {
        // Without someone to answer, nothing that loses data happens.
        const UndownloadedAnswer answer = ask ? ask(UndownloadedQuestion()) : UndownloadedAnswer::Stop;
        if (answer == UndownloadedAnswer::Download)
            return StartCheck::Download;
        if (answer == UndownloadedAnswer::Stop)
            return StartCheck::Stopped;
    }
    if (BatteryLow(status)) {
        core.ShowMessage(LangageSet::GetMessageText(Msg::BatteryExchange));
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
        battery->value = LangageSet::GetMessageText(Msg::BatteryExchange);
        battery->colour = LineColour::Red;
    } else {
        item(8, true);
    }
    StatusLine* state = item(7, true);
    if (holdsCode(s[StatusSlot::ReservationState], StatusWord::Reserved))
        state->colour = LineColour::Green;
    else if (holdsCode(s[StatusSlot::RecordingState], StatusWord::Recording)
             || holdsCode(s[StatusSlot::RecordingState], StatusWord::Paused))
        state->colour = LineColour::Red;
    item(0, true);
    if (!s[StatusSlot::UpperAlarmSwitch].isEmpty())
        item(14);
    if (!s[StatusSlot::LowerAlarmSwitch].isEmpty())
        item(15);
    item(10, true);
    if (holdsCode(s[StatusSlot::ReservationState], StatusWord::Reserved)) {
        item(18);
        item(17);
        return lines;
    }
    const bool started = !s[StatusSlot::RecordingStart].isEmpty();
    if (started) {
        item(3);
        item(4);
    }
    item(9, started);
    if (!started || s[StatusSlot::RecordCount].toDouble() <= 0)
        return lines;
    if (s[StatusSlot::LoopWrapCount].toDouble() > 0) {
        item(16);
        item(1);
    }
    item(2);
    if (holdsCode(s[StatusSlot::AbnormalEnd], StatusWord::BatteryAbnormalEnd))
        lines.append(
            {QString(), LangageSet::GetStatusText(StatusWord::BatteryAbnormalEnd), LineColour::Red, false});
    return lines;
}

LogArea LogAreaOf(LogLayout layout)
{
    LogArea area;
    switch (layout) {
    case LogLayout::NotConnected:
        break;
    case LogLayout::Stopped:
        area = {Msg::RecordStart, true, Msg::Download, true, true, true, false, true};
        break;
    case LogLayout::Recording:
        area = {Msg::RecordStart, false, Msg::StopAndDownload, true, true, true, true, false};
        break;
    case LogLayout::Reserved:
        area = {Msg::RecordStart, false, Msg::ReservationCancel, true, true, true, true, false};
        break;
    }
    return area;
}

PanelState PanelStateOf(bool connected, bool realTimeRunning, const HardStatus& status)
{
    PanelState state;
    if (!connected) {
        state.layout = LogLayout::NotConnected;
        state.real = RealArea{false, Msg::RecordingStart};
        state.notice = LangageSet::GetMessageText(Msg::Unconnection);
        return state;
    }
    if (realTimeRunning) {
        state.layout = LogLayout::NotConnected;
        state.real = RealArea{true, Msg::RealEnd};
        state.notice = LangageSet::GetMessageText(Msg::RecordingInRealTime);
        state.noticeColour = LineColour::Red;
        return state;
    }
    state.lines = StatusLines(status);
    // A reservation outranks the recording state.
    if (holdsCode(status[StatusSlot::ReservationState], StatusWord::Reserved)) {
        state.layout = LogLayout::Reserved;
        state.real = RealArea{false, Msg::RecordingStart};
    } else if (holdsCode(status[StatusSlot::RecordingState], StatusWord::Stopped)) {
        state.layout = LogLayout::Stopped;
        state.real = RealArea{true, Msg::RecordingStart};
    } else if (holdsCode(status[StatusSlot::RecordingState], StatusWord::Recording)
               || holdsCode(status[StatusSlot::RecordingState], StatusWord::Paused)) {
        state.layout = LogLayout::Recording;
        state.real = RealArea{false, Msg::RecordingStart};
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
    return unfolded ? Msg::MoreSettingsShown : Msg::MoreSettingsHidden;
}

quint16 LogCommand1Mode(const HardStatus& status)
{
    return holdsCode(status[StatusSlot::ReservationState], StatusWord::Reserved) ? ModeReserveCancel
                                                                                 : ModeStopDownload;
}

} // namespace DevicePanel
