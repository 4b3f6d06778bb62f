/*
 * Opens data files into hosted windows of the main window, either one file picked in the file
 * dialog or a given list of paths. Each opening sits inside a progress bracket. ProgressStart
 * turns the main window's work off and starts a 100 ms timer. ProgressEnd stops the timer, closes
 * the progress display, turns work back on and brings the main window forward. While a file's data
 * fills a window, OpenOne keeps that window and its widget, so ProgressUpdate can report the fill
 * and a window closed mid-fill counts as refused.
 */
#include "RecordingFiles.h"

#include "ApplicationStatus.h"
#include "File.h"
#include "FileNameList.h"
#include "FillProgress.h"
#include "HostedDataWindow.h"
#include "LangageSet.h"
#include "MainForm.h"
#include "MessageForm.h"
#include "Module_Dialog.h"
#include "DialogBackend.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace {

// As often as a download's progress.
constexpr int ProgressIntervalMs = 100;

// The generic not-opened text, a line break, then the names with their reasons as
// FileNameList::Shortened lays them out.
QString NotOpened(const QStringList& names, const QStringList& reasons)
{
    return LangageSet::GetMessageText(Msg::NotOpened) + QStringLiteral("\r\n")
        + FileNameList::Shortened(names, reasons);
}

} // namespace

RecordingFiles::RecordingFiles(MainForm& mainForm)
    : QObject(&mainForm)
    , m_mainForm(mainForm)
{
    connect(&m_progressTimer, &QTimer::timeout, this, &RecordingFiles::ProgressUpdate);
}

void RecordingFiles::OpenChosen()
{
    // The bracket opens before the file dialog, so the main window's work is already off while the
    // user picks.
    ProgressStart();
    // Chosen here, so the message can name the file it refuses.
    const QString chosen = Module_Dialog::OpenFileSelect(&m_mainForm);
    QString why;
    // An empty choice also lands here with `why` empty and shows only the generic text; a refused
    // file with a reason is named.
    if (chosen.isEmpty() || !OpenOne(chosen, &why)) {
        const QString text = why.isEmpty() ? LangageSet::GetMessageText(Msg::NotOpened)
                                           : NotOpened({File::FileNameOfPath(chosen)}, {why});
        Module_Dialog::Backend().MessageOk(&m_mainForm, text, ApplicationStatus::GetAppTitle());
    }
    ProgressEnd();
}

void RecordingFiles::Open(const QStringList& paths)
{
    QStringList refused;
    QStringList reasons;
    // The first and last callbacks open and close the one progress bracket; the middle one opens a
    // path and collects each refused name with its reason.
    File::CsvDropFiles(paths, {[this] { ProgressStart(); },
                               [this, &refused, &reasons](const QString& path) {
                                   QString why;
                                   const bool opened = OpenOne(path, &why);
                                   if (!opened) {
                                       refused << QFileInfo(path).fileName();
                                       reasons << why;
                                   }
                                   return opened;
                               },
                               [this] { ProgressEnd(); }});
    if (!refused.isEmpty())
        Module_Dialog::Backend().MessageOk(&m_mainForm, NotOpened(refused, reasons), ApplicationStatus::GetAppTitle());
}

bool RecordingFiles::OpenOne(const QString& path, QString* why)
{
    File::CsvData data;
    // A long read lets the progress and the other windows' events run.
    if (!File::CsvFileRead(path, data, [] { QCoreApplication::processEvents(); }, why))
        return false;
    HostedDataWindow* window = m_mainForm.HostDataWindow();
    // Without a window the file is refused, and `why` keeps whatever the read left in it.
    if (window == nullptr)
        return false;
    // Set only around AllDataSet, which is when ProgressUpdate's timer ticks can reach this
    // window.
    m_loading = window;
    m_loadingWidget = window->Widget();
    window->AllDataSet(Recording::Share(std::move(data)));
    // A window closed during the fill has left the QPointer null, so the file counts as not
    // opened.
    const bool kept = !m_loadingWidget.isNull();
    // Cleared so no later tick touches a window that may since have gone.
    m_loading = nullptr;
    m_loadingWidget.clear();
    return kept;
}

void RecordingFiles::ProgressStart()
{
    m_mainForm.SetWorkEnabled(false);
    m_progressTimer.start(ProgressIntervalMs);
}

void RecordingFiles::ProgressUpdate()
{
    // Before a window fills there is nothing to show.
    if (m_loading == nullptr || m_loadingWidget.isNull())
        return;
    m_mainForm.messageForm().Disp_ProgressRatio(FillProgress::Percent(*m_loading), FillProgress::Message(*m_loading),
                                                ApplicationStatus::GetAppTitle());
}

void RecordingFiles::ProgressEnd()
{
    m_progressTimer.stop();
    m_mainForm.CloseProgress();
    m_mainForm.SetWorkEnabled(true);
    m_mainForm.BringToFront();
}
