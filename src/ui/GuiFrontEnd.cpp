#include "GuiFrontEnd.h"

#include "ConnectionDiagnosis.h"

#include "MainForm.h"
#include "MessageForm.h"
#include "DialogBackend.h"
#include "Module_Dialog.h"

GuiFrontEnd::GuiFrontEnd(MainForm& mainForm)
    : m_mainForm(mainForm)
{
}

void GuiFrontEnd::MessageOk(const QString& text, const QString& title)
{
    Module_Dialog::Backend().MessageOk(&m_mainForm, ConnectionDiagnosis::Explained(text), title);
}

bool GuiFrontEnd::MessageYesNo(const QString& text, const QString& title)
{
    // The core's Yes/No questions (retry the connection) lose nothing either way; No
    // leaves things as they are.
    return Module_Dialog::Backend().MessageYesNo(&m_mainForm, ConnectionDiagnosis::Explained(text), title,
                                                 DialogBackend::Answer::No);
}

QuestionAnswer GuiFrontEnd::MessageYesNoCancel(const QString& text, const QString& title)
{
    switch (Module_Dialog::Backend().MessageYesNoCancel(&m_mainForm, ConnectionDiagnosis::Explained(text), title,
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
    if (DevicePanelView* panel = m_mainForm.devicePanel())
        panel->DevicePanelSetEnabled(enabled);
}

void GuiFrontEnd::UpdateKelvarinInfomation()
{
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

DataWindow* GuiFrontEnd::CreateDataWindow()
{
    return m_mainForm.CreateDataWindow();
}
