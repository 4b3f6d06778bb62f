#pragma once

#include "LangageSet.h"
#include "RealTimeJournal.h"

#include <QString>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ApplicationCore;

// The interval of a real-time recording in whole seconds, as the start dialog chose it. The
// interval lists name it in minutes when it is a whole number of them, else in seconds.
struct RealInterval {
    int seconds = 0;

    // From an entry of the interval lists: value and unit (0 seconds, 1 minutes).
    static RealInterval Of(int value, int unit);
    // The value and unit (0 seconds, 1 minutes) of the interval lists and the status record.
    int value() const;
    int unit() const;
    // As a date-time span.
    double days() const;
    // As the interval lists show it: "10Second ", "5Minute".
    QString text() const;
};

// The automatic-scroll window of a real-time data window: 10 intervals wide, at least ten
// minutes; when a sample reaches its right end it moves so that the sample sits one tenth
// of the width from the left.
class AutoScrollWindow {
public:
    static constexpr double ValueMargin = 2.5;
    static double WidthFor(double intervalDays);

    void Reset(double width);
    // After every stored sample: its stamp and one value per channel.
    void Move(double stamp, const std::vector<double>& values);
    // After the values changed their unit: the extremes per channel, in the new unit, of the
    // samples the window holds.
    void SetExtremes(std::vector<double> lowest, std::vector<double> highest);

    double width() const { return m_width; }
    double start() const { return m_start; }
    double end() const { return m_end; }
    // The value range shown for a channel: its extremes since the window last moved ± 2.5.
    double bottom(std::size_t channel) const;
    double top(std::size_t channel) const;

private:
    double m_width = 0.0;
    double m_start = 0.0;
    double m_end = 0.0; // 0 until the first sample
    std::vector<double> m_min;
    std::vector<double> m_max;
};

// The real-time frame of a data window and the buttons that depend on the recording
// (FormSet_RealMeasuring, FormSet_RealPaused, and after RealEnd).
struct RealFrameControls {
    bool frameShown = false;
    int pauseText =
        Msg::TemporaryStop; // RealCommand(0): message 68 "Temporary stop" or 104 "Recording restart"
    bool pauseEnabled = false;
    int endText = Msg::End; // RealCommand(1): "End"
    bool endEnabled = false;
    bool saveAndPrintEnabled = true; // FileSaveCommand, PrintOutCommand
    bool autoScrollEnabled = false;  // RealAutoCheck
    std::optional<bool> autoScrollChecked; // unset: its check stays as it is
    bool operator==(const RealFrameControls&) const = default;
};

// When the readings of a real-time recording are taken; the live recording of a logger's
// core runs one for the data window and the command-line tool alike. Due times lie on a
// steady grid from the first request (first + k x interval); a slot that passed while a
// reading was still under way is skipped, not caught up. The first request of a recording and
// of every resume waits for the next whole second, so the stamps, saved to the second, keep
// the interval exactly. Every sample stored also goes to a journal until the data are saved.
class RealTimeController {
public:
    enum class State { None, Waiting, Measuring, Paused };
    // What follows the storing of a sample.
    enum class Next { Continue, CapacityReached, End };

    RealTimeController();
    RealTimeController(const RealTimeController&) = delete;
    RealTimeController& operator=(const RealTimeController&) = delete;

    // The logger's core whose engine takes the readings; asked for through its
    // CommandModeStart (mode 13 or 14) unless SetRequest says otherwise.
    void SetCore(ApplicationCore* core) { m_core = core; }
    // How a reading is asked for.
    void SetRequest(std::function<void(quint16 mode)> request);
    // The recording's end, run when an end waited for the reading under way.
    void SetEnd(std::function<void()> end);
    void SetJournalEnabled(bool enabled) { m_journalEnabled = enabled; }
    // Told once per recording when its journal cannot be written (with the reason); the
    // recording goes on without crash protection.
    void SetJournalFailed(std::function<void(const QString& why)> failed);

    // RealStart: waiting for the first reading, which is asked for at the next whole second.
    void Start(int intervalSeconds, qint32 capacity);
    // RealTimerCheck, on every tick of the timer.
    void Check();

    // After the first sample was stored (`hardStat`: the recording's status record).
    Next FirstStored(const std::vector<std::vector<double>>& channels, double stamp,
                     const HardStatus& hardStat);
    // The same for the first sample of a recording, whose data set's status record
    // (`hardStat`) first takes the recording's interval and count of samples.
    Next FirstSample(const std::vector<std::vector<double>>& channels, double stamp, HardStatus& hardStat,
                     qint32 sampleCount);
    // After a later sample was stored with `mark` (from TakePendingMark).
    Next SampleStored(const std::vector<std::vector<double>>& channels, double stamp, int mark,
                      qint32 sampleCount);
    // The segment mark of the next sample: 2 for the first after a resume, else 0.
    int TakePendingMark();

    void Pause();
    void Resume();

    // The user's end: at once when no reading is under way (true: the recording ends now),
    // otherwise after it has been stored or has failed (the end handler runs then).
    bool RequestEnd();
    // Ends at once (the user's end, a failure, an unplugged logger): timer stopped.
    void Stop();

    // The journal of the last recording, handed to whoever holds its data; the next
    // recording begins one of its own.
    RealTimeJournal TakeJournal() { return std::exchange(m_journal, RealTimeJournal()); }

    // The frame for the state: hidden until the first reading and after the end.
    RealFrameControls FrameControls() const { return FrameControlsFor(m_state); }
    static RealFrameControls FrameControlsFor(State state);

    State state() const { return m_state; }
    bool recording() const { return m_state != State::None; }
    bool readingUnderWay() const;
    bool timerActive() const { return m_timer.isActive(); }
    double nextDue() const { return m_nextDue; }
    const RealInterval& interval() const { return m_interval; }
    const RealTimeJournal& journal() const { return m_journal; }

private:
    void startGrid();
    void scheduleAfterReading();
    void armTimer();
    void journalSample(const std::vector<std::vector<double>>& channels, double stamp, int mark,
                       const HardStatus* hardStat);

    bool engineBusy() const;

    ApplicationCore* m_core = nullptr;
    std::function<void(quint16)> m_request;
    std::function<void()> m_end;
    QTimer m_timer;
    State m_state = State::None;
    RealInterval m_interval;
    qint32 m_capacity = 0;
    double m_gridStart = 0.0;
    double m_nextDue = 0.0;
    int m_pendingMark = 0;
    bool m_inFlight = false;
    bool m_endRequested = false;
    bool m_full = false;
    bool m_journalEnabled = true;
    bool m_journalFailureTold = false;
    std::function<void(const QString&)> m_journalFailed;
    RealTimeJournal m_journal;
};
