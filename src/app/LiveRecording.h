#pragma once

#include "RealTimeController.h"
#include "RealTimeJournal.h"
#include "Recording.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ApplicationCore;

// The real-time recording of one logger, owned by its core: it times the readings (its
// controller), journals every sample until the data are saved, and grows the recording as
// taken. The per-sample sequence runs here once; the windows that watch it show what its
// signals tell them and never write the recording.
class LiveRecording : public QObject {
    Q_OBJECT

public:
    // Why a recording ended.
    enum class End { CapacityReached, UserEnd, Failure };
    Q_ENUM(End)

    explicit LiveRecording(ApplicationCore& core);
    ~LiveRecording() override;

    // RealStart, once the window made for the recording is registered with the core (the
    // device panel shows the recording then): readings are asked for through the core from
    // the next whole second; the recording ends by itself at `capacity` samples.
    void Start(int intervalSeconds, qint32 capacity = Recording::RealtimeCapacity);
    // The protocol's first reading of a recording (one sample) and every later reading
    // (channels 0..1, element 0 the kind). Dropped unless a recording runs: a reading that
    // arrives after the end would change data already saved.
    void AllDataSet(const std::shared_ptr<const Recording>& first);
    void OneDataSet(const std::vector<std::vector<double>>& channels, double stamp);

    void Pause();
    void Resume();
    // The user's end: now when no reading is under way, else after it was stored or failed.
    void RequestEnd();
    // Ends now; nothing when no recording runs.
    void EndNow(End why);

    bool Recording() const { return m_running; }
    // The recording as taken (nullptr before its first sample), growing while it runs.
    std::shared_ptr<const ::Recording> Taken() const { return m_taken; }
    // The same in the unit of `tempMode`: itself when no channel changes, else a copy
    // converted from the samples as taken that grows with it.
    std::shared_ptr<const ::Recording> InTempMode(int tempMode);
    const RealTimeController& Control() const { return m_control; }
    // How readings are asked for and whether the journal is written, for tests and benches.
    RealTimeController& Control() { return m_control; }
    // The journal of the last recording, for whoever holds its data until they are saved.
    RealTimeJournal TakeJournal() { return m_control.TakeJournal(); }

    // Told when a recording ends because its capacity is reached.
    static QString CapacityReachedText();

signals:
    // Sample `count` was stored and journalled.
    void sampleAdded(std::int32_t count);
    void paused();
    void resumed();
    // Once per recording, after the core let go of the logger's port.
    void ended(LiveRecording::End why);
    // Once per recording: its journal cannot be written, it goes on without crash protection.
    void journalFailed(const QString& why);

private:
    void afterSample(RealTimeController::Next next);

    ApplicationCore& m_core;
    RealTimeController m_control;
    bool m_running = false;
    qint32 m_capacity = Recording::RealtimeCapacity;
    std::shared_ptr<::Recording> m_taken;
    // Converted copies by unit (Celsius, Fahrenheit), made when a window first shows one.
    std::array<std::shared_ptr<::Recording>, 2> m_units;
};
