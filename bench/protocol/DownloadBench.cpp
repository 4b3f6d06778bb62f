#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "BenchSupport.h"
#include "PacedLink.h"
#include "CommandControl.h"
#include "CommandZEQ02001.h"
#include "DataSet.h"
#include "FrontEnd.h"
#include "KelvarinSession.h"
#include "LiveRecording.h"
#include "SimLogger.h"
#include "SimulatedAdapterBackend.h"
#include "ThermistorTdkNtcg.h"
#include "ThermoCoupleKJis.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// The download and the real-time reading: the processing alone (parsing the "21" replies,
// the loop sort and the conversion of a full memory; one reading into a data set), and the
// whole exchange through the real engine against a simulated logger paced at 115200 baud.
namespace {

constexpr int FullMemory = 15000;

// A protocol of its own, for the processing without a link.
struct Standalone {
    QuietFrontEnd frontEnd;
    ApplicationCore core{frontEnd};
    CommandZEQ02001 protocol{core};
};
constexpr int WritePosition = 100;

// A full, wrapped memory: position p holds counts made from p, counts that the sensors of
// both families can give, so no block is read again.
QStringList FullMemoryReplies()
{
    QStringList replies;
    for (const QString& parameter : CommandZEQ02001::DataReadParameters(FullMemory)) {
        const int first = parameter.left(4).toInt(nullptr, 16);
        const int last = parameter.mid(4).toInt(nullptr, 16);
        QString field;
        field.reserve((last - first + 1) * 9);
        for (int p = first; p <= last; ++p) {
            if (p > first)
                field += QLatin1Char(',');
            field += CommandZEQ02001::HexWord(9000 + p % 3000) + CommandZEQ02001::HexWord(1400 + p % 1000);
        }
        replies << QStringLiteral("21 ") + field + QLatin1Char('\r');
    }
    return replies;
}

void PrepareStatus(CommandZEQ02001& protocol, const char* model)
{
    protocol.HardStatus_INIT();
    HardStatus& s = protocol.WorkingHardStatus();
    s[StatusSlot::Model] = StatusValue::text(QString::fromLatin1(model));
    s[StatusSlot::RecordCount] = StatusValue::number(FullMemory);
    s[StatusSlot::WritePosition] = StatusValue::number(WritePosition);
    s[StatusSlot::LoopWrapCount] = StatusValue::number(1);
    protocol.Command_Clear(CommandZEQ02001::ModeDownload);
    protocol.Command_DataRead();
}

// Reply_DataRead (parse and loop sort) and the model's conversion of 15000 records.
void BM_DownloadParseSortConvert(benchmark::State& state)
{
    const bool humidity = state.range(0) == 0;
    const QStringList replies = FullMemoryReplies();
    Standalone standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    PrepareStatus(protocol, humidity ? CommandZEQ02001::ModelKV710TH : CommandZEQ02001::ModelKV810TK);
    for (auto _ : state) {
        state.PauseTiming();
        protocol.DataArray_Redim(FullMemory);
        state.ResumeTiming();
        if (!protocol.Reply_DataRead(replies) || protocol.DoubtfulBlockCount() != 0) {
            state.SkipWithError("the blocks were refused or are to be read again");
            break;
        }
        if (humidity)
            protocol.DataConvert_TH();
        else
            protocol.DataConvert_TK();
        benchmark::DoNotOptimize(protocol.Records().temperatureC.data());
    }
    protocol.DataArray_Redim(0);
    state.SetItemsProcessed(state.iterations() * FullMemory);
}
BENCHMARK(BM_DownloadParseSortConvert)
    ->ArgName("thermocouple")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The data window as the command-line tool keeps it: a data set, watching the core's live
// recording, whose readings the bench asks for itself and does not journal.
class DataSetWindow : public DataWindow {
public:
    void AllDataSet(std::shared_ptr<const Recording> recording) override { data.AllDataSet(std::move(recording)); }
    void RealStart(int intervalSeconds) override
    {
        if (!Core())
            return;
        LiveRecording& live = Core()->Live();
        QObject::disconnect(&live, nullptr, &watching, nullptr);
        QObject::connect(&live, &LiveRecording::sampleAdded, &watching, [this, &live](std::int32_t count) {
            if (data.Taken() != live.Taken() || count <= 1)
                data.AllDataSet(live.Taken());
            else
                data.Grown();
        });
        live.Control().SetRequest([](quint16) {});
        live.Control().SetJournalEnabled(false);
        Core()->SetRealDataForm(this);
        live.Start(intervalSeconds);
    }
    void RealEnd() override
    {
        if (Core())
            Core()->Live().EndNow(LiveRecording::End::UserEnd);
    }
    QString Caption() const override { return QStringLiteral("bench"); }
    double DataSettingProgressRatio() const override { return 100.0; }
    // A recording begun with its first sample.
    void Begin(const HardStatus& status)
    {
        RealStart(2);
        Core()->Live().AllDataSet(Recording::FromArrays({{11, 20.0}, {13, 50.0}, {14, 9.0}}, {0.0, 45000.0}, {0, 1},
                                                        DataFormRealtime, status));
    }

