#pragma once

#include "HardStatus.h"
#include "RunResult.h"
#include "Recording.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandEngine;
class DataWindow;
class FrontEnd;
class LiveRecording;
class QTimer;
enum class QuestionAnswer;

// The logger protocol of one device type, as the core hands it command modes and replies.
class DeviceProtocol {
public:
    virtual ~DeviceProtocol() = default;
    virtual void ModeCommandSet(quint16 mode) = 0;
    virtual void ModeResult(const QStringList& replies) = 0;
    // The user cancelled the download whose progress shows: the run stops after the block
    // on the line.
    virtual void DownloadCancel() {}
};

namespace ApplicationStatus {

inline constexpr char DrivenDeviceType[] = "ZEQ02001";

inline constexpr quint8 ProgressDownload = 0;
inline constexpr quint8 ProgressFileLoad = 1;

} // namespace ApplicationStatus

// The facade through which windows reach one logger, its data windows and the progress
// display, and the state every window shares about that logger. One per logger, made with
// the front end it reports to; the session wires the engine and the protocol to it. Its
// signals say what happened to this logger; the sender is the logger's core.
class ApplicationCore : public QObject {
    Q_OBJECT

public:
    explicit ApplicationCore(FrontEnd& frontEnd, QObject* parent = nullptr);
    ~ApplicationCore() override;

    FrontEnd& GetFrontEnd() const { return m_frontEnd; }

    // Wiring, done by the session; nullptr / empty undoes it.
    void SetCommandEngine(CommandEngine* engine);
    CommandEngine* GetCommandEngine() const { return m_engine; }
    void RegisterDeviceProtocol(const QString& deviceType, DeviceProtocol* protocol);
    // The device type of the registered adapter (its serial number), "" when none.
    void SetDeviceTypeSource(std::function<QString()> source);
    QString CurrentDeviceType() const;

    // Message boxes titled with the application title.
    void ShowMessage(const QString& text);
    // The same for a success: an information, not a warning.
    void ShowInformation(const QString& text);
    bool AskYesNo(const QString& text);
    // Yes/No/Cancel, Yes keeping the data the question is about.
    QuestionAnswer AskYesNoCancel(const QString& text);

    void SetHardStatus(const HardStatus& status);
    HardStatus GetHardStatus() const { return m_hardStatusCopy; }
    void SetRecordSetting(const HardStatus& setting);
    HardStatus GetRecordSetting() const { return m_recordSetting; }

    // The unit (1 Fahrenheit, 0 Celsius) a download or real-time recording takes when it
    // starts and keeps to its end: the one given to this core (the command-line tool's
    // --unit), else the stored "TempMode" setting of the windows.
    std::uint8_t TempMode() const;
    void SetTempMode(std::optional<std::uint8_t> mode);

    // The logger's real-time recording, which the windows watch.
    LiveRecording& Live() const { return *m_live; }
    // The window made for the real-time recording; set by its RealStart, cleared when the
    // recording ends. A recording whose window goes away ends.
    void SetRealDataForm(DataWindow* window);
    DataWindow* GetRealDataForm() const { return m_realDataForm; }
    DataWindow* GetLoadingDataForm() const { return m_loadingDataForm; }

    // Closes the logger's serial port (a real-time recording leaves it open between readings).
    void SetPortCloser(std::function<void()> closer);
    void PortClose();

    // A mode started while no run is under way begins a run; the follow-up modes its result
    // handlers start belong to it. The run ends when the engine is idle after a result, or
    // at once when it failed before anything went on the line.
    void CommandModeStart(quint16 mode);
    void CommandModeEnd(const QStringList& replies);
    // What went wrong with the run under way; the first failure told is its result.
    void FailRun(RunResult::Failure failure);
    bool RunUnderWay() const { return m_run.has_value(); }

    // The window that took the recording; nullptr when the front end made none.
    DataWindow* DataFormOpen(std::shared_ptr<const Recording> recording);
    // The same for arrays handed over, made into a recording of the data kind's origin.
    DataWindow* DataFormOpen(const std::vector<std::vector<double>>& add_data,
                             const std::vector<double>& set_date,
                             const std::vector<int>& data_type, int data_form_type,
                             const HardStatus& hard_stat);
    // A window recording in real time at the interval of the start dialog. With no logger
    // connected any more (unplugged while the dialog was open) it says "Unconnection" and
    // starts nothing: false.
    bool RealDataFormStart(int intervalSeconds);

    void ProgressStart(quint8 kind);
    void ProgressUpdate();
    void ProgressEnd();
    bool ProgressTimerActive() const;
    // The progress dialog's Cancel, offered while a download reads from the logger: the
    // download ends at the next block without a data window and without marking the data
    // downloaded.
    void ProgressCancel();
    // Cancel was chosen for the progress showing now.
    bool ProgressCancelled() const { return m_progressCancelled; }

    // Entries of an interval list: unit 0 seconds (from the logger's shortest interval up
    // to 59), unit 1 minutes (1 to 240).
    QStringList IntervalComboSet(int unit) const;
    // The same for a logger whose status is `status`.
    static QStringList IntervalComboSet(const HardStatus& status, int unit);

    // A window made without the core that belongs to this logger from now on (one that
    // registers itself in its RealStart, say); windows the core makes belong to it already.
    void Adopt(DataWindow* window);
    // A data window that goes away is forgotten (see DataWindow).
    void Forget(DataWindow* window);
    // The data windows of this logger, oldest first.
    const std::vector<DataWindow*>& DataWindows() const { return m_windows; }

    // The protocol handed a real-time window a reading.
    void RecordingGrown(DataWindow* window);

signals:
    // A new status record of the logger.
    void statusChanged();
    void runStarted(quint16 mode);
    void runEnded(const RunResult& result);
    // A data window holds a new recording: a download, a file, or a real-time recording
    // that has begun.
    void recordingMade(DataWindow* window);
    // A real-time recording took a reading.
    void recordingGrew(DataWindow* window);
    // A data window came to belong to this logger or went away.
    void windowsChanged();

private:
    void endRun();
    bool engineIdle() const;
    DeviceProtocol* protocolOfCurrentDevice() const;
    QTimer* progressTimer();
    void offerProgressCancel(bool offer);

    FrontEnd& m_frontEnd;
    CommandEngine* m_engine = nullptr;
    std::vector<std::pair<QString, DeviceProtocol*>> m_protocols;
    std::function<QString()> m_deviceType;
    std::function<void()> m_portCloser;

    HardStatus m_hardStatusCopy;
    HardStatus m_recordSetting;
    std::optional<std::uint8_t> m_tempMode;
    DataWindow* m_realDataForm = nullptr;
    DataWindow* m_loadingDataForm = nullptr;
    // Every window that knows this core, so none is left pointing at it when it goes.
    std::vector<DataWindow*> m_windows;
    quint8 m_progressKind = ApplicationStatus::ProgressDownload;
    // The highest transfer shown since the progress started: a download that reads doubtful
    // blocks again does so in a run of its own, and the bar does not go back for it.
    double m_transferShown = 0.0;
    std::optional<RunResult> m_run;
    bool m_cancelOffered = false;
    bool m_progressCancelled = false;
    QPointer<QTimer> m_progressTimer;
    std::unique_ptr<LiveRecording> m_live;
};
