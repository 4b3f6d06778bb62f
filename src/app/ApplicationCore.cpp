#include "ApplicationCore.h"

#include "ApplicationStatus.h"
#include "CommandEngine.h"
#include "FillProgress.h"
#include "FrontEnd.h"
#include "LangageSet.h"
#include "LiveRecording.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int ProgressIntervalMs = 100;

double clampPercent(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

} // namespace

using ApplicationStatus::GetAppTitle;
using ApplicationStatus::ProgressDownload;

ApplicationCore::ApplicationCore(FrontEnd& frontEnd, QObject* parent)
    : QObject(parent)
    , m_frontEnd(frontEnd)
    , m_live(std::make_unique<LiveRecording>(*this))
{
    // Before the watching windows hear of the end: the port is closed and the panel shows
    // the logger again when they ask to save.
    connect(m_live.get(), &LiveRecording::ended, this, [this] {
        PortClose();
        m_realDataForm = nullptr;
        m_frontEnd.UpdateKelvarinInfomation();
    });
}

ApplicationCore::~ApplicationCore()
{
    for (DataWindow* window : m_windows)
        window->m_core = nullptr;
    delete m_progressTimer.data();
}

void ApplicationCore::SetCommandEngine(CommandEngine* engine)
{
    m_engine = engine;
}

void ApplicationCore::RegisterDeviceProtocol(const QString& deviceType, DeviceProtocol* protocol)
{
    const auto entry = std::find_if(m_protocols.begin(), m_protocols.end(),
                                    [&](const auto& e) { return e.first == deviceType; });
    if (entry != m_protocols.end())
        m_protocols.erase(entry);
    if (protocol)
        m_protocols.emplace_back(deviceType, protocol);
}

void ApplicationCore::SetDeviceTypeSource(std::function<QString()> source)
{
    m_deviceType = std::move(source);
}

QString ApplicationCore::CurrentDeviceType() const
{
    return m_deviceType ? m_deviceType() : QString();
}

DeviceProtocol* ApplicationCore::protocolOfCurrentDevice() const
{
    const QString type = CurrentDeviceType();
    for (const auto& [deviceType, protocol] : m_protocols) {
        if (deviceType == type)
            return protocol;
    }
    return nullptr;
}

// Created on first use and owned by the application object, so it never outlives the
// event loop it runs on.
QTimer* ApplicationCore::progressTimer()
{
    if (!m_progressTimer && QCoreApplication::instance()) {
        m_progressTimer = new QTimer(QCoreApplication::instance());
        QObject::connect(m_progressTimer, &QTimer::timeout, m_progressTimer,
                         [this] { ProgressUpdate(); });
    }
    return m_progressTimer;
}

void ApplicationCore::Adopt(DataWindow* window)
{
    if (window->m_core == this)
        return;
    if (window->m_core)
        window->m_core->Forget(window);
    window->m_core = this;
    m_windows.push_back(window);
    emit windowsChanged();
}

void ApplicationCore::Forget(DataWindow* window)
{
    if (m_realDataForm == window) {
        m_realDataForm = nullptr;
        // Nobody is left to save what it records.
        m_live->EndNow(LiveRecording::End::UserEnd);
    }
    if (m_loadingDataForm == window)
        m_loadingDataForm = nullptr;
    const bool known = std::erase(m_windows, window) > 0;
    if (window->m_core == this)
        window->m_core = nullptr;
    if (known)
        emit windowsChanged();
}

void ApplicationCore::ShowMessage(const QString& text)
{
    m_frontEnd.MessageOk(text, GetAppTitle());
}

void ApplicationCore::ShowInformation(const QString& text)
{
    m_frontEnd.MessageInfo(text, GetAppTitle());
}

bool ApplicationCore::AskYesNo(const QString& text)
{
    return m_frontEnd.MessageYesNo(text, GetAppTitle());
}

