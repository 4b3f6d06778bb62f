#include "BenchData.h"

#include "ApplicationCore.h"
#include "FrontEnd.h"
#include "GuiFrontEnd.h"
#include "HostedDataWindow.h"
#include "LangageSet.h"
#include "MainForm.h"
#include "SilentDialogs.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// A plain data window that shows itself once filled, standing in for the program's own.
class ShownWindow : public QWidget, public HostedDataWindow {
public:
    QWidget* Widget() override { return this; }
    bool FileSaveCheck() override { return true; }
    void AllDataSet(std::shared_ptr<const Recording> recording) override
    {
        setWindowTitle(LangageSet::GetDataKindText(recording->data_form_type));
        show();
    }
    void RealStart(int) override {}
    void RealEnd() override {}
    QString Caption() const override { return windowTitle(); }
    double DataSettingProgressRatio() const override { return 100.0; }
};

QProcessEnvironment Environment(const QTemporaryDir& runtime, const QTemporaryDir& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The whole process from its start until its main window is shown and its event loop idle,
// which is when it first answers a later start.
void BM_StartToIdleMainWindow(benchmark::State& state)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(Environment(runtime, config));
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(KELVARIN_CONTROL_PATH), {});
        SingleInstance later(runtime.path());
        bool answered = false;
        QString error;
        while (!answered && clock.elapsed() < 10000) {
            answered = QFileInfo::exists(later.socketPath()) && later.HandOver({}, error, 200);
            if (!answered)
                QThread::msleep(1);
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        program.kill();
        program.waitForFinished();
        if (!answered) {
            state.SkipWithError("the program did not answer");
            return;
        }
    }
}
BENCHMARK(BM_StartToIdleMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// `kelvarin-control FILE.csv` with a 500,000-sample, 3-channel file, from its start until its
// data window shows the graphs drawn and described: the description of a graph tells its
// figures in view only once it was drawn, which the program reports through its test seam.
void BM_StartWithFileToDescribedGraphs(benchmark::State& state)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    // Also the program's data folder: a journal left elsewhere would open a window of its own.
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("big.csv"));
    if (!BenchData::MakeFile(file, 500000, 3)) {
        state.SkipWithError("could not write the file");
        return;
    }
    // The dew point graph starts hidden; the other two are drawn together.
    const QString waits = QStringLiteral("GraphPicture_0~in view,GraphPicture_1~in view");
    const QByteArray seen = "saw GraphPicture_1~in view";
    for (auto _ : state) {
        QProcess program;
        QProcessEnvironment environment = Environment(runtime, config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), files.path());
        environment.insert(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"), waits);
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        QElapsedTimer clock;
        clock.start();
        program.start(QStringLiteral(KELVARIN_CONTROL_PATH), {file});
        QByteArray log;
        while (!log.contains(seen) && clock.elapsed() < 20000 && program.state() != QProcess::NotRunning) {
            program.waitForReadyRead(1);
            log += program.readAll();
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        program.kill();
        program.waitForFinished();
        if (!log.contains(seen)) {
            state.SkipWithError("the graphs were not described");
            return;
        }
    }
}
BENCHMARK(BM_StartWithFileToDescribedGraphs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A later start of the program hands a file to this running one, until its window shows.
void BM_SecondStartHandsOverFile(benchmark::State& state)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    const QString file = runtime.filePath(QStringLiteral("hour.csv"));
    if (!BenchData::MakeFile(file, 360, 3)) {
        state.SkipWithError("could not write the file");
        return;
    }
    SilentDialogs dialogs;
    MainForm mainForm;
    GuiFrontEnd frontEnd(mainForm);
    ApplicationCore core(frontEnd);
    mainForm.SetCore(core);
    mainForm.SetDataWindowFactory([] { return new ShownWindow; });
    mainForm.show();
    SingleInstance first(runtime.path());
    if (!first.Claim() || !first.Listen()) {
        state.SkipWithError("no lock");
        return;
    }
    QObject::connect(&first, &SingleInstance::filesHandedOver, &mainForm,
                     [&mainForm](const QStringList& paths) { mainForm.OpenFiles(paths); });

    for (auto _ : state) {
        const auto before = mainForm.dataWindows().size();
        QProcess later;
        later.setProcessEnvironment(Environment(runtime, config));
        QElapsedTimer clock;
        clock.start();
        later.start(QStringLiteral(KELVARIN_CONTROL_PATH), {file});
        while (mainForm.dataWindows().size() == before && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        later.waitForFinished();
        if (mainForm.dataWindows().size() == before) {
            state.SkipWithError("the file was not handed over");
            break;
        }
    }
}
BENCHMARK(BM_SecondStartHandsOverFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
