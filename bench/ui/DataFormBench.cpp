#include "BenchData.h"
#include "DataForm.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "GuiFrontEnd.h"
#include "MainForm.h"
#include "SilentDialogs.h"

#include "ApplicationCore.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int Samples = 500000;

// Resident memory now, from /proc/self/statm.
double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.size() > 1 ? fields.at(1).toDouble() : 0.0;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The peak resident memory since the last ResetPeak(), from /proc/self/status.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0.0;
}

// From here on the peak counts what follows, not the making of the file before it.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The program's main window making the program's data windows, with a 500,000-sample,
// 3-channel file to open.
struct Program {
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("big.csv"));
    SilentDialogs dialogs;
    MainForm mainForm;
    GuiFrontEnd frontEnd{mainForm};
    ApplicationCore core{frontEnd};
    QPointer<DataForm> form;
    bool ready = false;

    Program()
    {
        Settings::SetStorageFolder(folder.path());
        ready = BenchData::MakeFile(file, Samples, 3);
        mainForm.SetCore(core);
        mainForm.SetDataWindowFactory([this]() -> HostedDataWindow* {
            form = new DataForm(mainForm.mdiArea());
            return form.data();
        });
        mainForm.resize(1280, 1000);
        mainForm.show();
        QCoreApplication::processEvents();
    }

    ~Program()
    {
        Settings::SetStorageFolder(QString());
    }

    // Opens the file and returns once every displayed graph was drawn for the shown window.
    bool Open()
    {
        bool drawn = false;
        mainForm.OpenFiles({file});
        if (!form)
            return false;
        QObject::connect(&form->Navigator(), &GraphNavigator::redrawnAll, [&drawn] { drawn = true; });
        while (!drawn)
            QCoreApplication::processEvents();
        return true;
    }

    void Close()
    {
        if (form)
            form->parentWidget()->close();
        // The window goes once its deferred deletion ran, which a nested close may postpone.
        while (form) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // What the window freed goes back to the system, so that each opening starts as the
        // first one did rather than in the memory the last one left.
        malloc_trim(0);
    }
};

// Reading the file, the data set, the layout, the first rendering of the graphs and the list
// model, into a shown data window. `peak_MB` is the process's peak resident memory while the
// windows open, the main window included; writing the file before is not counted.
void BM_OpenFile500kIntoDataWindow(benchmark::State& state)
{
    Program program;
    if (!program.ready) {
        state.SkipWithError("could not write the file");
        return;
    }
    ResetPeak();
    for (auto _ : state) {
        if (!program.Open()) {
            state.SkipWithError("no window opened");
            return;
        }
        state.PauseTiming();
        program.Close();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenFile500kIntoDataWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A second data window on the recording a first one shows: its samples are shared, so it
// adds the window, its list and its graphs, not another copy of the data.
void BM_SecondWindowOnOneRecording(benchmark::State& state)
{
    Program program;
    if (!program.ready || !program.Open()) {
        state.SkipWithError("no window opened");
        return;
    }
    const QPointer<DataForm> first = program.form;
    double added = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        bool drawn = false;
        program.core.DataFormOpen(first->Data().Taken());
        if (!program.form || program.form == first) {
            state.SkipWithError("no second window opened");
            return;
        }
        QObject::connect(&program.form->Navigator(), &GraphNavigator::redrawnAll, [&drawn] { drawn = true; });
        while (!drawn)
            QCoreApplication::processEvents();
        state.PauseTiming();
        added = ResidentMegabytes() - before;
        program.Close();
        program.form = first;
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
}
BENCHMARK(BM_SecondWindowOnOneRecording)->Unit(benchmark::kMillisecond)->Iterations(3);

// One size change of the window: each displayed graph of 500,000 samples is drawn once.
void BM_ResizeRedraw(benchmark::State& state)
{
    Program program;
    if (!program.ready || !program.Open()) {
        state.SkipWithError("no window opened");
        return;
    }
    program.form->DataDispCheckValue(2, 1);
    QMdiSubWindow* host = qobject_cast<QMdiSubWindow*>(program.form->parentWidget());
    host->resize(1200, 1130);
    int redraws = 0;
    QObject::connect(&program.form->Navigator(), &GraphNavigator::redrawnAll, [&redraws] { ++redraws; });
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        const int before = redraws;
        host->resize(1200 + (++step % 2), 1130);
        while (redraws == before)
            QCoreApplication::processEvents();
    }
    const auto* picture = program.form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_0"));
    state.counters["graph_w"] = picture->width();
    state.counters["graph_h"] = picture->height();
}
BENCHMARK(BM_ResizeRedraw)->Unit(benchmark::kMillisecond);

} // namespace