QuestionAnswer ApplicationCore::AskYesNoCancel(const QString& text)
{
    return m_frontEnd.MessageYesNoCancel(text, GetAppTitle());
}

void ApplicationCore::SetHardStatus(const HardStatus& status)
{
    m_hardStatusCopy = status;
    m_frontEnd.UpdateKelvarinInfomation();
    emit statusChanged();
}

std::uint8_t ApplicationCore::TempMode() const
{
    return m_tempMode ? *m_tempMode : ApplicationStatus::GetTempMode();
}

void ApplicationCore::SetTempMode(std::optional<std::uint8_t> mode)
{
    m_tempMode = mode;
}

void ApplicationCore::SetRecordSetting(const HardStatus& setting)
{
    m_recordSetting = setting;
}

void ApplicationCore::SetRealDataForm(DataWindow* window)
{
    if (window)
        Adopt(window);
    m_realDataForm = window;
}

void ApplicationCore::SetPortCloser(std::function<void()> closer)
{
    m_portCloser = std::move(closer);
}

void ApplicationCore::PortClose()
{
    if (m_portCloser)
        m_portCloser();
}

bool ApplicationCore::engineIdle() const
{
    return !m_engine || (m_engine->OutComCount() == 0 && !m_engine->IsRunning());
}

void ApplicationCore::CommandModeStart(quint16 mode)
{
    if (!m_run) {
        m_run = RunResult{mode, RunResult::Failure::None};
        emit runStarted(mode);
    }
    m_frontEnd.DevicePanelSetEnabled(false);
    if (DeviceProtocol* protocol = protocolOfCurrentDevice())
        protocol->ModeCommandSet(mode);
    else
        FailRun(RunResult::Failure::Unplugged);
    // Refused before anything went on the line: no reply will come to end the run.
    if (m_run && !m_run->ok() && engineIdle())
        endRun();
}

void ApplicationCore::CommandModeEnd(const QStringList& replies)
{
    if (DeviceProtocol* protocol = protocolOfCurrentDevice()) {
        protocol->ModeResult(replies);
    } else {
        FailRun(RunResult::Failure::Unplugged);
        // No protocol gets the run's end, so nothing else would close the progress the
        // run showed and enable the main window again.
        if (ProgressTimerActive())
            ProgressEnd();
    }
    // A result handler may have started a follow-up run; it keeps the panel disabled.
    if (engineIdle()) {
        m_frontEnd.DevicePanelSetEnabled(true);
        endRun();
    }
}

void ApplicationCore::FailRun(RunResult::Failure failure)
{
    if (m_run && m_run->ok())
        m_run->failure = failure;
}

void ApplicationCore::endRun()
{
    if (!m_run)
        return;
    const RunResult result = *std::exchange(m_run, std::nullopt);
    emit runEnded(result);
}

void ApplicationCore::RecordingGrown(DataWindow* window)
{
    // A window closed while it took the reading has gone.
    if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
        emit recordingGrew(window);
}

DataWindow* ApplicationCore::DataFormOpen(std::shared_ptr<const Recording> recording)
{
    QCoreApplication::processEvents();
    DataWindow* window = m_frontEnd.CreateDataWindow();
    if (!window)
        return nullptr;
    Adopt(window);
    m_loadingDataForm = window;
    window->AllDataSet(std::move(recording));
    // A window closed while it filled itself has unregistered itself.
    const bool kept = m_loadingDataForm == window;
    m_loadingDataForm = nullptr;
    if (!kept)
        return nullptr;
    emit recordingMade(window);
    return window;
}

DataWindow* ApplicationCore::DataFormOpen(const std::vector<std::vector<double>>& add_data,
                                          const std::vector<double>& set_date,
                                          const std::vector<int>& data_type, int data_form_type,
                                          const HardStatus& hard_stat)
{
    return DataFormOpen(Recording::FromArrays(add_data, set_date, data_type, data_form_type, hard_stat));
}

