#pragma once

#include "TestPrinters.h"
#include "AdapterDetection.h"
#include "EventWait.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "CommandControl.h"
#include "AdapterHost.h"
#include "KelvarinSession.h"
#include "LoggerCore.h"
#include "PortTable.h"
#include "RecordingFrontEnd.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "SimulatedAdapterBackend.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The core, the serial engine and the protocol in one session against simulated loggers on
// pseudo-terminals, with a short polling period so that time-outs come quickly.
class SessionFixture : public ::testing::Test {
protected:
    static constexpr int PollIntervalMs = 2;
    // Only a guard against a hung test; nothing here is timed.
    static constexpr int GiveUpMs = 60000;

    // The simulated adapters unless a test suite finds its loggers another way.
    virtual std::unique_ptr<AdapterBackend> MakeBackend()
    {
        auto backend = std::make_unique<SimulatedAdapterBackend>();
        adapters = backend.get();
        return backend;
    }

    void SetUp() override
    {
        session = std::make_unique<KelvarinSession>(frontEnd, MakeBackend());
        session->setPollInterval(PollIntervalMs);
        session->start();
    }

    void TearDown() override
    {
        session.reset();
        loggers.clear();
    }

    SimLogger& AddLogger(SimModel model)
    {
        loggers.push_back(std::make_unique<SimLogger>(model));
        SimLogger& logger = *loggers.back();
        EXPECT_TRUE(logger.start());
        logger.setRequireResetPulse(true);
        return logger;
    }

    // A port number that exists in the table but cannot be opened.
    void AddDeadPort(int port)
    {
        session->host().ports().Register(port, QStringLiteral("/nonexistent/kelvarin-port-%1").arg(port));
    }

    static bool WaitUntil(const std::function<bool()>& done, int limitMs = GiveUpMs)
    {
        return ServeEventsUntil(done, limitMs);
    }

    bool Idle() const { return !session->engine().IsRunning() && frontEnd.panelEnabled; }
    bool StatusShown() const { return !app().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }
    ApplicationCore& app() const { return session->app(); }
    AdapterDetection& detection() const { return session->core().detection(); }

    // Plugs in a logger and waits until its status has been read.
    bool Connect(SimLogger& logger, int port = 1)
    {
        adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin logger"), port, &logger);
        return WaitUntil([this] { return StatusShown(); });
    }

    static int Count(const QStringList& frames, const QString& frame)
    {
        return static_cast<int>(frames.count(frame));
    }

    RecordingFrontEnd frontEnd;
    SimulatedAdapterBackend* adapters = nullptr;
    std::unique_ptr<KelvarinSession> session;
    std::vector<std::unique_ptr<SimLogger>> loggers;
};
