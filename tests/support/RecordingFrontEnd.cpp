#include "RecordingFrontEnd.h"

#include "ApplicationCore.h"

void RecordingDataWindow::AllDataSet(std::shared_ptr<const Recording> recording)
{
    allDataSets.push_back({recording->channels, recording->set_date, recording->data_type, recording->data_form_type,
                           recording->hard_stat});
    if (whileFilling)
        whileFilling(*this);
}

void RecordingDataWindow::OneDataSet(const std::vector<std::vector<double>>& channels,
                                     double stamp)
{
    oneDataSets.push_back({channels, stamp});
}

void RecordingDataWindow::RealStart(int intervalSeconds)
{
    realStarts << intervalSeconds;
    if (ApplicationCore* core = Core())
        core->SetRealDataForm(this);
}

void RecordingDataWindow::RealEnd()
{
    ++realEnds;
    if (ApplicationCore* core = Core(); core && core->GetRealDataForm() == this)
        core->SetRealDataForm(nullptr);
}

void RecordingFrontEnd::MessageOk(const QString& text, const QString& title)
{
    messages.append({text, title, false});
    if (onMessage)
        onMessage(messages.last());
}

bool RecordingFrontEnd::MessageYesNo(const QString& text, const QString& title)
{
    messages.append({text, title, true});
    const bool yes = !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    if (onMessage)
        onMessage(messages.last());
    return yes;
}

void RecordingFrontEnd::DevicePanelSetEnabled(bool enabled)
{
    panelEnabled = enabled;
    panelStates.push_back(enabled);
}

void RecordingFrontEnd::UpdateKelvarinInfomation()
{
    ++panelRedraws;
    if (onPanelRedraw)
        onPanelRedraw();
}

void RecordingFrontEnd::MainWindowSetEnabled(bool enabled)
{
    mainWindowEnabled = enabled;
    mainWindowStates.push_back(enabled);
}

void RecordingFrontEnd::Disp_ProgressRatio(double rate, const QString& message,
                                           const QString& msgTitle)
{
    progress.push_back({rate, message, msgTitle});
}

DataWindow* RecordingFrontEnd::CreateDataWindow()
{
    if (!createWindows)
        return nullptr;
    windows.push_back(std::make_unique<RecordingDataWindow>());
    if (prepareWindow)
        prepareWindow(*windows.back());
    return windows.back().get();
}

QStringList RecordingFrontEnd::messageTexts() const
{
    QStringList texts;
    for (const Message& m : messages)
        texts << m.text;
    return texts;
}

int RecordingFrontEnd::messageCount(const QString& text) const
{
    return static_cast<int>(messageTexts().count(text));
}

RecordingDataWindow* RecordingFrontEnd::lastWindow() const
{
    return windows.empty() ? nullptr : windows.back().get();
}
