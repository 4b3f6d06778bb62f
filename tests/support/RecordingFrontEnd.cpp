#include "RecordingFrontEnd.h"

#include "ApplicationCore.h"
#include "LiveRecording.h"

void RecordingDataWindow::AllDataSet(std::shared_ptr<const Recording> recording)
{
    allDataSets.push_back({recording->channels, recording->set_date, recording->data_type, recording->data_form_type,
                           recording->hard_stat});
    if (whileFilling)
        whileFilling(*this);
}

void RecordingDataWindow::RealStart(int intervalSeconds)
{
    realStarts << intervalSeconds;
    ApplicationCore* core = Core();
    if (!core)
        return;
    LiveRecording& live = core->Live();
    QObject::disconnect(&live, nullptr, &m_watching, nullptr);
    QObject::connect(&live, &LiveRecording::sampleAdded, &m_watching, [this](std::int32_t count) { sampleAdded(count); });
    QObject::connect(&live, &LiveRecording::ended, &m_watching, [this, &live] {
        QObject::disconnect(&live, nullptr, &m_watching, nullptr);
        ++realEnds;
    });
    live.Control().SetRequest([](quint16) {});
    live.Control().SetJournalEnabled(false);
    core->SetRealDataForm(this);
    live.Start(intervalSeconds);
}

void RecordingDataWindow::sampleAdded(std::int32_t count)
{
    const std::shared_ptr<const Recording> taken = Core()->Live().Taken();
    if (taken != m_shown) {
        m_shown = taken;
        AllDataSet(taken);
        return;
    }
    OneData one;
    for (const std::vector<double>& values : taken->channels)
        one.channels.push_back({values[0], values[static_cast<std::size_t>(count)]});
    one.stamp = taken->set_date[static_cast<std::size_t>(count)];
    oneDataSets.push_back(std::move(one));
}

void RecordingDataWindow::RealEnd()
{
    ApplicationCore* core = Core();
    if (core && core->GetRealDataForm() == this && core->Live().Recording()) {
        core->Live().EndNow(LiveRecording::End::UserEnd);
        return;
    }
    ++realEnds;
    if (core && core->GetRealDataForm() == this)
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