bool ApplicationCore::RealDataFormStart(int intervalSeconds)
{
    QCoreApplication::processEvents();
    if (!protocolOfCurrentDevice()) {
        ShowMessage(LangageSet::GetMessageText(Msg::Unconnection));
        return false;
    }
    DataWindow* window = m_frontEnd.CreateDataWindow();
    if (!window)
        return false;
    Adopt(window);
    window->RealStart(intervalSeconds);
    emit recordingMade(window);
    return true;
}

void ApplicationCore::ProgressStart(quint8 kind)
{
    m_frontEnd.MainWindowSetEnabled(false);
    m_progressKind = kind;
    m_transferShown = 0.0;
    m_progressCancelled = false;
    ProgressUpdate();
}

void ApplicationCore::ProgressUpdate()
{
    if (QTimer* timer = progressTimer())
        timer->start(ProgressIntervalMs);

    DataWindow* loading = m_loadingDataForm;
    // Once the data fill a window they are complete; only the transfer can be cancelled.
    offerProgressCancel(m_progressKind == ProgressDownload && !loading && !m_progressCancelled);
    if (m_progressKind == ProgressDownload) {
        // The transfer is the first half of a download, filling the window the second.
        if (!loading) {
            if (m_engine)
                m_transferShown = std::max(m_transferShown, clampPercent(m_engine->Input_ProgressRatio()));
            m_frontEnd.Disp_ProgressRatio(m_transferShown / 2.0, LangageSet::GetMessageText(Msg::Downloading),
                                          GetAppTitle());
        } else {
            m_frontEnd.Disp_ProgressRatio(50.0 + FillProgress::Percent(*loading) / 2.0,
                                          FillProgress::Message(*loading), GetAppTitle());
        }
    } else if (loading) {
        m_frontEnd.Disp_ProgressRatio(FillProgress::Percent(*loading), FillProgress::Message(*loading),
                                      GetAppTitle());
    }
    m_frontEnd.MainWindowToBack();
}

void ApplicationCore::ProgressEnd()
{
    if (m_progressTimer)
        m_progressTimer->stop();
    offerProgressCancel(false);
    m_progressCancelled = false;
    m_frontEnd.ProgressClose();
    m_frontEnd.MainWindowSetEnabled(true);
    m_frontEnd.MainWindowToFront();
}

void ApplicationCore::ProgressCancel()
{
    if (!m_cancelOffered)
        return;
    m_progressCancelled = true;
    offerProgressCancel(false);
    if (DeviceProtocol* protocol = protocolOfCurrentDevice())
        protocol->DownloadCancel();
}

void ApplicationCore::offerProgressCancel(bool offer)
{
    if (offer == m_cancelOffered)
        return;
    m_cancelOffered = offer;
    m_frontEnd.ProgressCancelOffer(offer ? std::function<void()>([this] { ProgressCancel(); })
                                         : std::function<void()>());
}

bool ApplicationCore::ProgressTimerActive() const
{
    return m_progressTimer && m_progressTimer->isActive();
}

QStringList ApplicationCore::IntervalComboSet(int unit) const
{
    return IntervalComboSet(m_hardStatusCopy, unit);
}

QStringList ApplicationCore::IntervalComboSet(const HardStatus& status, int unit)
{
    QStringList entries;
    if (unit == 0) {
        // An interval of 0 seconds is no interval; before any status read the shortest interval is empty.
        const int shortest = std::max(1, status[StatusSlot::ShortestInterval].toInt());
        const QString word = LangageSet::GetStatusText(StatusWord::Seconds);
        for (int seconds = shortest; seconds <= 59; ++seconds)
            entries << QString::number(seconds) + word;
    } else {
        const QString word = LangageSet::GetStatusText(StatusWord::Minutes);
        for (int minutes = 1; minutes <= 240; ++minutes)
            entries << QString::number(minutes) + word;
    }
    return entries;
}

DataWindow::~DataWindow()
{
    if (m_core)
        m_core->Forget(this);
}
