#pragma once

#include "HardStatus.h"
#include "Recording.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ApplicationCore;

// A data window as the core sees it: it receives a whole recording, watches a live one, and
// reports its caption and the progress of filling its list. The front end owns it.
class DataWindow {
public:
    // Leaving the core's references behind would leave it pointing at a destroyed window,
    // so the destructor unregisters the window from its core (see ApplicationCore.cpp).
    virtual ~DataWindow();

    // The core of the logger this window belongs to: set when that core made the window or
    // registered it; nullptr for a window made without a core.
    ApplicationCore* Core() const { return m_core; }

    // A complete recording, shared with whoever else shows it.
    virtual void AllDataSet(std::shared_ptr<const Recording> recording) = 0;
    // After AllDataSet: what the producer changed or left out while it took the data (a line
    // of a file left out, where time goes back), shown with the data information.
    virtual void SetDataNotices(const QStringList& /*notices*/) {}
    // A real-time recording at an interval of whole seconds: the window registers as the
    // one made for its core's live recording (ApplicationCore::SetRealDataForm), starts it and
    // watches its samples.
    virtual void RealStart(int intervalSeconds) = 0;
    // The user's end of the recording the window shows.
    virtual void RealEnd() = 0;
    virtual QString Caption() const = 0;
    virtual double DataSettingProgressRatio() const = 0;
    // After AllDataSet of a download from the logger, before the logger marks it as
    // downloaded: makes its data safe and says whether they are, so that the mark follows
    // only then. The program's window writes them to its journal; the command-line tool's
    // writes its file.
    virtual bool SecureDownload() { return true; }

    // For a window of downloaded data (also one recovered from its journal): the status
    // record they came with; nullopt for other data.
    virtual std::optional<HardStatus> DownloadedStatus() const { return std::nullopt; }
    // The data are saved in a file (or came from one).
    virtual bool DataSaved() const { return true; }
    // The window's save command (its file chooser, then the file): true once the data are
    // saved.
    virtual bool SaveData() { return false; }

private:
    friend class ApplicationCore;
    ApplicationCore* m_core = nullptr;
};

enum class QuestionAnswer { Yes, No, Cancel };

// Everything a window does for the core. The GUI implements it with widgets, the
// command-line tool with the terminal, tests with a recorder.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    virtual void MessageOk(const QString& text, const QString& title) = 0;
    // A message that something succeeded; by default shown as any other.
    virtual void MessageInfo(const QString& text, const QString& title) { MessageOk(text, title); }
    // true for Yes.
    virtual bool MessageYesNo(const QString& text, const QString& title) = 0;
    // A question whose No throws data away: Yes keeps them and is the default; Cancel (also
    // Escape, or closing the question) does nothing. A front end that cannot offer Cancel
    // answers as MessageYesNo.
    virtual QuestionAnswer MessageYesNoCancel(const QString& text, const QString& title)
    {
        return MessageYesNo(text, title) ? QuestionAnswer::Yes : QuestionAnswer::No;
    }

    // The device panel.
    virtual void DevicePanelSetEnabled(bool enabled) = 0;
    virtual void UpdateKelvarinInfomation() = 0;

    virtual void MainWindowSetEnabled(bool enabled) = 0;
    virtual void MainWindowToFront() = 0;
    virtual void MainWindowToBack() = 0;

    // The progress dialog: show or update, and close.
    virtual void Disp_ProgressRatio(double rate, const QString& message,
                                    const QString& msgTitle) = 0;
    virtual void ProgressClose() = 0;
    // While `cancel` is set the progress offers a Cancel that calls it; an empty function
    // takes the offer back.
    virtual void ProgressCancelOffer(std::function<void()> /*cancel*/) {}

    // A new, still hidden data window owned by the front end; nullptr when it has none.
    virtual DataWindow* CreateDataWindow() = 0;
};
