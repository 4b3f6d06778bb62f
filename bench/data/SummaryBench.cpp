#include "BenchData.h"

#include "ChannelSummary.h"
#include "DataSet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Samples = 500000;

const DataSet& BenchSet()
{
    static const DataSet data = [] {
        const BenchData::Series series = BenchData::MakeSeries(Samples, 3);
        DataSet set;
        std::vector<int> marks(series.stamps.size(), MarkContinue);
        marks[1] = MarkRecordStart;
        set.AllDataSet(series.channels, series.stamps, marks, DataFormDownload, {});
        return set;
    }();
    return data;
}

// Limits through the middle of each channel's values, so runs begin and end all the time.
std::vector<ChannelLimits> MiddleLimits(const DataSet& data)
{
    std::vector<ChannelLimits> limits;
    for (const ChannelData& channel : data.channels) {
        const double low = channel.values[static_cast<std::size_t>(channel.view.min_index)];
        const double high = channel.values[static_cast<std::size_t>(channel.view.max_index)];
        const double span = high - low;
        limits.push_back(ChannelLimits{low + span / 3, high - span / 3});
    }
    return limits;
}

// Every figure of 500,000 samples x 3 channels, both limits set on each. Goal: <= 20 ms.
void BM_SummaryAll500k(benchmark::State& state)
{
    const DataSet& data = BenchSet();
    const std::vector<ChannelLimits> limits = MiddleLimits(data);
    std::int64_t events = 0;
    for (auto _ : state) {
        const std::vector<RangeFigures::Figures> figures = ChannelSummary::ComputeAll(data, limits);
        events = figures.front().above->events;
        benchmark::DoNotOptimize(figures.data());
    }
    state.counters["events_above_ch1"] = static_cast<double>(events);
}
BENCHMARK(BM_SummaryAll500k)->Unit(benchmark::kMillisecond);

// The whole process of `kelvarin-cli report --json` (limits on all three channels) and of
// `report -o` (the PDF) against `kelvarin-cli csv-info` of the same 500,000-sample file,
// alternately. Goal: report <= 1.5 x csv-info.
void BM_CliReportVersusCsvInfo(benchmark::State& state)
{
    static QTemporaryDir folder;
    const QString csv = BenchData::SampleFileIn(folder.path(), QStringLiteral("report_500k.csv"), Samples);
    if (csv.isEmpty()) {
        state.SkipWithError("could not write the sample file");
        return;
    }
    const QString pdf = folder.filePath(QStringLiteral("report_500k.pdf"));
    const auto run = [](const QStringList& arguments) {
        return BenchData::ProcessMilliseconds(QStringLiteral(KELVARIN_CLI_PATH), arguments);
    };
    const QStringList limits{QStringLiteral("--limit"), QStringLiteral("1=20:24"), QStringLiteral("--limit"),
                             QStringLiteral("2=40:60"), QStringLiteral("--limit"), QStringLiteral("3=:12")};
    std::vector<double> info;
    std::vector<double> json;
    std::vector<double> printed;
    for (auto _ : state) {
        const double i = run({QStringLiteral("csv-info"), csv});
        const double j = run(QStringList{QStringLiteral("report"), csv, QStringLiteral("--json")} + limits);
        const double p = run(QStringList{QStringLiteral("report"), csv, QStringLiteral("-o"), pdf} + limits);
        if (i < 0 || j < 0 || p < 0) {
            state.SkipWithError("kelvarin-cli failed");
            return;
        }
        info.push_back(i);
        json.push_back(j);
        printed.push_back(p);
        state.SetIterationTime(j / 1000.0);
    }
    const double infoMedian = BenchData::Percentile(info, 0.5);
    const double jsonMedian = BenchData::Percentile(json, 0.5);
    const double pdfMedian = BenchData::Percentile(printed, 0.5);
    state.counters["csv_info_ms"] = infoMedian;
    state.counters["report_json_ms"] = jsonMedian;
    state.counters["report_pdf_ms"] = pdfMedian;
    state.counters["ratio_json"] = jsonMedian / infoMedian;
    state.counters["ratio_pdf"] = pdfMedian / infoMedian;
}
BENCHMARK(BM_CliReportVersusCsvInfo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
