#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

// Where the program asks the user: file choosers and message boxes. The program uses Qt's
// dialogs; tests put a scripted backend in their place so no test waits on a modal loop.
class DialogBackend {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~DialogBackend() = default;

    virtual void MessageOk(QWidget* owner, const QString& text, const QString& title) = 0;
    // A success: the information icon where MessageOk warns.
    virtual void MessageInfo(QWidget* owner, const QString& text, const QString& title)
    {
        MessageOk(owner, text, title);
    }
    // Every question names `keep`, the answer that keeps the user's data (Yes or No): it is
    // the default button (Enter). In a Yes/No question Escape and closing the box give it
    // too; where there is a Cancel they give Cancel.
    // true for Yes.
    virtual bool MessageYesNo(QWidget* owner, const QString& text, const QString& title, Answer keep) = 0;
    virtual Answer MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title,
                                      Answer keep) = 0;
    // The chosen file, or an empty text when cancelled. The open chooser takes existing
    // files only. `start` is a folder, or for saving a folder and the proposed file name;
    // the save chooser does not ask about replacing (the caller asks about the file it
    // writes).
    virtual QString OpenFileName(QWidget* owner, const QString& title, const QString& start,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* owner, const QString& title, const QString& start,
                                 const QString& filter) = 0;
};

// QMessageBox and QFileDialog, owned by the given window.
class QtDialogBackend : public DialogBackend {
public:
    void MessageOk(QWidget* owner, const QString& text, const QString& title) override;
    void MessageInfo(QWidget* owner, const QString& text, const QString& title) override;
    bool MessageYesNo(QWidget* owner, const QString& text, const QString& title, Answer keep) override;
    Answer MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title, Answer keep) override;
    QString OpenFileName(QWidget* owner, const QString& title, const QString& start,
                         const QString& filter) override;
    QString SaveFileName(QWidget* owner, const QString& title, const QString& start,
                         const QString& filter) override;

    // The question box the two ask with, its default and Escape buttons set as above, and
    // the answer of a box that was closed.
    static std::unique_ptr<QMessageBox> QuestionBox(QWidget* owner, const QString& text, const QString& title,
                                                    bool withCancel, Answer keep);
    static Answer AnswerOf(const QMessageBox& box);
};
