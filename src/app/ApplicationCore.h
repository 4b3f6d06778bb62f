#pragma once

#include "HardStatus.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

class CommandEngine;
class DataWindow;
class FrontEnd;
enum class QuestionAnswer;

// The logger protocol of one device type, as the core hands it command modes and replies.
class DeviceProtocol {
public:
    virtual ~DeviceProtocol() = default;
    virtual void ModeCommandSet(quint16 mode) = 0;
    virtual void ModeResult(const QStringList& replies) = 0;
};

// The facade through which windows reach the logger, the data windows and the progress
// display, and the state every window shares.
namespace ApplicationStatus {

inline constexpr char DrivenDeviceType[] = "ZEQ02001";

// Wiring, done once by the start-up code (KelvarinSession); nullptr / empty undoes it.
void SetFrontEnd(FrontEnd* frontEnd);
FrontEnd* GetFrontEnd();
void SetCommandEngine(CommandEngine* engine);
CommandEngine* GetCommandEngine();
void RegisterDeviceProtocol(const QString& deviceType, DeviceProtocol* protocol);
// The device type of the registered adapter (its serial number), "" when none.
void SetDeviceTypeSource(std::function<QString()> source);
QString CurrentDeviceType();

// Message boxes titled with the application title.
void ShowMessage(const QString& text);
// The same for a success: an information, not a warning.
void ShowInformation(const QString& text);
bool AskYesNo(const QString& text);
// Yes/No/Cancel, Yes keeping the data the question is about; Cancel without a front end.
QuestionAnswer AskYesNoCancel(const QString& text);

void SetHardStatus(const HardStatus& status);
HardStatus GetHardStatus();
void SetRecordSetting(const HardStatus& setting);
HardStatus GetRecordSetting();

// The one window recording in real time; set by its RealStart, cleared by its RealEnd.
void SetRealDataForm(DataWindow* window);
DataWindow* GetRealDataForm();
DataWindow* GetLoadingDataForm();

// Closes the logger's serial port (a real-time recording leaves it open between readings).
void SetPortCloser(std::function<void()> closer);
void PortClose();

void CommandModeStart(quint16 mode);
void CommandModeEnd(const QStringList& replies);

// The window that took the data; nullptr when the front end made none.
DataWindow* DataFormOpen(const std::vector<std::vector<double>>& add_data,
                  const std::vector<double>& set_date, const std::vector<int>& data_type,
                  int data_form_type, const HardStatus& hard_stat);
// A window recording in real time at the interval of the start dialog. With no logger
// connected any more (unplugged while the dialog was open) it says "Unconnection" and
// starts nothing: false.
bool RealDataFormStart(const QString& realInterval);

inline constexpr quint8 ProgressDownload = 0;
inline constexpr quint8 ProgressFileLoad = 1;
void ProgressStart(quint8 kind);
void ProgressUpdate();
void ProgressEnd();
bool ProgressTimerActive();

// Entries of an interval list: unit 0 seconds (from the logger's shortest interval up to
// 59), unit 1 minutes (1 to 240).
QStringList IntervalComboSet(int unit);

} // namespace ApplicationStatus
