#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class HostedDataWindow;
class MainForm;
class QWidget;

// Data files opened into windows of the main window's work area. Opening needs no logger and
// a file's window belongs to none; the reading and the filling show in the program's progress
// display with the main window's work off meanwhile, as a logger's download does.
class RecordingFiles : public QObject {
    Q_OBJECT

public:
    // Owned by the main window.
    explicit RecordingFiles(MainForm& mainForm);

    // The Open item: asks for a file and opens it; when none was opened it says so, with the
    // reason the file was refused.
    void OpenChosen();
    // Opens the files one after another inside one progress bracket; the refused ones are
    // named in one message.
    void Open(const QStringList& paths);

private:
    // False when no window took the file; `why` then has the reason it was refused, if any.
    bool OpenOne(const QString& path, QString* why);
    void ProgressStart();
    void ProgressUpdate();
    void ProgressEnd();

    MainForm& m_mainForm;
    QTimer m_progressTimer;
    // The window filling while the progress shows, watched through its widget: a window
    // closed while it fills is gone.
    HostedDataWindow* m_loading = nullptr;
    QPointer<QWidget> m_loadingWidget;
};
