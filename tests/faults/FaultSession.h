#pragma once

#include "TestPrinters.h"
#include "AdapterDetection.h"
#include "EventWait.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "CommandControl.h"
#include "KelvarinSession.h"
#include "LoggerCore.h"
#include "RecordingFrontEnd.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "SimulatedAdapterBackend.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The whole program below the windows (core, serial engine, protocol) against one simulated
// logger on a pseudo-terminal. The polling period is short so that a silent logger times out
// quickly; the engine's own waits before each command are those of the design.
class FaultSession {
public:
    static constexpr int PollIntervalMs = 1;
    static constexpr int HardCheckIntervalMs = 10;
    // Only a guard against a hung case; nothing is timed.
    static constexpr int GiveUpMs = 60000;

    explicit FaultSession(SimModel model)
        : logger(std::make_unique<SimLogger>(model))
    {
        logger->setVirtualTime(true);
        auto backend = std::make_unique<SimulatedAdapterBackend>();
        adapters = backend.get();
        session = std::make_unique<KelvarinSession>(frontEnd, std::move(backend));
        session->setPollInterval(PollIntervalMs);
        session->setHardCheckInterval(HardCheckIntervalMs);
        session->start();
    }

    ~FaultSession()
    {
        session.reset();
        logger.reset();
    }

    static bool WaitUntil(const std::function<bool()>& done, int limitMs = GiveUpMs)
    {
        return ServeEventsUntil(done, limitMs);
    }

    ApplicationCore& app() const { return session->app(); }

    bool Idle() const { return !session->engine().IsRunning() && frontEnd.panelEnabled; }

    // Plugs the logger in and waits until its status is shown.
    bool Connect()
    {
        if (!logger->isRunning() && !logger->start())
            return false;
        logger->clearReceivedFrames();
        adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), 1,
                            logger.get());
        return WaitUntil([this] { return !app().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); });
    }

    void Unplug() { adapters->removeDevice(0); }

    // Forgets what the front end recorded so far (windows included).
    void ClearRecords()
    {
        frontEnd.messages.clear();
        frontEnd.windows.clear();
        frontEnd.progress.clear();
        frontEnd.progressCloses = 0;
        frontEnd.panelStates.clear();
        frontEnd.mainWindowStates.clear();
    }

    RecordingFrontEnd frontEnd;
    std::unique_ptr<SimLogger> logger;
    SimulatedAdapterBackend* adapters = nullptr;
    std::unique_ptr<KelvarinSession> session;
};
