#pragma once

#include <QString>

class QWidget;

// Message boxes and file dialogs that wait for the user. The program uses the widget
// version; tests put in one that answers at once, so no test waits in a modal loop.
class UiDialogs {
public:
    virtual ~UiDialogs() = default;

    virtual void MessageOk(QWidget* owner, const QString& text, const QString& title) = 0;
    // true for Yes.
    virtual bool MessageYesNo(QWidget* owner, const QString& text, const QString& title) = 0;
    // The chosen file, or an empty text when cancelled.
    virtual QString OpenFileName(QWidget* owner, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
};

// QMessageBox and QFileDialog, owned by the given window.
class WidgetDialogs : public UiDialogs {
public:
    void MessageOk(QWidget* owner, const QString& text, const QString& title) override;
    bool MessageYesNo(QWidget* owner, const QString& text, const QString& title) override;
    QString OpenFileName(QWidget* owner, const QString& title, const QString& folder,
                         const QString& filter) override;
};
