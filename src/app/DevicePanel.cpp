#include "DevicePanel.h"

#include "ApplicationCore.h"
#include "LangageSet.h"

namespace DevicePanel {
namespace {

constexpr int SlotReservationState = 3;
constexpr int SlotBatteryState = 4;
constexpr int SlotBatteryVoltage = 6;
constexpr int SlotRecordCount = 10;
constexpr int SlotDownloadFlag = 18;

constexpr int CodeReservationRegistered = 8;
constexpr int CodeVoltageLow = 10;
constexpr int CodeNotDownloaded = 15;

constexpr double LowestGoodVoltage = 2.5;

constexpr quint16 ModeStopDownload = 4;
constexpr quint16 ModeReserveCancel = 8;

constexpr int TextUndownloaded = 69;
constexpr int TextPreviousDataLost = 79;
constexpr int TextDownloadIt = 43;
constexpr int TextBatteryExchange = 108;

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

StartCheck Log_StartCheck(const HardStatus& status,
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
        ApplicationStatus::ShowMessage(LangageSet::GetMessageText(TextBatteryExchange));
        return StartCheck::Stopped;
    }
    return StartCheck::OpenDialog;
}

UndownloadedAnswer AskThroughFrontEnd(const QString& question)
{
    return ApplicationStatus::AskYesNo(question) ? UndownloadedAnswer::Download
                                                 : UndownloadedAnswer::Discard;
}

quint16 LogCommand1Mode(const HardStatus& status)
{
    return holdsCode(status[SlotReservationState], CodeReservationRegistered) ? ModeReserveCancel
                                                                                : ModeStopDownload;
}

} // namespace DevicePanel
