#pragma once

#include "HardStatus.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// Rules of the device panel (KelvarinBaseForm) that need no widget, so the panel and the
// command-line tool share them.
namespace DevicePanel {

// Records held (slot 10 > 0) that were never downloaded (slot 18 is 15).
bool HasUndownloadedRecords(const HardStatus& status);
// Battery state 10, or a voltage read (slot 6) of 2.5 V or less. A slot never read is
// unknown and does not count as low.
bool BatteryLow(const HardStatus& status);

// Message 69, CR LF, message 79, CR LF, message 43.
QString UndownloadedQuestion();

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

// The checks of LogCommand 0 before a recording is set up: first the undownloaded-data
// question (asked through `ask` only when such records exist), then the low battery, which
// stops with message 108 in a message box of the core.
StartCheck Log_StartCheck(const HardStatus& status,
                          const std::function<UndownloadedAnswer(const QString& question)>& ask);

// The panel's question as the windows ask it: a Yes/No message box, Yes downloading.
UndownloadedAnswer AskThroughFrontEnd(const QString& question);

// The command mode of LogCommand 1: reservation cancel (8) when a reservation is
// registered, otherwise stop and download (4).
quint16 LogCommand1Mode(const HardStatus& status);

} // namespace DevicePanel
