#include "ApplicationCore.h"
#include "BenchSupport.h"
#include "CommandControl.h"
#include "DataSet.h"
#include "FrontEnd.h"
#include "KelvarinSession.h"
#include "PacedLink.h"
#include "LiveRecording.h"
#include "RealTimeJournal.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

// A real-time recording of a thermocouple logger every 2 seconds, as the data window runs
// it: the core's live recording times the readings, the protocol reads "31"/"32" through the
// engine from the simulator at the real line speed, every sample is stored and journalled.
// cpu_percent is the share of one core over the run (the simulator, in this process, counts
// too); samples and the gaps between the saved (whole-second) stamps show the timing.
namespace {

// The engine's polling period of the design.
constexpr int PollMs = 20;

// The data window's part of a real-time recording, without its widgets: it watches the
// core's live recording.
class RecordingWindow : public DataWindow {
public:
    void AllDataSet(std::shared_ptr<const Recording> recording) override { data.AllDataSet(std::move(recording)); }
    void RealStart(int intervalSeconds) override
    {
        LiveRecording& live = Core()->Live();
        QObject::connect(&live, &LiveRecording::sampleAdded, &watching, [this, &live](std::int32_t count) {
            if (data.Taken() != live.Taken() || count <= 1)
                data.AllDataSet(live.Taken());
            else
                data.Grown();
        });
        QObject::connect(&live, &LiveRecording::ended, &watching, [this, &live] {
            QObject::disconnect(&live, nullptr, &watching, nullptr);
            journal = live.TakeJournal();
        });
        Core()->SetRealDataForm(this);
        live.Start(intervalSeconds, DataSet::RealtimeCapacity);
    }
    void RealEnd() override { Core()->Live().EndNow(LiveRecording::End::UserEnd); }
    QString Caption() const override { return QStringLiteral("Realtime data"); }
    double DataSettingProgressRatio() const override { return 100.0; }

    DataSet data;
    RealTimeJournal journal;
    QObject watching;
};

void BM_RealTimeRecording(benchmark::State& state)
{
    const int seconds = static_cast<int>(state.range(0));
    PacedLink link(SimModel::KV810_TK, PollMs);
    if (!link.started || !link.connected) {
        state.SkipWithError("the logger did not connect");
        return;
    }
    QuietFrontEnd& frontEnd = link.frontEnd;
    CommandControl& engine = link.session->engine();

    double cpuPercent = 0.0;
    std::vector<double> stamps;
    for (auto _ : state) {
        RecordingWindow window;
        frontEnd.createWindow = [&window]() -> DataWindow* { return &window; };
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        link.session->app().RealDataFormStart(2);
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpuPercent = (ProcessCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9) * 100.0;
        LiveRecording& live = link.session->app().Live();
        live.RequestEnd();
        WaitUntil([&] { return !live.Recording() && !engine.IsRunning(); }, 5000);
        stamps.assign(window.data.set_date.begin() + 1, window.data.set_date.end());
        window.journal.Remove();
        frontEnd.createWindow = nullptr;
    }

    // Gaps between the stamps as saved, to the whole second.
    double minGap = stamps.size() > 1 ? 1e9 : 0.0;
    double maxGap = 0.0;
    int offGrid = 0;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const double gap = static_cast<double>(std::llround(stamps[i] * 86400.0) - std::llround(stamps[i - 1] * 86400.0));
        minGap = std::min(minGap, gap);
        maxGap = std::max(maxGap, gap);
        offGrid += gap != 2.0 ? 1 : 0;
    }
    state.counters["cpu_percent"] = cpuPercent;
    state.counters["samples"] = static_cast<double>(stamps.size());
    state.counters["gap_min_s"] = minGap;
    state.counters["gap_max_s"] = maxGap;
    state.counters["gaps_not_2s"] = offGrid;
    state.counters["messages"] = frontEnd.messages;
}

BENCHMARK(BM_RealTimeRecording)
    ->ArgNames({"seconds"})
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
