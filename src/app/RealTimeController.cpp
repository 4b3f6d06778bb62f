/*
 * Schedules the readings of a real-time recording on a grid of due times and decides what follows
 * each stored sample. Start or Resume puts the grid at the next whole second and calls Check.
 * Check either arms the timer for the time still to wait, or marks a reading in flight and asks
 * for it through m_request with mode 13 (first) or 14 (later). The caller reports each stored
 * sample through FirstSample/FirstStored or SampleStored; these clear the in-flight flag, journal
 * the sample and return whether to go on, stop at capacity or end. RequestEnd defers the end while
 * a reading is under way.
 */
#include "RealTimeController.h"

#include "ApplicationCore.h"
#include "Clock.h"
#include "CommandEngine.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Longest single wait, so Check runs at least every 100 ms even when the due time is far off; also
// the polling period while an end waits.
constexpr int RealTimerMs = 100;
// Modes handed to the request: 13 for the first reading of a recording or resume, 14 for every
// later one.
constexpr quint16 ModeRealFirst = 13;
constexpr quint16 ModeRealNext = 14;
constexpr double MsPerDay = 86400000.0;
constexpr qint64 MsPerSecond = 1000;
constexpr int SecondsPerMinute = 60;

// Spans and instants in days are compared as whole milliseconds, so tiny floating differences
// cannot keep a due time from counting as reached.
qint64 toMs(double days)
{
    return std::llround(days * MsPerDay);
}

// The next whole second at or after `now`, to the millisecond.
double nextWholeSecond(double now)
{
    const qint64 ms = toMs(now);
    // Rounds up to a multiple of 1000 ms: 12345 ms gives 13000, while 12000 stays 12000.
    const qint64 second = (ms + MsPerSecond - 1) / MsPerSecond * MsPerSecond;
    return second / MsPerDay;
}

} // namespace

RealInterval RealInterval::Of(int value, int unit)
{
    // A list entry of 5 with unit Minutes gives 300 seconds; any other unit takes the value as
    // seconds.
    return {unit == StatusWord::Minutes ? value * SecondsPerMinute : value};
}

int RealInterval::unit() const
{
    // Minutes only for a nonzero whole number of them: 120 s is 2 minutes, 90 s and 0 s stay
    // seconds.
    return seconds >= SecondsPerMinute && seconds % SecondsPerMinute == 0 ? StatusWord::Minutes : StatusWord::Seconds;
}

int RealInterval::value() const
{
    return unit() == StatusWord::Minutes ? seconds / SecondsPerMinute : seconds;
}

double RealInterval::days() const
{
    return seconds * DateTimeValue::OneSecond;
}

QString RealInterval::text() const
{
    return QString::number(value()) + LangageSet::GetStatusText(unit());
}

double AutoScrollWindow::WidthFor(double intervalDays)
{
    // Ten intervals, but never narrower than 1/144 day (ten minutes): a 10 s interval gives 100 s,
    // raised to 600 s; a 5-minute interval gives 50 minutes.
    return std::max(10.0 * intervalDays, 1.0 / 144.0);
}

void AutoScrollWindow::Reset(double width)
{
    *this = AutoScrollWindow();
    m_width = width;
}

void AutoScrollWindow::Move(double stamp, const std::vector<double>& values)
{
    // The window moves for the first sample, for a sample at or past its right end, or when the
    // channel count changed; otherwise only the extremes widen.
    const bool moved = m_end == 0.0 || stamp >= m_end || m_min.size() != values.size();
    if (!moved) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            m_min[k] = std::min(m_min[k], values[k]);
            m_max[k] = std::max(m_max[k], values[k]);
        }
        return;
    }
    // With a width of 600 s and a sample at t, the window runs from t − 60 s to t + 540 s.
    m_start = stamp - m_width / 10.0;
    m_end = m_start + m_width;
    m_min = values;
    m_max = values;
}

void AutoScrollWindow::SetExtremes(std::vector<double> lowest, std::vector<double> highest)
{
    m_min = std::move(lowest);
    m_max = std::move(highest);
}

double AutoScrollWindow::bottom(std::size_t channel) const
{
    // A channel without extremes shows the range −2.5 to +2.5.
    return channel < m_min.size() ? m_min[channel] - ValueMargin : -ValueMargin;
}

