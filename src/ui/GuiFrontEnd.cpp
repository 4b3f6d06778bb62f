/*
 * Implements the core's FrontEnd calls on the Qt windows: messages go through Module_Dialog's
 * backend, while the panel, status, work-area and progress calls go to MainForm. Each message call
 * builds a MessageOwner on the stack, which picks the window the message belongs to before the
 * message is shown and restores the keyboard focus when the call returns. OK, Yes/No and
 * Yes/No/Cancel messages pass their text through ConnectionDiagnosis once an adapter detection has
 * been set; info messages are shown as given.
 */
#include "GuiFrontEnd.h"

#include "ConnectionDiagnosis.h"

#include "MainForm.h"
#include "MessageForm.h"
#include "DialogBackend.h"
#include "Module_Dialog.h"

#include <QApplication>
#include <QPointer>

GuiFrontEnd::GuiFrontEnd(MainForm& mainForm)
    : m_mainForm(mainForm)
{
}

namespace {

// A message asked for while a dialog is open belongs to that dialog, and the focus goes
// back to where it was once the message is read.
class MessageOwner {
public:
    explicit MessageOwner(QWidget* mainWindow)
        : m_owner(QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : mainWindow)
        , m_focus(QApplication::focusWidget())
    {
    }
    ~MessageOwner()
    {
        // A widget that is no longer visible, such as one in a dialog closed meanwhile, does not
        // get the focus back.
        if (m_focus && m_focus->isVisible()) {
            m_focus->activateWindow();
            m_focus->setFocus(Qt::OtherFocusReason);
        }
    }
    // Copying is deleted, so each message restores the focus exactly once.
    MessageOwner(const MessageOwner&) = delete;
    MessageOwner& operator=(const MessageOwner&) = delete;
    QWidget* owner() const { return m_owner; }

private:
    QWidget* m_owner;
    QPointer<QWidget> m_focus;
};

} // namespace

QString GuiFrontEnd::explained(const QString& text) const
{
    // Without a detection the text is shown unchanged.
    return m_detection ? ConnectionDiagnosis::Explained(text, *m_detection) : text;
}

void GuiFrontEnd::MessageOk(const QString& text, const QString& title)
{
    const MessageOwner owner(&m_mainForm);
    Module_Dialog::Backend().MessageOk(owner.owner(), explained(text), title);
}

void GuiFrontEnd::MessageInfo(const QString& text, const QString& title)
{
    const MessageOwner owner(&m_mainForm);
    Module_Dialog::Backend().MessageInfo(owner.owner(), text, title);
}

bool GuiFrontEnd::MessageYesNo(const QString& text, const QString& title)
{
    // The core's Yes/No questions (retry the connection) lose nothing either way; No
    // leaves things as they are.
    const MessageOwner owner(&m_mainForm);
    return Module_Dialog::Backend().MessageYesNo(owner.owner(), explained(text), title,
                                                 DialogBackend::Answer::No);
}

QuestionAnswer GuiFrontEnd::MessageYesNoCancel(const QString& text, const QString& title)
{
    const MessageOwner owner(&m_mainForm);
    // Yes is the preselected answer; Cancel, and any value the switch does not list, gives
    // QuestionAnswer::Cancel.
    switch (Module_Dialog::Backend().MessageYesNoCancel(owner.owner(), explained(text), title,
                                                        DialogBackend::Answer::Yes)) {
    case DialogBackend::Answer::Yes:
        return QuestionAnswer::Yes;
    case DialogBackend::Answer::No:
        return QuestionAnswer::No;
    case DialogBackend::Answer::Cancel:
        break;
    }
    return QuestionAnswer::Cancel;
}

void GuiFrontEnd::DevicePanelSetEnabled(bool enabled)
{
    // With no device panel the call does nothing.
    if (DevicePanelView* panel = m_mainForm.devicePanel())
        panel->DevicePanelSetEnabled(enabled);
}

void GuiFrontEnd::UpdateKelvarinInfomation()
{
    // The logger status is shown in the main window even when there is no device panel.
    m_mainForm.ShowLoggerStatus();
    if (DevicePanelView* panel = m_mainForm.devicePanel())
        panel->UpdateKelvarinInfomation();
}

void GuiFrontEnd::MainWindowSetEnabled(bool enabled)
{
    m_mainForm.SetWorkEnabled(enabled);
}

void GuiFrontEnd::MainWindowToFront()
{
    m_mainForm.BringToFront();
}

void GuiFrontEnd::Disp_ProgressRatio(double rate, const QString& message, const QString& msgTitle)
{
    m_mainForm.messageForm().Disp_ProgressRatio(rate, message, msgTitle);
}

void GuiFrontEnd::ProgressClose()
{
    m_mainForm.CloseProgress();
}

void GuiFrontEnd::ProgressCancelOffer(std::function<void()> cancel)
{
    // The cancel action is moved into the progress form, which holds it for the user's cancel.
    m_mainForm.messageForm().SetCancel(std::move(cancel));
}

DataWindow* GuiFrontEnd::CreateDataWindow()
{
    return m_mainForm.CreateDataWindow();
}
