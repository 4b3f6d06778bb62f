/*
 * Runs the real-time part of a data window: the frame with end, pause and auto scroll, and how the
 * window follows the core's live recording. RealStart or Watch connects the live recording's
 * signals; sampleAdded goes to OneDataSet, pause changes go to PauseChanged, and the end goes to
 * RecordingEnded. m_live and m_holdsRecording are shared by every method here, and FrameControls
 * derives the frame's state from the live recording. StopWatching undoes Watch and takes the
 * journal before m_live is cleared. After the samples change, MoveAutoScroll and then
 * ApplyAutoScroll keep the shown range on the newest sample.
 */
#include "DataForm.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "DataFormParts.h"
#include "DataListView.h"
#include "DialogBackend.h"
#include "GraphNavigator.h"
#include "LiveRecording.h"
#include "Module_Dialog.h"
#include "SummaryPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The recording session of a data window: the real-time frame with pause and end, and the
// automatic scroll. The samples come from the core's live recording, which the window watches.

using DataFormParts::ClickLabel;
using DataFormParts::CommandButton;
using DataFormParts::Text;

QGroupBox* DataForm::BuildRealFrame()
{
    m_realFrame = new QGroupBox(Text(Msg::RealTime));
    m_realFrame->setObjectName(QStringLiteral("RealFrame"));
    auto* realLayout = new QVBoxLayout(m_realFrame);
    m_realInterval = new QLabel(m_realFrame);
    m_realInterval->setObjectName(QStringLiteral("RealIntervalLabel"));
    realLayout->addWidget(m_realInterval);
    m_realEnd = CommandButton(QStringLiteral("RealCommand_1"), Msg::End, m_realFrame);
    m_realPause = CommandButton(QStringLiteral("RealCommand_0"), Msg::TemporaryStop, m_realFrame);
    realLayout->addWidget(m_realEnd);
    realLayout->addWidget(m_realPause);
    auto* autoRow = new QHBoxLayout;
    m_realAuto = new QCheckBox(m_realFrame);
    m_realAuto->setObjectName(QStringLiteral("RealAutoCheck"));
    m_realAuto->setAccessibleName(Text(Msg::AutoScroll));
    QCheckBox* autoCheck = m_realAuto;
    // The label clicks the box only while the box is enabled. A click on the text can therefore
    // never change auto scroll while the frame controls disable it. click() emits clicked, so
    // ApplyAutoScroll runs as it does for a click on the box itself.
    auto* autoLabel = new ClickLabel(
        Text(Msg::AutoScroll),
        [autoCheck] {
            if (autoCheck->isEnabled())
                autoCheck->click();
        },
        m_realFrame);
    autoLabel->setObjectName(QStringLiteral("RealAutoLabel"));
    autoRow->addWidget(m_realAuto);
    autoRow->addWidget(autoLabel, 1);
    realLayout->addLayout(autoRow);
    connect(m_realEnd, &QPushButton::clicked, this, &DataForm::RealEndCommand);
    connect(m_realPause, &QPushButton::clicked, this, &DataForm::RealPauseCommand);
    connect(m_realAuto, &QCheckBox::clicked, this, &DataForm::ApplyAutoScroll);
    // The frame stays hidden until ApplyFrameControls shows it for the controller's state.
    m_realFrame->hide();
    return m_realFrame;
}

void DataForm::RealStart(int intervalSeconds)
{
    m_data.data_form_type = DataFormRealtime;
    const RealInterval interval{intervalSeconds};
    m_realInterval->setText(interval.text());
    m_auto.Reset(AutoScrollWindow::WidthFor(interval.days()));
    // Without a core nothing is started, but the window is still marked real-time and its controls
    // are set.
    if (ApplicationCore* core = Core()) {
        core->SetRealDataForm(this);
        // This is set before Watch, so Watch does not read the interval again and journal failures
        // are reported by this window.
        m_holdsRecording = true;
        Watch(core->Live());
        // Start comes after Watch, so the first sampleAdded already reaches this window.
        core->Live().Start(intervalSeconds, m_realCapacity);
    }
    ApplyFrameControls();
}

