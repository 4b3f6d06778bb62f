#include "BenchData.h"

#include "DataSet.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "GraphNavigation.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <benchmark/benchmark.h>

namespace {

constexpr int Samples = 500000;
const QSize GraphSize(1000, 300);
const std::vector<bool> AllShown{true, true, true};

DataSet MakeSet(int samples)
{
    const BenchData::Series series = BenchData::MakeSeries(samples, 3);
    DataSet set;
    std::vector<int> marks(series.stamps.size(), MarkContinue);
    marks[1] = MarkRecordStart;
    set.AllDataSet(series.channels, series.stamps, marks, DataFormDownload, {});
    return set;
}

DataSet& BenchSet()
{
    static DataSet data = MakeSet(Samples);
    return data;
}

// Every repetition is one frame: all three graphs drawn once.
void AddFrameStatistics(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(100)
        ->ComputeStatistics("p95", [](const std::vector<double>& v) { return BenchData::Percentile(v, 0.95); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

void DrawAllFrames(benchmark::State& state, double viewSamples, DataSet& data = BenchSet())
{
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    if (viewSamples > 0) {
        const auto first = static_cast<std::size_t>(Samples / 2);
        dates.view_start = data.set_date[first];
        dates.view_end = data.set_date[first + static_cast<std::size_t>(viewSamples) - 1];
    }
    DataGraph::GraphDrawAll(data, dates, AllShown, GraphSize); // the font the next frames measure in
    for (auto _ : state) {
        DataGraph::GraphDrawAll(data, dates, AllShown, GraphSize);
        benchmark::DoNotOptimize(data.channels[2].view.graph_image.constBits());
    }
    state.counters["in_view"] = static_cast<double>(dates.view_last_index - dates.view_first_index + 1);
}

// 3 channels x 500,000 samples, full view, 1000 x 300 each: goal median <= 2 ms.
void BM_GraphDrawAllFullView(benchmark::State& state)
{
    DrawAllFrames(state, 0);
}
BENCHMARK(BM_GraphDrawAllFullView)->Apply(AddFrameStatistics);

// The full view of 3 channels of 50,000 to 1,000,000 samples at the same size: a redraw costs
// the pixels, not the samples. Goal: 1,000,000 within 1.3 x the time of 50,000.
void BM_GraphDrawAllFullViewSamples(benchmark::State& state)
{
    static std::map<int, DataSet> sets;
    const auto samples = static_cast<int>(state.range(0));
    if (!sets.contains(samples))
        sets.emplace(samples, MakeSet(samples));
    DrawAllFrames(state, 0, sets.at(samples));
}
BENCHMARK(BM_GraphDrawAllFullViewSamples)->Apply(AddFrameStatistics)->Arg(50000)->Arg(200000)->Arg(1000000);

// The same zoomed to 5,000 samples in view: goal <= 4 ms.
void BM_GraphDrawAllZoomed5000(benchmark::State& state)
{
    DrawAllFrames(state, 5000);
}
BENCHMARK(BM_GraphDrawAllZoomed5000)->Apply(AddFrameStatistics);

// One mouse move over a graph: the nearest sample, then every picture restored from its
// snapshot with the read-out drawn over it. Goal <= 1 ms.
void BM_ReadOutMove(benchmark::State& state)
{
    DataSet& data = BenchSet();
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDrawAll(data, dates, AllShown, GraphSize);
    std::vector<QImage> shown(3, QImage(GraphSize, QImage::Format_RGB32));
    const double span = dates.view_end - dates.view_start;
    int move = 0;
    for (auto _ : state) {
        // Pointer positions sweep the view, as a mouse crossing the graph would.
        const double t = dates.view_start + span * ((move++ * 7919) % 1000) / 1000.0;
        const std::int32_t sample = GraphNavigation::ReadOutIndex(data, dates, t);
        for (int i = 0; i < 3; ++i) {
            const ChannelView& view = data.channels[static_cast<std::size_t>(i)].view;
            QPainter painter(&shown[static_cast<std::size_t>(i)]);
            painter.drawImage(0, 0, view.graph_image);
            GraphNavigation::DrawReadOut(painter, data, dates, i, sample,
                                         DataGraph::ScaleOf(dates, view, QSizeF(GraphSize)));
        }
        benchmark::DoNotOptimize(shown[0].constBits());
    }
}
BENCHMARK(BM_ReadOutMove)->Unit(benchmark::kMicrosecond);

// The whole process of `kelvarin-cli plot` of a 500,000-sample, 3-channel file at the
// default size, against `kelvarin-cli csv-info` of the same file, alternately in one run.
// Goal: plot <= 1.5 x csv-info.
void BM_CliPlotVersusCsvInfo(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString csv = BenchData::SampleFileIn(folder.path(), QStringLiteral("plot_500k.csv"), Samples);
    if (csv.isEmpty()) {
        state.SkipWithError("could not write the sample file");
        return;
    }
    const QString png = folder.filePath(QStringLiteral("plot_500k.png"));
    const auto run = [](const QStringList& arguments) {
        return BenchData::ProcessMilliseconds(QStringLiteral(KELVARIN_CLI_PATH), arguments);
    };
    std::vector<double> info;
    std::vector<double> plot;
    for (auto _ : state) {
        const double i = run({QStringLiteral("csv-info"), csv});
        const double p = run({QStringLiteral("plot"), csv, QStringLiteral("-o"), png,
                              QStringLiteral("--channels"), QStringLiteral("1,2,3")});
        if (i < 0 || p < 0) {
            state.SkipWithError("kelvarin-cli failed");
            return;
        }
        info.push_back(i);
        plot.push_back(p);
        state.SetIterationTime(p / 1000.0);
    }
    const double infoMedian = BenchData::Percentile(info, 0.5);
    const double plotMedian = BenchData::Percentile(plot, 0.5);
    state.counters["csv_info_ms"] = infoMedian;
    state.counters["plot_ms"] = plotMedian;
    state.counters["ratio"] = plotMedian / infoMedian;
}
BENCHMARK(BM_CliPlotVersusCsvInfo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
