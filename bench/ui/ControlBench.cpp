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
