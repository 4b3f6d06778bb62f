#pragma once

#include "CommandControl.h"
#include "KelvarinSession.h"
#include "LoggerCore.h"
#include "SimLogger.h"
#include "SimulatedAdapterBackend.h"

#include <memory>

// The program's start with a simulated logger to attach, as --demo starts it. `Windows` is
// the fixture of the windows; StartWindows starts them before the session.
template <class Windows>
class SimulatedLoggerFixture : public Windows {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        StartWindows();
        auto backend = std::make_unique<SimulatedAdapterBackend>();
        adapters = backend.get();
        session = std::make_unique<KelvarinSession>(*this->frontEnd, std::move(backend));
        session->setPollInterval(2);
        session->setHardCheckInterval(20);
        this->UseCore(session->app());
        this->frontEnd->SetDetection(&session->core().detection());
        session->start();
    }

    void TearDown() override
    {
        this->UseOwnCore();
        session.reset();
        logger.reset();
        Windows::TearDown();
    }

    virtual void StartWindows() = 0;

    bool Idle() const { return !session->engine().IsRunning() && session->engine().OutComCount() == 0; }

    std::unique_ptr<SimLogger> logger = std::make_unique<SimLogger>(SimModel::KV710_TH);
    SimulatedAdapterBackend* adapters = nullptr;
    std::unique_ptr<KelvarinSession> session;
};