    DataSet data;
    QObject watching;
};

// What the protocol does with one reading: the two counts, the conversion, the sample
// appended to the real-time data set.
void BM_RealReadingProcessing(benchmark::State& state)
{
    const bool humidity = state.range(0) == 0;
    Standalone standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    protocol.HardStatus_INIT();
    protocol.WorkingHardStatus()[StatusSlot::Model] = StatusValue::text(QString::fromLatin1(humidity ? CommandZEQ02001::ModelKV710TH : CommandZEQ02001::ModelKV810TK));
    DataSetWindow window;
    standalone.core.Adopt(&window);
    window.Begin(protocol.WorkingHardStatus());
    protocol.Command_Clear(CommandZEQ02001::ModeRealNext);
    protocol.Command_RealData();
    const QStringList replies = {QStringLiteral("31 1964\r"), QStringLiteral("32 05DC\r")};
    for (auto _ : state) {
        protocol.Result_RealNext(replies);
        if (window.data.IsFull()) {
            state.PauseTiming();
            window.Begin(protocol.WorkingHardStatus());
            state.ResumeTiming();
        }
    }
    window.RealEnd();
}
BENCHMARK(BM_RealReadingProcessing)->ArgName("thermocouple")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Stop, status, 15 blocks of a full wrapped memory, the data set, the downloaded mark.
void BM_FullDownloadPaced(benchmark::State& state)
{
    PacedLink link(SimModel::KV710_TH, static_cast<int>(state.range(0)));
    std::vector<std::unique_ptr<DataSetWindow>> windows;
    link.frontEnd.createWindow = [&windows] {
        windows.push_back(std::make_unique<DataSetWindow>());
        return windows.back().get();
    };
    if (!link.started || !link.connected) {
        state.SkipWithError("the logger did not connect");
        return;
    }
    double limitMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        link.logger.fillMemory(WritePosition, true, 1);
        link.Reset();
        windows.clear();
        state.ResumeTiming();
        link.session->app().CommandModeStart(CommandZEQ02001::ModeStopDownload);
        if (!WaitUntil([&] { return link.Idle(); }) || link.frontEnd.messages
            || windows.empty() || windows.back()->data.sample_count != FullMemory
            || !link.logger.state().downloaded) {
            state.SkipWithError("the download failed");
            break;
        }
        limitMs = link.LinkLimitMs();
    }
    state.counters["commands"] = link.commands;
    state.counters["reply_bytes"] = static_cast<double>(link.replyBytes);
    state.counters["link_limit_ms"] = limitMs;
    state.counters["bound_ms"] = limitMs * 1.1;
}
BENCHMARK(BM_FullDownloadPaced)
    ->ArgName("poll_ms")
    ->Arg(20)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One later reading (mode 14) through the engine: the link time and the processing.
void BM_RealReadingPaced(benchmark::State& state)
{
    PacedLink link(SimModel::KV710_TH, static_cast<int>(state.range(0)));
    if (!link.started || !link.connected) {
        state.SkipWithError("the logger did not connect");
        return;
    }
    DataSetWindow window;
    link.session->app().Adopt(&window);
    window.Begin(link.session->app().GetHardStatus());
    double limitMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        link.Reset();
        const int before = window.data.sample_count;
        state.ResumeTiming();
        link.session->app().CommandModeStart(CommandZEQ02001::ModeRealNext);
        if (!WaitUntil([&] { return link.Idle(); }) || link.frontEnd.messages
            || window.data.sample_count != before + 1) {
            state.SkipWithError("the reading failed");
            break;
        }
        limitMs = link.LinkLimitMs();
    }
    window.RealEnd();
    state.counters["link_limit_ms"] = limitMs;
}
BENCHMARK(BM_RealReadingPaced)
    ->ArgName("poll_ms")
    ->Arg(20)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Thermistor_TDK_NTCG_Module::Thermistor_TableInit();
        ThermoCouple_K_JIS_Module::ThermoCouple_TableInit();
    });
}
