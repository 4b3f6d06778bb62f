#pragma once

#include "HardStatus.h"
#include "LangageSet.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class ApplicationCore;
class DataWindow;

// Rules of the device panel (KelvarinBaseForm) that need no widget, so the panel and the
// command-line tool share them.
namespace DevicePanel {

// Records held (record count above 0) that were never downloaded (download mark not downloaded).
bool HasUndownloadedRecords(const HardStatus& status);
// Battery state 10, or a voltage read (battery voltage) of 2.5 V or less. A slot never read is
// unknown and does not count as low.
bool BatteryLow(const HardStatus& status);

// Message 69, CR LF, message 79, CR LF, message 43.
QString UndownloadedQuestion();

// The newest data window that holds a download of the records the logger holds now (the same
// model, recording start and record count), when its data are not saved: a record start
// clears the logger's copy. nullptr when there is none or its data are saved.
DataWindow* UnsavedDownloadOf(const ApplicationCore& core, const HardStatus& status);
// Asked before a record start clears those records: the window's caption in apostrophes as
// the save question has it, "is not saved.", CR LF, message 79, CR LF, message 51.
QString UnsavedDownloadQuestion(const QString& caption);

// How the user answers the undownloaded-data question.
enum class UndownloadedAnswer {
    Download, // download first instead of starting
    Discard,  // start anyway; the records are lost
    Stop,     // neither: nothing is started
};

enum class StartCheck {
    OpenDialog, // go on to the record start dialog (or its command)
    Download,   // do what LogCommand 1 does instead
    Stopped,    // the user stopped, or the battery is low (message 108 shown)
};

// The checks of LogCommand 0 before a recording is set up. First, when a data window holds
// the logger's records unsaved (UnsavedDownloadOf), the core asks whether to save them: Yes
// runs the window's save and goes on once they are saved, No goes on, Cancel stops. Those
// records are then accounted for; otherwise the undownloaded-data question comes (asked
// through `ask` only when such records exist). Last the low battery, which stops with
// message 108 in a message box of the core.
StartCheck Log_StartCheck(ApplicationCore& core, const HardStatus& status,
                          const std::function<UndownloadedAnswer(const QString& question)>& ask);

// The panel's question as the windows ask it: Yes downloads first and is the default,
// No starts anyway (the logger's records are lost), Cancel (also Escape) starts nothing.
std::function<UndownloadedAnswer(const QString& question)> AskThroughFrontEnd(ApplicationCore& core);

// The command mode of LogCommand 1: reservation cancel (8) when a reservation is
// registered, otherwise stop and download (4).
quint16 LogCommand1Mode(const HardStatus& status);

// ---- what the panel shows ----------------------------------------------------------------

enum class LineColour { Black, Red, Green }; // drawn dark enough to read on the panel

// One line of the status block: the label ends right-aligned at W/2 - 400 twips, the value
// starts at W/2 - 200; a gap adds 100 twips before the next line.
struct StatusLine {
    QString label;
    QString value;
    LineColour colour = LineColour::Black; // of the value; labels are black
    bool gapAfter = false;
    bool operator==(const StatusLine&) const = default;
};

// The status block of a connected logger, in drawing order.
QList<StatusLine> StatusLines(const HardStatus& status);

// Layouts of the log area.
enum class LogLayout { NotConnected, Stopped, Recording, Reserved };

struct LogArea {
    int logCommand0Text = Msg::RecordStart; // message numbers of the captions
    bool logCommand0Enabled = false;
    int logCommand1Text = Msg::Download;
    bool logCommand1Enabled = false;
    bool infoEnabled = false;   // KelvarinInfoCommand
    bool logFrameEnabled = false;
    bool foldSettings = true;   // false: the settings area stays as it is
    bool settingCommandEnabled = false;
    bool operator==(const LogArea&) const = default;
};
LogArea LogAreaOf(LogLayout layout);

// RealFrame and RealCommand, enabled or disabled together.
struct RealArea {
    bool enabled = false;
    int captionText = Msg::RecordingStart;
    bool operator==(const RealArea&) const = default;
};

struct PanelState {
    QList<StatusLine> lines; // empty when a notice is shown
    QString notice;          // centred on the drawing surface instead of the lines
    LineColour noticeColour = LineColour::Black;
    // Unset: a state code the panel does not know leaves the controls as they were.
    std::optional<LogLayout> layout;
    std::optional<RealArea> real;
};

// UpdateKelvarinInfomation without the widgets: what the panel draws and how it sets its
// controls, from the connection, whether a window records in real time and the status.
PanelState PanelStateOf(bool connected, bool realTimeRunning, const HardStatus& status);

// What the painted block says, for its accessible description: "label: value" lines.
QString AccessibleDescription(const PanelState& state);

// The folding settings area: window height in twips and SettingCommand's caption.
inline constexpr int FoldedHeightTwips = 5310;
inline constexpr int UnfoldedHeightTwips = 6135;
int SettingCommandText(bool unfolded);

} // namespace DevicePanel
