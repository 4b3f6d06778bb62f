#pragma once

#include "BenchSupport.h"
#include "KelvarinSession.h"
#include "SimLogger.h"

#include <QtGlobal>
#include <memory>

// A connected session against a simulated logger that answers at the real line speed,
// counting what crosses the line.
struct PacedLink {
    PacedLink(SimModel model, int pollMs);
    ~PacedLink();

    bool Idle() const;
    void Reset();
    // The design's waits and the line's speed: 50 ms before every command, 1 ms per
    // written byte, the reply bytes at 11520 bytes a second.
    double LinkLimitMs() const;

    QuietFrontEnd frontEnd;
    SimLogger logger;
    std::unique_ptr<KelvarinSession> session;
    bool started = false;
    bool connected = false;
    int commands = 0;
    qint64 replyBytes = 0;
};
