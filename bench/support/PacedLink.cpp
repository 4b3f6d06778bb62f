/*
 * Builds one connected session against a simulated logger and counts each run's commands and reply
 * bytes, from which LinkLimitMs derives the time the line itself needs.
 */
#include "PacedLink.h"

#include "ApplicationCore.h"
#include "CommandControl.h"
#include "SimulatedAdapterBackend.h"

PacedLink::PacedLink(SimModel model, int pollMs)
    : logger(model)
{
    started = logger.start();
    // Without a pseudo-terminal no session is made, and connected stays false.
    if (!started)
        return;
    auto backend = std::make_unique<SimulatedAdapterBackend>();
    SimulatedAdapterBackend& adapters = *backend;
    session = std::make_unique<KelvarinSession>(frontEnd, std::move(backend));
    session->setPollInterval(pollMs);
    session->start();
    adapters.addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("bench"), 1, &logger);
    connected = WaitUntil([this] { return !session->app().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); });
    // Pacing starts only after connecting, so the handshake runs at full speed.
    logger.faults().paced = true;
    session->engine().setRunEndedHandler([this](const QStringList& replies) {
        commands += static_cast<int>(replies.size());
        for (const QString& reply : replies)
            replyBytes += reply.size();
        // The counts add up across runs until Reset, and the replies still reach the application.
        session->app().CommandModeEnd(replies);
    });
}

PacedLink::~PacedLink()
{
    if (session)
        session->stop();
}

bool PacedLink::Idle() const
{
    return !session->engine().IsRunning() && frontEnd.panelEnabled;
}

void PacedLink::Reset()
{
    commands = 0;
    replyBytes = 0;
    logger.clearReceivedFrames();
}

double PacedLink::LinkLimitMs() const
{
    qint64 written = 0;
    for (const QString& frame : logger.receivedFrames())
        written += frame.size() + 1;
    // Each frame counts one byte more than its text, so 3 commands, 30 written bytes and 11520
    // reply bytes give 150 + 30 + 1000 = 1180 ms.
    return commands * 50.0 + written * 1.0 + replyBytes / 11520.0 * 1000.0;
}