double AutoScrollWindow::top(std::size_t channel) const
{
    return channel < m_max.size() ? m_max[channel] + ValueMargin : ValueMargin;
}

RealTimeController::RealTimeController()
    : m_request([this](quint16 mode) {
        if (m_core)
            m_core->CommandModeStart(mode);
    })
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // The timer is the connection's context, so the connection lives exactly as long as the
    // controller's timer.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Check(); });
}

void RealTimeController::SetRequest(std::function<void(quint16)> request)
{
    m_request = std::move(request);
}

void RealTimeController::SetEnd(std::function<void()> end)
{
    m_end = std::move(end);
}

void RealTimeController::SetJournalFailed(std::function<void(const QString&)> failed)
{
    m_journalFailed = std::move(failed);
}

void RealTimeController::Start(int intervalSeconds, qint32 capacity)
{
    m_journalFailureTold = false;
    m_interval = RealInterval{intervalSeconds};
    m_capacity = capacity;
    m_state = State::Waiting;
    m_pendingMark = 0;
    m_inFlight = false;
    m_endRequested = false;
    m_full = false;
    // Check arms the timer, or asks for the first reading at once if the whole second has already
    // come.
    startGrid();
    Check();
}

void RealTimeController::startGrid()
{
    m_gridStart = nextWholeSecond(Clock::Now());
    m_nextDue = m_gridStart;
}

void RealTimeController::armTimer()
{
    const qint64 remaining = toMs(m_nextDue - Clock::Now());
    // Waits at least 1 ms and at most 100 ms: 350 ms remaining arms 100 ms and Check re-arms; an
    // overdue time arms 1 ms.
    m_timer.start(static_cast<int>(std::clamp<qint64>(remaining, 1, RealTimerMs)));
}

void RealTimeController::Check()
{
    // While an end waits, no new reading is asked for; the timer keeps polling until the reading
    // is stored or the engine is idle.
    if (m_endRequested) {
        // The reading waited for was neither stored nor reported as failed.
        if (!readingUnderWay()) {
            m_timer.stop();
            if (m_end)
                m_end();
        }
        return;
    }
    // Paused, stopped, full, or a reading still in flight: nothing is asked, and the storing
    // callbacks arm the timer again.
    if ((m_state != State::Waiting && m_state != State::Measuring) || m_full || m_inFlight) {
        m_timer.stop();
        return;
    }
    const double now = Clock::Now();
    // The computer's clock was set back: the grid starts again rather than waiting.
    if (m_nextDue - now > m_interval.days() + DateTimeValue::OneSecond)
        startGrid();
    // In whole milliseconds a due time within rounding of now counts as reached.
    if (toMs(now) < toMs(m_nextDue)) {
        armTimer();
        return;
    }
    m_timer.stop();
    // Set before the request: the storing callbacks clear it, so a sample stored during the call
    // does not leave the flag set.
    m_inFlight = true;
    m_request(m_state == State::Waiting ? ModeRealFirst : ModeRealNext);
}

void RealTimeController::scheduleAfterReading()
{
    // At least 1 ms, so a zero interval cannot divide by zero.
    const qint64 intervalMs = std::max<qint64>(1, toMs(m_interval.days()));
    const qint64 elapsed = toMs(Clock::Now() - m_gridStart);
    // The first slot after now: one that passed during the reading is skipped.
    const qint64 slot = elapsed < 0 ? 0 : elapsed / intervalMs + 1;
    m_nextDue = m_gridStart + static_cast<double>(slot * intervalMs) / MsPerDay;
    armTimer();
}

RealTimeController::Next RealTimeController::FirstStored(const std::vector<std::vector<double>>& channels,
                                                         double stamp, const HardStatus& hardStat)
{
    m_inFlight = false;
    if (m_state == State::Waiting)
        m_state = State::Measuring;
    // The journal begins with the status record; SampleStored then gets no channels so the sample
    // is not written twice, and count 1 still checks capacity and schedules the next reading.
    journalSample(channels, stamp, 1, &hardStat);
    return SampleStored({}, stamp, 0, 1);
}

RealTimeController::Next RealTimeController::FirstSample(const std::vector<std::vector<double>>& channels,
                                                         double stamp, HardStatus& hardStat, qint32 sampleCount)
{
    // The panel and the saved file show the recording's interval, not the logger's memory.
    hardStat[StatusSlot::IntervalValue] = StatusValue::number(m_interval.value());
    hardStat[StatusSlot::IntervalUnit] = StatusValue::number(m_interval.unit());
    hardStat[StatusSlot::RecordCount] = StatusValue::number(sampleCount);
    return FirstStored(channels, stamp, hardStat);
}

