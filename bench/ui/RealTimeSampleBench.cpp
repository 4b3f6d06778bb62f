#include "BenchData.h"
#include "BenchMain.h"
#include "DataForm.h"
#include "GraphNavigator.h"
#include "GuiFrontEnd.h"
#include "MainForm.h"
#include "SilentDialogs.h"

#include "ApplicationCore.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "LiveRecording.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

constexpr int Samples = 500000;
constexpr int Headroom = 150;

// The program's data window recording in real time, three graphs shown, just below
// 500,000 samples.
struct RecordingWindow {
    QTemporaryDir folder;
    SilentDialogs dialogs;
    MainForm mainForm;
    GuiFrontEnd frontEnd{mainForm};
    ApplicationCore core{frontEnd};
    QPointer<DataForm> form;
    double stamp = 0.0;
    bool drawn = false;

    RecordingWindow()
    {
        Settings::SetStorageFolder(folder.path());
        mainForm.SetCore(core);
        mainForm.SetDataWindowFactory([this]() -> HostedDataWindow* {
            form = new DataForm(mainForm.mdiArea());
            return form.data();
        });
        mainForm.resize(1280, 1000);
        mainForm.show();
        // "now" held still: the window's own timer never asks for a reading.
        Clock::SetNowSource([] { return 1.0; });
        mainForm.CreateDataWindow();
        form->RealStart(1);
        const BenchData::Series series = BenchData::MakeSeries(Samples - Headroom, 3);
        std::vector<int> marks(series.stamps.size(), MarkContinue);
        marks[1] = MarkRecordStart;
        ::Recording first;
        first.origin = RecordingOrigin::RealTime;
        first.data_form_type = DataFormRealtime;
        first.set_date = series.stamps;
        first.data_type = std::move(marks);
        first.channels = series.channels;
        core.Live().AllDataSet(::Recording::Share(std::move(first)));
        form->DataDispCheckValue(2, 1);
        stamp = series.stamps.back();
        QObject::connect(&form->Navigator(), &GraphNavigator::redrawnAll, [this] { drawn = true; });
        WaitForRedraw();
    }

    ~RecordingWindow()
    {
        Clock::SetNowSource(nullptr);
        Settings::SetStorageFolder(QString());
    }

    void WaitForRedraw()
    {
        while (!drawn)
            QCoreApplication::processEvents();
        drawn = false;
    }
};

// Made at the first repetition and kept for the others; it goes before the application.
RecordingWindow& Window()
{
    static std::unique_ptr<RecordingWindow> recording;
    if (!recording) {
        recording = std::make_unique<RecordingWindow>();
        AtBenchmarksEnd([] { recording.reset(); });
    }
    return *recording;
}

// One sample arriving: the live recording's append and journal, the window's list row,
// automatic scroll, relayout and the redraw of all three graphs. Every repetition is one sample.
void BM_RealTimeSampleAt500k(benchmark::State& state)
{
    RecordingWindow& recording = Window();
    for (auto _ : state) {
        recording.stamp += DateTimeValue::OneSecond;
        const double value = 20.0 + static_cast<double>(recording.form->Data().sample_count % 7);
        recording.core.Live().OneDataSet({{11, value}, {13, 50.0}, {14, 9.0}}, recording.stamp);
        recording.WaitForRedraw();
    }
    state.counters["samples"] = recording.form->Data().sample_count;
}
BENCHMARK(BM_RealTimeSampleAt500k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(Headroom - 10)
    ->ComputeStatistics("p95", [](const std::vector<double>& v) { return BenchData::Percentile(v, 0.95); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace
