#include "BenchMain.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

#if defined(KELVARIN_BENCH_WIDGETS)
#include <QApplication>
using BenchApplication = QApplication;
#elif defined(KELVARIN_BENCH_GUI)
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

namespace {

std::vector<std::function<void()>>& cleanUps()
{
    static std::vector<std::function<void()>> registered;
    return registered;
}

} // namespace

void AtBenchmarksEnd(std::function<void()> cleanUp)
{
    cleanUps().push_back(std::move(cleanUp));
}

// The main() of the benchmark programs that need no logger: settings and journals in
// temporary folders; programs that paint run on the offscreen platform unless another one
// is chosen, so they need no display.
int main(int argc, char** argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
#if defined(KELVARIN_BENCH_WIDGETS) || defined(KELVARIN_BENCH_GUI)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& cleanUp : cleanUps())
        cleanUp();
    benchmark::Shutdown();
    return 0;
}