void DataForm::Watch(LiveRecording& live)
{
    m_live = &live;
    // A window that attaches to a recording already under way, without holding it, takes the
    // interval and the scroll width from the recording's controller.
    if (!m_holdsRecording && live.Recording()) {
        m_data.data_form_type = DataFormRealtime;
        m_realInterval->setText(live.Control().interval().text());
        m_auto.Reset(AutoScrollWindow::WidthFor(live.Control().interval().days()));
    }
    connect(&live, &LiveRecording::sampleAdded, this, &DataForm::OneDataSet);
    connect(&live, &LiveRecording::paused, this, &DataForm::PauseChanged);
    connect(&live, &LiveRecording::resumed, this, &DataForm::PauseChanged);
    connect(&live, &LiveRecording::ended, this, &DataForm::RecordingEnded);
    connect(&live, &LiveRecording::journalFailed, this, [this](const QString& why) {
        // Only the window that holds the recording reports journal failures, so other watching
        // windows show no box.
        if (!m_holdsRecording)
            return;
        // Shown after the sample has been stored, so the next reading is not held up by the box.
        QMetaObject::invokeMethod(this, [this, why] {
            Module_Dialog::Backend().MessageOk(this, RealTimeJournal::FailureNotice(why), ApplicationStatus::GetAppTitle());
        }, Qt::QueuedConnection);
    });
    // Samples taken before the window started watching are loaded all at once.
    if (live.Taken())
        AllDataSet(live.Taken());
}

void DataForm::OneDataSet(std::int32_t count)
{
    // The first sample (or samples) of a recording: the window shows it.
    if (m_data.Taken() != m_live->Taken() || count <= 1) {
        AllDataSet(m_live->Taken());
        return;
    }
    m_data.Grown();
    m_list->ListAddRow(m_data.sample_count);
    m_summary->DataGrew();
    ShowInfo();
    ShowSavedState();
    // A nonzero layout mode makes ApplyAutoScroll schedule a redraw.
    m_layoutMode = 3;
    MoveAutoScroll();
    ApplyAutoScroll();
}

void DataForm::FirstSampleShown()
{
    // The panel shows the recording's interval and count, not the logger's memory.
    SetCaption();
    // The flag is cleared after SetCaption, and ApplyFrameControls then calls ShowSavedState
    // again, so the star and the save button reflect the unsaved data.
    m_data.saved = false;
    ApplyFrameControls();
    MoveAutoScroll();
    ApplyAutoScroll();
}

bool DataForm::Recording() const
{
    return m_live && m_live->Recording();
}

RealFrameControls DataForm::FrameControls() const
{
    // With no live recording, the controls are those of State::None.
    return RealTimeController::FrameControlsFor(m_live ? m_live->Control().state() : RealTimeController::State::None);
}

void DataForm::RecordingEnded(LiveRecording::End why)
{
    // The window made for the recording asks about its data; others ask when they close.
    const bool held = m_holdsRecording;
    StopWatching();
    if (why == LiveRecording::End::CapacityReached) {
        // The last sample is drawn before the message holds the window.
        m_navigator->RedrawAll();
        Module_Dialog::Backend().MessageOk(this, LiveRecording::CapacityReachedText(), ApplicationStatus::GetAppTitle());
    }
    FinishRecording();
    // m_endingToClose is set by FileSaveCheck while it requests the end. The close then asks the
    // save question itself, so the question is not asked twice.
    if (held && !m_endingToClose)
        AskToSaveAfterRecording();
}

void DataForm::StopWatching()
{
    if (!m_live)
        return;
    // This drops every connection from the live recording to this window.
    disconnect(m_live, nullptr, this, nullptr);
    // The data's journal stays until they are saved or the user chose not to save them.
    if (m_holdsRecording)
        m_journal = m_live->TakeJournal();
    m_live = nullptr;
    m_holdsRecording = false;
    m_data.SetGrowingSource(nullptr);
}

