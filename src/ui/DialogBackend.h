#pragma once

#include <QString>

class QWidget;

// Where the program asks the user: file choosers and questions. The program uses Qt's
// dialogs; tests put a scripted backend in their place so no test waits on a modal loop.
class DialogBackend {
public:
    struct FileRequest {
        QString title;
        QString start;  // a folder, or a folder and the proposed file name
        QString filter; // "description (*.ext)"
    };

    virtual ~DialogBackend() = default;

    // The chosen path, or empty when cancelled. The open chooser takes existing files only;
    // the save chooser does not ask about replacing (the caller asks about the file it writes).
    virtual QString OpenFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual QString SaveFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual bool AskYesNo(QWidget* owner, const QString& text) = 0;
    virtual void Tell(QWidget* owner, const QString& text) = 0;
};

// Qt's file dialogs and message boxes, titled with the application title.
class QtDialogBackend : public DialogBackend {
public:
    QString OpenFileName(QWidget* owner, const FileRequest& request) override;
    QString SaveFileName(QWidget* owner, const FileRequest& request) override;
    bool AskYesNo(QWidget* owner, const QString& text) override;
    void Tell(QWidget* owner, const QString& text) override;
};