RealTimeController::Next RealTimeController::SampleStored(const std::vector<std::vector<double>>& channels,
                                                          double stamp, int mark, qint32 sampleCount)
{
    m_inFlight = false;
    if (!channels.empty())
        journalSample(channels, stamp, mark, nullptr);
    // Capacity is checked before the end, so a full recording reports CapacityReached even when an
    // end was waiting.
    if (sampleCount >= m_capacity) {
        // Stopped before the window's message, so no reading comes during it.
        m_full = true;
        m_timer.stop();
        return Next::CapacityReached;
    }
    if (m_endRequested) {
        // The timer stops so the polling in Check does not run the end handler as well.
        m_timer.stop();
        return Next::End;
    }
    // A paused recording is not re-armed; Resume starts a new grid.
    if (m_state == State::Measuring)
        scheduleAfterReading();
    return Next::Continue;
}

void RealTimeController::journalSample(const std::vector<std::vector<double>>& channels, double stamp,
                                       int mark, const HardStatus* hardStat)
{
    // With the journal disabled nothing is written and no failure is told.
    if (!m_journalEnabled)
        return;
    bool written = true;
    if (!m_journal.isOpen()) {
        // The journal can only begin from a call that carries the status record; a later sample
        // with no open journal is not written.
        if (!hardStat)
            return;
        written = m_journal.Begin(m_interval.text(), channels, stamp, mark, *hardStat);
    } else {
        written = m_journal.Append(channels, stamp, mark);
    }
    // Told once per recording; Start clears the flag.
    if (!written && !m_journalFailureTold) {
        m_journalFailureTold = true;
        if (m_journalFailed)
            m_journalFailed(m_journal.error());
    }
}

int RealTimeController::TakePendingMark()
{
    // Only the first sample after a resume carries MarkPauseEnd; every later one gets 0.
    return std::exchange(m_pendingMark, 0);
}

void RealTimeController::Pause()
{
    if (m_state != State::Measuring)
        return;
    m_timer.stop();
    m_state = State::Paused;
}

void RealTimeController::Resume()
{
    if (m_state != State::Paused)
        return;
    m_state = State::Measuring;
    // The next sample starts a new segment, and the new grid at the next whole second keeps its
    // stamps on whole seconds.
    m_pendingMark = MarkPauseEnd;
    startGrid();
    Check();
}

bool RealTimeController::engineBusy() const
{
    const CommandEngine* engine = m_core ? m_core->GetCommandEngine() : nullptr;
    // No core or no engine counts as busy, so an in-flight reading then stays under way.
    return !engine || engine->IsRunning() || engine->OutComCount() > 0;
}

bool RealTimeController::readingUnderWay() const
{
    // An engine gone idle without a stored sample means the reading failed, so the flag alone does
    // not count.
    return m_inFlight && engineBusy();
}

bool RealTimeController::RequestEnd()
{
    // With no recording or no reading under way the end is immediate; otherwise Check polls every
    // 100 ms and runs the end handler.
    if (m_state == State::None || !readingUnderWay())
        return true;
    m_endRequested = true;
    m_timer.start(RealTimerMs);
    return false;
}

void RealTimeController::Stop()
{
    m_timer.stop();
    m_state = State::None;
    m_inFlight = false;
    // The journal stays held for TakeJournal.
    m_endRequested = false;
}

RealFrameControls RealTimeController::FrameControlsFor(State state)
{
    RealFrameControls controls;
    // Waiting shows the frame hidden but pause, end and auto-scroll enabled and checked, with save
    // and print disabled; Paused shows the restart text, enables save and print, disables
    // auto-scroll and leaves its check as it is.
    switch (state) {
    case State::None:
        controls.autoScrollChecked = false;
        break;
    case State::Waiting:
    case State::Measuring:
        controls = {state == State::Measuring, Msg::TemporaryStop, true, Msg::End, true, false, true, true};
        break;
    case State::Paused:
        controls = {true, Msg::RecordingRestart, true, Msg::End, true, true, false, std::nullopt};
        break;
    }
    return controls;
}
