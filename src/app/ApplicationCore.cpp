#include "ApplicationCore.h"

#include "ApplicationStatus.h"
#include "CommandEngine.h"
#include "FrontEnd.h"
#include "LangageSet.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ApplicationStatus {
namespace {

constexpr int ProgressIntervalMs = 100;
constexpr int TextDownloading = 46;
constexpr int TextDataProgressing = 50;
constexpr int TextUnconnection = 116;
constexpr int SlotShortestInterval = 30;

struct CoreState {
    FrontEnd* frontEnd = nullptr;
    CommandEngine* engine = nullptr;
    QHash<QString, DeviceProtocol*> protocols;
    std::function<QString()> deviceType;
    std::function<void()> portCloser;

    HardStatus hardStatusCopy;
    HardStatus recordSetting;
    DataWindow* realDataForm = nullptr;
    DataWindow* loadingDataForm = nullptr;
    quint8 progressKind = ProgressDownload;
    QPointer<QTimer> progressTimer;
};

CoreState& core()
{
    static CoreState state;
    return state;
}

DeviceProtocol* protocolOfCurrentDevice()
{
    return core().protocols.value(CurrentDeviceType(), nullptr);
}

// Created on first use and owned by the application object, so it never outlives the
// event loop it runs on.
QTimer* progressTimer()
{
    CoreState& s = core();
    if (!s.progressTimer && QCoreApplication::instance()) {
        s.progressTimer = new QTimer(QCoreApplication::instance());
        QObject::connect(s.progressTimer, &QTimer::timeout, s.progressTimer,
                         [] { ProgressUpdate(); });
    }
    return s.progressTimer;
}

double clampPercent(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

} // namespace

void SetFrontEnd(FrontEnd* frontEnd)
{
    core().frontEnd = frontEnd;
}

FrontEnd* GetFrontEnd()
{
    return core().frontEnd;
}

void SetCommandEngine(CommandEngine* engine)
{
    core().engine = engine;
}

CommandEngine* GetCommandEngine()
{
    return core().engine;
}

void RegisterDeviceProtocol(const QString& deviceType, DeviceProtocol* protocol)
{
    if (protocol)
        core().protocols.insert(deviceType, protocol);
    else
        core().protocols.remove(deviceType);
}

void SetDeviceTypeSource(std::function<QString()> source)
{
    core().deviceType = std::move(source);
}

QString CurrentDeviceType()
{
    return core().deviceType ? core().deviceType() : QString();
}

void ShowMessage(const QString& text)
{
    if (FrontEnd* fe = core().frontEnd)
        fe->MessageOk(text, GetAppTitle());
}

void ShowInformation(const QString& text)
{
    if (FrontEnd* fe = core().frontEnd)
        fe->MessageInfo(text, GetAppTitle());
}

bool AskYesNo(const QString& text)
{
    FrontEnd* fe = core().frontEnd;
    return fe && fe->MessageYesNo(text, GetAppTitle());
}

QuestionAnswer AskYesNoCancel(const QString& text)
{
    FrontEnd* fe = core().frontEnd;
    return fe ? fe->MessageYesNoCancel(text, GetAppTitle()) : QuestionAnswer::Cancel;
}

void SetHardStatus(const HardStatus& status)
{
    core().hardStatusCopy = status;
    if (FrontEnd* fe = core().frontEnd)
        fe->UpdateKelvarinInfomation();
}

HardStatus GetHardStatus()
{
    return core().hardStatusCopy;
}

void SetRecordSetting(const HardStatus& setting)
{
    core().recordSetting = setting;
}

HardStatus GetRecordSetting()
{
    return core().recordSetting;
}

void SetRealDataForm(DataWindow* window)
{
    core().realDataForm = window;
}

DataWindow* GetRealDataForm()
{
    return core().realDataForm;
}

DataWindow* GetLoadingDataForm()
{
    return core().loadingDataForm;
}

void SetPortCloser(std::function<void()> closer)
{
    core().portCloser = std::move(closer);
}

void PortClose()
{
    if (core().portCloser)
        core().portCloser();
}

void CommandModeStart(quint16 mode)
{
    if (FrontEnd* fe = core().frontEnd)
        fe->DevicePanelSetEnabled(false);
    if (DeviceProtocol* protocol = protocolOfCurrentDevice())
        protocol->ModeCommandSet(mode);
}

void CommandModeEnd(const QStringList& replies)
{
    if (DeviceProtocol* protocol = protocolOfCurrentDevice()) {
        protocol->ModeResult(replies);
    } else if (ProgressTimerActive()) {
        // The logger was unplugged during the run: no protocol gets its end, so nothing
        // else would close the progress the run showed and enable the main window again.
        ProgressEnd();
    }
    // A result handler may have started a follow-up run; it keeps the panel disabled.
    const CommandEngine* engine = core().engine;
    const bool idle = !engine || (engine->OutComCount() == 0 && !engine->IsRunning());
    if (idle) {
        if (FrontEnd* fe = core().frontEnd)
            fe->DevicePanelSetEnabled(true);
    }
}

DataWindow* DataFormOpen(const std::vector<std::vector<double>>& add_data,
                  const std::vector<double>& set_date, const std::vector<int>& data_type,
                  int data_form_type, const HardStatus& hard_stat)
{
    QCoreApplication::processEvents();
    FrontEnd* fe = core().frontEnd;
    DataWindow* window = fe ? fe->CreateDataWindow() : nullptr;
    if (!window)
        return nullptr;
    core().loadingDataForm = window;
    window->AllDataSet(add_data, set_date, data_type, data_form_type, hard_stat);
    // A window closed while it filled itself has unregistered itself.
    const bool kept = core().loadingDataForm == window;
    core().loadingDataForm = nullptr;
    return kept ? window : nullptr;
}

bool RealDataFormStart(const QString& realInterval)
{
    QCoreApplication::processEvents();
    if (!protocolOfCurrentDevice()) {
        ShowMessage(LangageSet::GetMessageText(TextUnconnection));
        return false;
    }
    FrontEnd* fe = core().frontEnd;
    DataWindow* window = fe ? fe->CreateDataWindow() : nullptr;
    if (!window)
        return false;
    window->RealStart(realInterval);
    return true;
}

void ProgressStart(quint8 kind)
{
    if (FrontEnd* fe = core().frontEnd)
        fe->MainWindowSetEnabled(false);
    core().progressKind = kind;
    ProgressUpdate();
}

void ProgressUpdate()
{
    CoreState& s = core();
    if (QTimer* timer = progressTimer())
        timer->start(ProgressIntervalMs);
    FrontEnd* fe = s.frontEnd;
    if (!fe)
        return;

    const QString newLine = QStringLiteral("\r\n");
    DataWindow* loading = s.loadingDataForm;
    if (s.progressKind == ProgressDownload) {
        // The transfer is the first half of a download, filling the window the second.
        if (!loading) {
            const double transfer = s.engine ? clampPercent(s.engine->Input_ProgressRatio()) : 0.0;
            fe->Disp_ProgressRatio(transfer / 2.0, LangageSet::GetMessageText(TextDownloading),
                                   GetAppTitle());
        } else {
            fe->Disp_ProgressRatio(
                50.0 + clampPercent(loading->DataSettingProgressRatio()) / 2.0,
                loading->Caption() + newLine + LangageSet::GetMessageText(TextDataProgressing),
                GetAppTitle());
        }
    } else if (loading) {
        fe->Disp_ProgressRatio(
            clampPercent(loading->DataSettingProgressRatio()),
            loading->Caption() + newLine + LangageSet::GetMessageText(TextDataProgressing),
            GetAppTitle());
    }
    fe->MainWindowToBack();
}

void ProgressEnd()
{
    if (QTimer* timer = core().progressTimer)
        timer->stop();
    if (FrontEnd* fe = core().frontEnd) {
        fe->ProgressClose();
        fe->MainWindowSetEnabled(true);
        fe->MainWindowToFront();
    }
}

bool ProgressTimerActive()
{
    const QTimer* timer = core().progressTimer;
    return timer && timer->isActive();
}

QStringList IntervalComboSet(int unit)
{
    QStringList entries;
    if (unit == 0) {
        // An interval of 0 seconds is no interval; before any status read slot 30 is empty.
        const int shortest = std::max(1, core().hardStatusCopy[SlotShortestInterval].toInt());
        const QString word = LangageSet::GetStatusText(0);
        for (int seconds = shortest; seconds <= 59; ++seconds)
            entries << QString::number(seconds) + word;
    } else {
        const QString word = LangageSet::GetStatusText(1);
        for (int minutes = 1; minutes <= 240; ++minutes)
            entries << QString::number(minutes) + word;
    }
    return entries;
}

} // namespace ApplicationStatus

DataWindow::~DataWindow()
{
    auto& s = ApplicationStatus::core();
    if (s.realDataForm == this)
        s.realDataForm = nullptr;
    if (s.loadingDataForm == this)
        s.loadingDataForm = nullptr;
}
