/*
 * Helpers shared by the benchmark programs: event-serving waits, process CPU time, and a common
 * main that runs the setup and then the selected benchmarks.
 */
#include "BenchSupport.h"

#include "ApplicationStatus.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    return ApplicationStatus::ServeEventsUntil(done, limitMs);
}

double ProcessCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Sums the seconds and microseconds of user and system time, so 1 s 300000 µs of user time
    // plus 200000 µs of system time gives 1.5.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp)
{
    // The variables are set before the application exists, and the folders are removed when the
    // function returns.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    if (setUp)
        setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
