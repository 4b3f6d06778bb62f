#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "LoggerCommand.h"

#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "CommandControl.h"
#include "DataSet.h"
#include "KelvarinSession.h"
#include "RealTimeController.h"
#include "RecordSetup.h"

#include <QDir>
#include <QTimer>

#include <csignal>

namespace Cli {
namespace {

using LoggerCommand::Connection;

constexpr int InterruptPollMs = 50;
// A reading in progress when the recording is ended gets this long to finish.
constexpr int LastReadingWaitMs = 15000;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
    // A second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Ctrl-C (or SIGTERM) ends the recording instead of the program while it is installed.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interrupted = 0;
        m_int = std::signal(SIGINT, OnInterrupt);
        m_term = std::signal(SIGTERM, OnInterrupt);
    }
    ~InterruptGuard()
    {
        std::signal(SIGINT, m_int);
        std::signal(SIGTERM, m_term);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    void (*m_int)(int) = SIG_DFL;
    void (*m_term)(int) = SIG_DFL;
};

} // namespace

int RealtimeCommand(const CliOptions& options)
{
    const QString usage = QStringLiteral(
        "realtime [--interval 10s|5m] [--count N] -o FILE.csv [--unit C|F] [LOGGER OPTIONS]");
    if (!LoggerCommand::CheckUsage(options,
                                   {QStringLiteral("interval"), QStringLiteral("count"),
                                    QStringLiteral("o"), QStringLiteral("unit")},
                                   0, usage))
        return ExitUsage;
    const QString path = options.Value(QStringLiteral("o"));
    if (path.isEmpty()) {
        CliOutput::Error(QStringLiteral("-o FILE.csv is needed"));
        return ExitUsage;
    }
    if (!OutputPlaceUsable(path))
        return ExitFailure;
    const auto interval = LoggerCommand::ParseInterval(
        options.Has(QStringLiteral("interval")) ? options.Value(QStringLiteral("interval"))
                                                : QStringLiteral("10s"));
    if (!interval) {
        CliOutput::Error(QStringLiteral("--interval takes seconds or minutes, e.g. 10s or 5m"));
        return ExitUsage;
    }
    int count = DataSet::RealtimeCapacity;
    if (options.Has(QStringLiteral("count"))) {
        bool ok = false;
        count = options.Value(QStringLiteral("count")).toInt(&ok);
        if (!ok || count < 1 || count > DataSet::RealtimeCapacity) {
            CliOutput::Error(QStringLiteral("--count takes 1..%1").arg(DataSet::RealtimeCapacity));
            return ExitUsage;
        }
    }
    LoggerFrontEnd frontEnd(LoggerCommand::AnswerFrom(options));
    int exitCode = ExitFailure;
    const std::unique_ptr<Connection> connection = Connection::Open(options, frontEnd, exitCode);
    if (!connection)
        return exitCode;
    // The shortest interval depends on the model just read.
    ApplicationCore& core = connection->app();
    const HardStatus status = core.GetHardStatus();
    if (!RecordSetup::IntervalOffered(status, interval->first, interval->second)) {
        CliOutput::Error(QStringLiteral("this logger measures every %1").arg(LoggerCommand::IntervalRangeText(status)));
        return ExitUsage;
    }

    const int failedBefore = connection->failedRuns();
    const InterruptGuard guard;
    if (!core.RealDataFormStart(RealInterval::Of(interval->first, interval->second).seconds))
        return ExitFailure;
    CliDataWindow* window = frontEnd.window();
    window->setReadingLimit(count);

    // Ctrl-C ends after the reading under way: cut off, it would fail with "ComPortError".
    const CommandControl& engine = connection->session().engine();
    QTimer interruptCheck;
    QObject::connect(&interruptCheck, &QTimer::timeout, &interruptCheck, [window, &interruptCheck] {
        if (interrupted && window->recording()) {
            interruptCheck.stop();
            window->RequestEnd();
        }
    });
    interruptCheck.start(InterruptPollMs);

    // The recording ends after its readings, on Ctrl-C, on a failed reading or when the
    // logger is unplugged; no limit of time applies to it.
    LoggerCommand::WaitUntil([&] { return !window->recording(); }, -1);
    interruptCheck.stop();
    // A reading still under way is dropped by the protocol once the window is gone.
    LoggerCommand::WaitUntil([&] { return !engine.IsRunning(); }, LastReadingWaitMs);

    const DataSet& data = window->data();
    // Every reading is a run of its own; the end at 500000 readings is none.
    const bool unplugged = connection->detection().GetConnectFlag() == 0;
    const bool failed = connection->failedRuns() > failedBefore || unplugged;
    if (unplugged)
        CliOutput::Error(QStringLiteral("the logger was unplugged"));
    if (data.sample_count == 0) {
        CliOutput::Error(QStringLiteral("no reading was taken"));
        return ExitFailure;
    }
    // A journal that failed was reported when it failed; the run still fails at its end.
    const RealTimeJournal& journal = window->journal();
    QString why;
    if (!window->Save(path, &why)) {
        ReportNotSaved(path, why);
        if (journal.isOpen() && !window->journalFailed())
            CliOutput::Error(QStringLiteral("the readings are kept in %1; \"kelvarin-cli recover -o FILE.csv\" saves them")
                                 .arg(QDir::toNativeSeparators(journal.path())));
        return ExitFailure;
    }
    CliOutput::Out() << data.sample_count << " readings written to " << QDir::toNativeSeparators(path) << '\n';
    CliOutput::Out().flush();
    return failed || window->journalFailed() ? ExitFailure : ExitOk;
}

} // namespace Cli
