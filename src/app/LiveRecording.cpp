/*
 * Drives one real-time recording. Start resets the state and starts the controller. AllDataSet
 * copies the first reading into an owned recording, and OneDataSet appends each later reading to
 * it and to any converted copies. afterSample turns the controller's verdict into an end. EndNow
 * emits ended once per Start, because m_running guards it.
 */
#include "LiveRecording.h"

#include "ApplicationCore.h"
#include "FrontEnd.h"
#include "LangageSet.h"

LiveRecording::LiveRecording(ApplicationCore& core)
    : m_core(core)
{
    // The controller's end and journal-failure callbacks capture this. The controller is a member,
    // so it cannot outlive the object they point into.
    m_control.SetCore(&core);
    m_control.SetEnd([this] { EndNow(End::UserEnd); });
    m_control.SetJournalFailed([this](const QString& why) { emit journalFailed(why); });
}

LiveRecording::~LiveRecording() = default;

void LiveRecording::Start(int intervalSeconds, qint32 capacity)
{
    // A journal nobody took stays on disk, offered at the next start.
    m_control.TakeJournal();
    // Clearing the old recording makes OneDataSet drop readings until AllDataSet supplies the
    // first one.
    m_taken.reset();
    m_units = {};
    m_capacity = capacity;
    m_running = true;
    // The device panel shows the recording.
    m_core.GetFrontEnd().UpdateKelvarinInfomation();
    m_control.Start(intervalSeconds, capacity);
}

void LiveRecording::AllDataSet(const std::shared_ptr<const ::Recording>& first)
{
    if (!m_running || !first)
        return;
    // The shared first reading is copied, so appending never changes the caller's object. Its
    // set_date must not be empty, since back() is read.
    auto taken = std::make_shared<::Recording>(*first);
    // Appending writes in place up to the capacity, so the windows' views stay valid.
    taken->Reserve(static_cast<std::size_t>(Recording::RealtimeCapacity) + 1);
    // Converted copies were built from the previous recording and would miss this one's samples.
    m_units = {};
    m_taken = taken;
    const RealTimeController::Next next =
        m_control.FirstSample(taken->channels, taken->set_date.back(), taken->hard_stat, taken->SampleCount());
    emit sampleAdded(taken->SampleCount());
    afterSample(next);
}

void LiveRecording::OneDataSet(const std::vector<std::vector<double>>& channels, double stamp)
{
    if (!m_running || !m_taken)
        return;
    // The pending mark is taken before Append, so it is consumed even when Append refuses the
    // sample.
    const int mark = m_control.TakePendingMark();
    // A refused sample returns before the copies, the controller or any signal see it.
    if (!m_taken->Append(channels, stamp, mark))
        return;
    // Slots never asked for stay null and are skipped. Each copy receives the same values and mark
    // as the recording taken.
    for (const std::shared_ptr<::Recording>& copy : m_units) {
        if (copy)
            copy->Append(channels, stamp, mark);
    }
    const std::int32_t count = m_taken->SampleCount();
    const RealTimeController::Next next = m_control.SampleStored(channels, stamp, mark, count);
    emit sampleAdded(count);
    afterSample(next);
}

void LiveRecording::afterSample(RealTimeController::Next next)
{
    switch (next) {
    case RealTimeController::Next::CapacityReached:
        EndNow(End::CapacityReached);
        break;
    case RealTimeController::Next::End:
        EndNow(End::UserEnd);
        break;
    case RealTimeController::Next::Continue:
        break;
    }
}

std::shared_ptr<const ::Recording> LiveRecording::InTempMode(int tempMode)
{
    if (!m_taken || !m_taken->ChangesIn(tempMode))
        return m_taken;
    // tempMode 1 uses slot 1 and every other mode uses slot 0. The copy is built once and then
    // grows through OneDataSet.
    std::shared_ptr<::Recording>& copy = m_units[tempMode == 1 ? 1 : 0];
    if (!copy)
        copy = m_taken->ConvertedTo(tempMode, static_cast<std::size_t>(Recording::RealtimeCapacity) + 1);
    return copy;
}

void LiveRecording::Pause()
{
    // Pause acts only while measuring, and Resume only while paused, so a repeated call emits
    // nothing.
    if (m_control.state() != RealTimeController::State::Measuring)
        return;
    m_control.Pause();
    emit paused();
}

void LiveRecording::Resume()
{
    if (m_control.state() != RealTimeController::State::Paused)
        return;
    m_control.Resume();
    emit resumed();
}

void LiveRecording::RequestEnd()
{
    if (m_running && m_control.RequestEnd())
        EndNow(End::UserEnd);
}

void LiveRecording::EndNow(End why)
{
    // Stop runs even when no recording is under way, so a repeated EndNow still stops the
    // controller but emits ended only once.
    m_control.Stop();
    if (!m_running)
        return;
    m_running = false;
    emit ended(why);
}

QString LiveRecording::CapacityReachedText()
{
    return LangageSet::GetMessageText(Msg::RealEnded);
}
