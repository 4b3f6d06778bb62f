#include "BenchData.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "File.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Samples = 500000;
constexpr int LimitSamples = File::MaxLineCount - 10; // eight information lines, blank, head row

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

const QString& SampleFile(int samples)
{
    static std::map<int, QString> files;
    QString& path = files[samples];
    if (path.isEmpty()) {
        path = Folder().filePath(QStringLiteral("bench_%1.csv").arg(samples));
        if (!BenchData::MakeFile(path, samples, 3))
            path.clear();
    }
    return path;
}

void OpenIntoDataSet(benchmark::State& state, int samples)
{
    const QString& path = SampleFile(samples);
    if (path.isEmpty()) {
        state.SkipWithError("could not write the sample file");
        return;
    }
    for (auto _ : state) {
        File::CsvData file;
        if (!File::CsvFileRead(path, file)) {
            state.SkipWithError("the file was not opened");
            return;
        }
        DataSet data;
        data.AllDataSet(Recording::Share(std::move(file)));
        benchmark::DoNotOptimize(data.sample_count);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.SetItemsProcessed(state.iterations() * samples);
}

void BM_CsvOpen500k(benchmark::State& state)
{
    OpenIntoDataSet(state, Samples);
}
BENCHMARK(BM_CsvOpen500k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CsvOpenLineLimit(benchmark::State& state)
{
    OpenIntoDataSet(state, LimitSamples);
}
BENCHMARK(BM_CsvOpenLineLimit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CsvSave500k(benchmark::State& state)
{
    File::CsvData file;
    if (!File::CsvFileRead(SampleFile(Samples), file)) {
        state.SkipWithError("the file was not opened");
        return;
    }
    file.data_form_type = DataFormDownload;
    DataSet data;
    data.AllDataSet(Recording::Share(std::move(file)));
    const QString target = Folder().filePath(QStringLiteral("saved.csv"));
    for (auto _ : state) {
        if (!File::CsvFileSave(target, data.ChannelArrays(), data.Taken()->set_date, data.data_form_type,
                               data.hard_stat)) {
            state.SkipWithError("the file was not saved");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(target).size());
}
BENCHMARK(BM_CsvSave500k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One real-time sample appended to a recording of `n` samples and taken in by a data set
// showing it, as the live recording appends in place and a window follows (and taken off
// again, so every iteration appends at the same size).
void BM_DataSetAppend(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const double start = DateTimeValue::FromParts(2024, 1, 1, 0, 0, 0);
    auto live = std::make_shared<Recording>(
        *Recording::FromArrays({{11, 20.0}, {13, 50.0}, {14, 9.0}}, {0.0, start}, {0, 1}, DataFormRealtime, {}));
    live->Reserve(static_cast<std::size_t>(Recording::RealtimeCapacity) + 1);
    DataSet data;
    data.AllDataSet(live);
    for (std::size_t j = 2; j <= n; ++j) {
        live->Append({{0, 20.0 + (j % 7)}, {0, 50.0 - (j % 5)}, {0, 9.0 + (j % 3)}},
                     start + static_cast<double>(j) * DateTimeValue::OneSecond, MarkContinue);
        data.Grown();
    }
    const std::vector<std::vector<double>> sample{{0, 21.0}, {0, 49.0}, {0, 10.0}};
    const double stamp = start + static_cast<double>(n + 1) * DateTimeValue::OneSecond;
    for (auto _ : state) {
        live->Append(sample, stamp, MarkContinue);
        data.Grown();
        benchmark::DoNotOptimize(data.set_date.data());
        --data.sample_count;
        live->set_date.pop_back();
        live->data_type.pop_back();
        for (std::vector<double>& channel : live->channels)
            channel.pop_back();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataSetAppend)->Arg(1000)->Arg(499999)->Unit(benchmark::kNanosecond);

} // namespace
