/*
 * Times printing recorded data to a PDF file: graphs of a large data set at two sizes, a list with
 * range statistics, and the list page estimate. Each benchmark builds its data and PrintJob
 * outside the timed loop. Run then times only the writer's creation and RecDataPrintOut::Print,
 * and each iteration overwrites one temporary PDF.
 */
#include "DataSet.h"
#include "DateTimeValue.h"
#include "DateView.h"
#include "GraphDraw.h"
#include "PrintText.h"
#include "RecDataPrintOut.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int GraphSamples = 500000;
constexpr int ListRows = 10000;

// `samples` readings one second apart: temperature, humidity and dew point.
DataSet MakeData(int samples)
{
    // Every vector opens with one leading entry before the samples, so each holds samples + 1
    // values. Sample i lies at start + (i - 1) seconds, so the third sample is two seconds after
    // start.
    std::vector<double> stamps{0.0};
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    const double start = DateTimeValue::FromParts(2024, 3, 5, 13, 22, 7);
    for (int i = 1; i <= samples; ++i) {
        stamps.push_back(start + (i - 1) * DateTimeValue::OneSecond);
        channels[0].push_back(22.0 + 3.0 * std::sin(i / 5000.0));
        channels[1].push_back(45.0 + 10.0 * std::cos(i / 7000.0));
        channels[2].push_back(10.0 + 2.0 * std::sin(i / 3000.0));
    }
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    status[StatusSlot::Firmware] = StatusValue::text(QStringLiteral("v1.02"));
    status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    DataSet data;
    data.AllDataSet(channels, stamps, {0}, DataFormDownload, status);
    return data;
}

QString PdfPath()
{
    // Static, so the folder lives until the program ends: every call returns the same path, and
    // each iteration overwrites one file.
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("bench.pdf"));
}

void Run(benchmark::State& state, const RecDataPrintOut::PrintJob& job)
{
    int pages = 0;
    int progressCalls = 0;
    for (auto _ : state) {
        // A new writer is made each iteration, so opening the file is part of the timed work.
        const auto writer = RecDataPrintOut::NewPdfWriter(PdfPath(), QStringLiteral("bench"));
        const RecDataPrintOut::PrintResult result =
            RecDataPrintOut::Print(*writer, job, [&progressCalls](int) { ++progressCalls; });
        if (!result.ok) {
            state.SkipWithError("the PDF file was not written");
            // Returning here leaves the counters unset for the failed run.
            return;
        }
        pages = result.pages;
    }
    state.counters["pages"] = pages;
    // kAvgIterations divides the total by the iteration count, giving progress callbacks per
    // print.
    state.counters["progress_calls"] = benchmark::Counter(progressCalls, benchmark::Counter::kAvgIterations);
}

// Three graphs of a 500,000-sample data set as a large data window draws them, each scaled
// across the page.
void BM_GraphPrintToPdf(benchmark::State& state)
{
    DataSet data = MakeData(GraphSamples);
    DateView dates;
    DataGraph::DateViewInit(dates, data);
    const std::vector<bool> displayed(data.channels.size(), true);
    // Drawing happens before the timed loop. range(0) and range(1) give the graph width and
    // height, 900 by 300 or 1900 by 600.
    DataGraph::GraphDrawAll(data, dates, displayed,
                            QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    RecDataPrintOut::PrintJob job;
    job.info_text = PrintText::DataInfo(data, PrintText::DataFormCaption(data));
    job.graph_image = RecDataPrintOut::DisplayedGraphs(data, displayed);
    Run(state, job);
}
BENCHMARK(BM_GraphPrintToPdf)->Args({900, 300})->Args({1900, 600})->Unit(benchmark::kMillisecond);

// 10,000 rows of three channels with the range statistics first.
void BM_ListPrintToPdf(benchmark::State& state)
{
    const DataSet data = MakeData(ListRows);
    RecDataPrintOut::PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.data = &data;
    // Rows 1 to 10,000: index 0 holds the leading entry that MakeData puts before the samples.
    job.first = 1;
    job.last = ListRows;
    job.info_text = PrintText::RangeInfo(PrintText::DataInfo(data, PrintText::DataFormCaption(data)), data,
                                         job.first, job.last);
    Run(state, job);
}
BENCHMARK(BM_ListPrintToPdf)->Unit(benchmark::kMillisecond);

// The page estimate of the print dialog over a whole real-time recording.
void BM_ListPageEstimate(benchmark::State& state)
{
    const DataSet data = MakeData(DataSet::RealtimeCapacity);
    RecDataPrintOut::PrintJob job;
    job.kind = RecDataPrintOut::ListPrint;
    job.data = &data;
    job.last = data.sample_count;
    const auto writer = RecDataPrintOut::NewPdfWriter(PdfPath(), QString());
    // Writer and layout are built once, so only ListPageCount runs in the timed loop.
    const PrintLayout layout = PrintLayout::For(*writer);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecDataPrintOut::ListPageCount(layout, job));
}
BENCHMARK(BM_ListPageEstimate)->Unit(benchmark::kMillisecond);

} // namespace
