#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "BenchSupport.h"
#include "CommandControl.h"
#include "FrontEnd.h"
#include "KelvarinSession.h"
#include "LinuxAdapterBackend.h"
#include "SimLogger.h"
#include "SimulatedAdapterBackend.h"
#include "CommandZEQ02001.h"
#include "LoggerCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

// A full status read (mode 2) against a simulated logger that sends its replies at the real
// 115200 baud, through the real engine over a pseudo-terminal. The bound the read has to
// meet: every command waits 50 ms and writes its bytes 1 ms apart, the replies take their
// bytes / 11520 s on the line, plus 10 %.
namespace {

void BM_StatusRead(benchmark::State& state)
{
    const auto model = static_cast<SimModel>(state.range(0));
    const int pollMs = static_cast<int>(state.range(1));

    QuietFrontEnd frontEnd;
    SimLogger logger(model);
    if (!logger.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    auto backend = std::make_unique<SimulatedAdapterBackend>();
    SimulatedAdapterBackend& adapters = *backend;
    KelvarinSession session(frontEnd, std::move(backend));
    session.setPollInterval(pollMs);
    session.start();
    adapters.addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("bench"), 1, &logger);

    CommandControl& engine = session.engine();
    auto idle = [&] { return !engine.IsRunning() && frontEnd.panelEnabled; };
    if (!WaitUntil([&] { return !session.app().GetHardStatus()[StatusSlot::Model].isEmpty() && idle(); })) {
        state.SkipWithError("the logger did not connect");
        return;
    }
    logger.faults().paced = true;

    qint64 commandBytes = 0;
    qint64 replyBytes = 0;
    int commands = 0;
    engine.setRunEndedHandler([&](const QStringList& replies) {
        commands = static_cast<int>(replies.size());
        replyBytes = 0;
        for (const QString& reply : replies)
            replyBytes += reply.size();
        session.app().CommandModeEnd(replies);
    });

    for (auto _ : state) {
        const int redraws = frontEnd.redraws;
        session.app().CommandModeStart(CommandZEQ02001::ModeStatusRead);
        if (!WaitUntil([&] { return frontEnd.redraws > redraws && idle(); }) || frontEnd.messages) {
            state.SkipWithError("the status read failed");
            break;
        }
    }
    for (const QString& code : session.core().protocol().StatusListCodes())
        commandBytes += code.size() + 2;

    const double boundMs =
        (commands * 50.0 + commandBytes * 1.0 + replyBytes / 11520.0 * 1000.0) * 1.1;
    state.counters["commands"] = commands;
    state.counters["reply_bytes"] = static_cast<double>(replyBytes);
    state.counters["bound_ms"] = boundMs;
    session.stop();
}

BENCHMARK(BM_StatusRead)
    ->ArgNames({"model", "poll_ms"})
    ->Args({static_cast<int>(SimModel::KV710_TH), 20})
    ->Args({static_cast<int>(SimModel::KV810_TK), 20})
    ->Args({static_cast<int>(SimModel::KV710_TH), 10})
    ->Args({static_cast<int>(SimModel::KV710_TH), 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The program waiting for a logger: the adapter check runs every 100 ms against the USB
// adapters of this machine. cpu_percent is the share of one core it takes.
void BM_IdleAdapterCheck(benchmark::State& state)
{
    QuietFrontEnd frontEnd;
    KelvarinSession session(frontEnd, std::make_unique<LinuxAdapterBackend>());
    session.start();
    double cpuPercent = 0.0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(state.range(0)) * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpuPercent = (ProcessCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9) * 100.0;
    }
    state.counters["cpu_percent"] = cpuPercent;
    session.stop();
}

BENCHMARK(BM_IdleAdapterCheck)
    ->ArgNames({"seconds"})
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