void DataForm::MoveAutoScroll()
{
    // The newest sample is read at index sample_count. A channel holding fewer values contributes
    // 0.0.
    const auto n = static_cast<std::size_t>(m_data.sample_count);
    std::vector<double> newest;
    for (const ChannelData& channel : m_data.channels)
        newest.push_back(n < channel.values.size() ? channel.values[n] : 0.0);
    m_auto.Move(m_data.set_date[n], newest);
}

void DataForm::AutoScrollUnitChanged()
{
    if (!Recording() || m_data.sample_count < 1)
        return;
    // The extremes are taken over the samples inside the scroll window's span. With held.first 10
    // and held.last 14, minmax runs over indices 10 to 14, because the end iterator is last + 1.
    // If the span holds no sample, only index sample_count is used.
    const ViewRange held = m_data.FindViewRange(m_auto.start(), m_auto.end());
    std::vector<double> lowest;
    std::vector<double> highest;
    for (const ChannelData& channel : m_data.channels) {
        const auto first = channel.values.begin() + (held.isEmpty() ? m_data.sample_count : held.first);
        const auto last = channel.values.begin() + (held.isEmpty() ? m_data.sample_count : held.last) + 1;
        const auto [low, high] = std::minmax_element(first, last);
        lowest.push_back(*low);
        highest.push_back(*high);
    }
    m_auto.SetExtremes(std::move(lowest), std::move(highest));
}

void DataForm::ApplyAutoScroll()
{
    // Following needs both a running recording and the box checked. While following, manual
    // navigation is disabled.
    const bool follow = Recording() && m_realAuto->isChecked();
    m_navigator->SetNavigationEnabled(!follow);
    if (follow && m_data.sample_count > 0) {
        m_dates.view_start = m_auto.start();
        m_dates.view_end = m_auto.end();
        for (std::size_t c = 0; c < m_data.channels.size(); ++c) {
            m_data.channels[c].view.bottom_value = m_auto.bottom(c);
            m_data.channels[c].view.top_value = m_auto.top(c);
        }
    }
    if (m_layoutMode != 0)
        m_navigator->ScheduleRedrawAll();
}

void DataForm::ApplyFrameControls()
{
    const RealFrameControls controls = FrameControls();
    m_realFrame->setVisible(controls.frameShown);
    m_realPause->setText(Text(controls.pauseText));
    m_realPause->setAccessibleName(m_realPause->text());
    m_realPause->setEnabled(controls.pauseEnabled);
    m_realEnd->setText(Text(controls.endText));
    m_realEnd->setEnabled(controls.endEnabled);
    m_printButton->setEnabled(controls.saveAndPrintEnabled && m_data.sample_count > 0);
    ShowSavedState();
    m_realAuto->setEnabled(controls.autoScrollEnabled);
    // When the controls give no checked state, the box keeps whatever the user set.
    if (controls.autoScrollChecked)
        m_realAuto->setChecked(*controls.autoScrollChecked);
}

void DataForm::RealPauseCommand()
{
    if (!m_live)
        return;
    // One button toggles between pause and resume, depending on the controller's state.
    if (m_live->Control().state() == RealTimeController::State::Paused)
        m_live->Resume();
    else
        m_live->Pause();
}

void DataForm::PauseChanged()
{
    ApplyFrameControls();
    ApplyAutoScroll();
}

void DataForm::RealEndCommand()
{
    // This only requests the end. RecordingEnded does the rest when the live recording signals it.
    if (m_live)
        m_live->RequestEnd();
}

void DataForm::RealEnd()
{
    // When not recording, the window is finished directly, because no ended signal will come.
    if (Recording())
        m_live->EndNow(LiveRecording::End::UserEnd);
    else
        FinishRecording();
}

void DataForm::FinishRecording()
{
    // StopWatching returns at once when m_live is null, so calling it again after RecordingEnded
    // is harmless.
    StopWatching();
    m_data.TrimToCount();
    ApplyFrameControls();
    ApplyAutoScroll();
}
