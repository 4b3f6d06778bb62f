/*
 * Holds the machinery shared by the commands that talk to a logger: usage checks, the --yes/--no
 * answer, the --unit choice, interval parsing and the Connection that brings a logger up and runs
 * modes on it. Connection::Open chooses the unit, reads the time limit, creates the LoggerSession
 * and starts it. It then waits in two steps, first for an adapter and then for the connection run
 * to end, printing the reason and returning nullptr on each failure. Once open, Run starts a mode
 * and serves events until the runEnded handler set up in the constructor fills lastRun. Every wait
 * goes through WaitUntil, which serves events instead of blocking, so the session's signals keep
 * arriving.
 */
#include "LoggerCommand.h"

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "CliSession.h"

#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "ConnectionDiagnosis.h"
#include "AdapterHost.h"
#include "KelvarinSession.h"
#include "LoggerCore.h"
#include "LoggerSession.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "PortTable.h"

#include <QCoreApplication>
#include <QRegularExpression>

// Every data window the core asks for is kept for the front end's lifetime and gets the download
// path current at its creation, so setDownloadPath has to come before the run that creates the
// window; window() returns only the newest.
DataWindow* LoggerFrontEnd::CreateDataWindow()
{
    m_windows.push_back(std::make_unique<CliDataWindow>());
    m_windows.back()->SaveDownloadTo(m_downloadPath);
    return m_windows.back().get();
}

namespace LoggerCommand {
namespace {

// An adapter is registered within a few checks when one is attached.
constexpr int AdapterWaitMs = 5000;
// How often a wait looks at its condition when no event wakes it.
constexpr int WaitLookMs = 20;

// After a connection that failed: why its serial device does not open, if it does not.
void ReportPortTrouble(const CliOptions& options, const PortTable& ports, qint32 portNumber)
{
    // An explicit --port path wins over the path the port table gives for the detected port
    // number; with --demo nothing is reported at all.
    const QString path = options.Has(QStringLiteral("port")) ? options.Value(QStringLiteral("port"))
                                                             : ports.DevicePath(portNumber);
    if (options.Has(QStringLiteral("demo")))
        return;
    const QString trouble = ConnectionDiagnosis::PortTrouble(path);
    if (!trouble.isEmpty())
        CliOutput::Error(trouble);
}

// A reset pulse that could not be given is no failure: the port search goes on without it.
void ReportResetPulse(const AdapterDetection& detection)
{
    // Only a non-empty note is printed, prefixed with "note: ".
    const QString note = ConnectionDiagnosis::ResetPulseNote(detection.LastResetPulse());
    if (!note.isEmpty())
        CliOutput::Error(QStringLiteral("note: ") + note);
}

} // namespace

// Delegates to ApplicationStatus::ServeEventsUntil with WaitLookMs as the look interval, so a
// condition that changes without an event is still seen within about 20 ms.
bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    return ApplicationStatus::ServeEventsUntil(done, limitMs, WaitLookMs);
}

// Collects every problem but prints only the first, in this order: option parse errors, unknown
// options (anything in neither own nor CliSession::OptionNames), --yes together with --no, then
// the argument count. With positionalCount 0 and arguments "a b", the message names "a", the first
// surplus one.
bool CheckUsage(const CliOptions& options, const QStringList& own, int positionalCount,
                const QString& usage)
{
    QStringList known = own;
    known << CliSession::OptionNames;
    QStringList problems = options.Errors();
    for (const QString& option : options.Unknown(known))
        problems << QStringLiteral("unknown option %1").arg(option);
    if (options.Has(QStringLiteral("yes")) && options.Has(QStringLiteral("no")))
        problems << QStringLiteral("--yes and --no exclude each other");
    if (options.Positional().size() > positionalCount)
        problems << QStringLiteral("unexpected argument \"%1\"").arg(options.Positional().at(positionalCount));
    else if (options.Positional().size() < positionalCount)
        problems << QStringLiteral("missing argument");
    if (problems.isEmpty())
        return true;
    CliOutput::Error(problems.first());
    CliOutput::Err() << "Usage: kelvarin-cli " << usage << '\n';
    CliOutput::Err().flush();
    return false;
}

// Anything but --yes, including no answer option at all, answers No.
CliFrontEnd::Answer AnswerFrom(const CliOptions& options)
{
    return options.Has(QStringLiteral("yes")) ? CliFrontEnd::Answer::Yes : CliFrontEnd::Answer::No;
}

// Without --unit the stored temperature mode is read; with it, C maps to 0 and F to 1, ignoring
// case and outer blanks, so " f " gives 1. Any other text prints an error and fails.
bool UnitChoice::Apply(const CliOptions& options)
{
    if (!options.Has(QStringLiteral("unit"))) {
        m_tempMode = ApplicationStatus::GetTempMode();
        return true;
    }
    const QString unit = options.Value(QStringLiteral("unit")).trimmed().toUpper();
    if (unit != u"C" && unit != u"F") {
        CliOutput::Error(QStringLiteral("--unit takes C or F"));
        return false;
    }
    m_tempMode = unit == u"F" ? 1 : 0;
    return true;
}

// One to three digits followed by s or m, ignoring case and outer blanks: " 10S " gives (10, 0),
// "5m" gives (5, 1). The number itself is not range-checked here, so "0s" and "999m" both parse.
std::optional<std::pair<int, int>> ParseInterval(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})([sm])$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toLower());
    if (!match.hasMatch())
        return std::nullopt;
    return std::make_pair(match.captured(1).toInt(), match.captured(2) == u"m" ? 1 : 0);
}

// The lower bound comes from the leading digits of the first entry in the list IntervalComboSet
// returns for 0; if the list is empty or that entry has no leading number, the bound is left blank
// and the text reads "s..59s or 1m..240m".
QString IntervalRangeText(const HardStatus& status)
{
    const QStringList seconds = ApplicationCore::IntervalComboSet(status, 0);
    const auto number = seconds.isEmpty() ? std::nullopt
                                          : NumberFormat::LeadingNumber(seconds.first(), LeadingNumber::Form::Digits,
                                                                        LeadingNumber::Blanks::None);
    const QString shortest = number ? QString::number(number->value, 'f', 0) : QString();
    return QStringLiteral("%1s..59s or 1m..240m").arg(shortest);
}

Connection::Connection(std::unique_ptr<LoggerSession> logger, UnitChoice unit, int timeLimitMs)
    : m_logger(std::move(logger))
    , m_unit(std::move(unit))
    , m_timeLimitMs(timeLimitMs)
{
    // Each runEnded of the core stores its result as lastRun and counts failures. The handle is
    // kept so the destructor can cut this link before the members it writes to go away.
    m_runEnds = QObject::connect(&app(), &ApplicationCore::runEnded, &app(), [this](const RunResult& result) {
        m_lastRun = result;
        if (!result.ok())
            ++m_failedRuns;
    });
}

Connection::~Connection()
{
    // The session may still end a run while it goes.
    QObject::disconnect(m_runEnds);
}

std::unique_ptr<Connection> Connection::Open(const CliOptions& options, LoggerFrontEnd& frontEnd,
                                             int& exitCode)
{
    // A wrong unit fails before any logger is looked for.
    UnitChoice unit;
    if (!unit.Apply(options)) {
        exitCode = Cli::ExitUsage;
        return nullptr;
    }
    QString error;
    // A negative limit means TimeLimitMs rejected the option and filled error;
    // LoggerSession::Create is then skipped and the same branch below prints that error with
    // ExitUsage.
    const int timeLimitMs = CliSession::TimeLimitMs(options, error);
    std::unique_ptr<LoggerSession> logger =
        timeLimitMs < 0 ? nullptr : LoggerSession::Create(options, frontEnd, error);
    if (!logger) {
        CliOutput::Error(error);
        exitCode = Cli::ExitUsage;
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(std::move(logger), std::move(unit), timeLimitMs));
    KelvarinSession& session = connection->session();
    // The unit goes to the core before the session starts, so values read during the connection
    // run already use it.
    connection->app().SetTempMode(connection->m_unit.TempMode());
    session.start();
    const AdapterDetection& detection = connection->detection();
    const ApplicationCore& core = connection->app();

    // From here on every failure counts as a logger failure rather than a usage one.
    exitCode = Cli::ExitFailure;
    // Step one: wait up to AdapterWaitMs for the detection to report an adapter, which is connect
    // flag 1.
    if (!WaitUntil([&detection] { return detection.GetConnectFlag() == 1; }, AdapterWaitMs)) {
        if (options.Has(QStringLiteral("port"))) {
            // A USB-serial path is waited for like an adapter; it did not come.
            const QString path = options.Value(QStringLiteral("port"));
            const QString trouble = ConnectionDiagnosis::PortTrouble(path);
            CliOutput::Error(trouble.isEmpty()
                                 ? QStringLiteral("%1 did not lead to a USB adapter in time").arg(path)
                                 : trouble);
        } else
            CliOutput::Error(QStringLiteral("no logger found (no USB adapter with a \"ZEQ\" serial "
                                            "number); \"kelvarin-cli doctor\" checks why"));
        return nullptr;
    }
    // The port number goes with the adapter information when the logger is unplugged.
    const qint32 portNumber = detection.GetComPortNumber();
    // The connection is one run: port search, model check and status read, retries included.
    const std::optional<RunResult>& connected = connection->lastRun();
    // Step two: wait, within the command's time limit, for the connection run to end or for the
    // adapter to go (flag 0). connected refers to m_lastRun, so it sees the result the runEnded
    // handler stores while events are served.
    const bool ended = WaitUntil([&] { return connected.has_value() || detection.GetConnectFlag() == 0; },
                                 connection->timeLimitMs());
    // The reset-pulse note is printed whether or not the wait ended in time.
    ReportResetPulse(detection);
    if (!ended) {
        CliOutput::Error(QStringLiteral("the logger did not answer in time"));
        return nullptr;
    }
    // Counted as connected only if the adapter is still there, the run ended well and a model was
    // read into the status. The flag is tested first, so after an unplug connected may be empty
    // and is not dereferenced.
    const bool statusRead = detection.GetConnectFlag() == 1 && connected->ok()
        && !core.GetHardStatus()[StatusSlot::Model].isEmpty();
    if (!statusRead) {
        if (detection.GetConnectFlag() == 0)
            CliOutput::Error(QStringLiteral("the logger was unplugged"));
        else
            ReportPortTrouble(options, session.host().ports(), portNumber);
        return nullptr;
    }
    exitCode = Cli::ExitOk;
    return connection;
}

// These accessors reach through m_logger, which Open only hands out non-null.
KelvarinSession& Connection::session()
{
    return m_logger->session();
}

ApplicationCore& Connection::app()
{
    return m_logger->session().app();
}

const AdapterDetection& Connection::detection()
{
    return m_logger->session().core().detection();
}

int Connection::timeLimitMs() const
{
    return m_timeLimitMs;
}

// lastRun is cleared first so the wait reacts only to the end of this mode's run; if that end does
// not come in time, the connect flag tells Unplugged from TimedOut.
Connection::End Connection::Run(quint16 mode)
{
    m_lastRun.reset();
    app().CommandModeStart(mode);
    if (!Wait([this] { return m_lastRun.has_value(); }, timeLimitMs()))
        return detection().GetConnectFlag() == 0 ? End::Unplugged : End::TimedOut;
    return End::Done;
}

// The check after the wait separates the endings: done holding with the adapter present gives
// true, while a limit that passed or an adapter that went gives false, even if done turned true at
// the same moment the adapter went.
bool Connection::Wait(const std::function<bool()>& done, int limitMs)
{
    const AdapterDetection& adapter = detection();
    const bool held = WaitUntil([&] { return done() || adapter.GetConnectFlag() == 0; }, limitMs);
    return held && adapter.GetConnectFlag() == 1 && done();
}

// Done prints nothing.
void ReportEnd(Connection::End end)
{
    if (end == Connection::End::Unplugged)
        CliOutput::Error(QStringLiteral("the logger was unplugged"));
    else if (end == Connection::End::TimedOut)
        CliOutput::Error(QStringLiteral("the logger did not answer in time"));
}

// Labels are padded to the longest title among the requested items only, not among all items; an
// item with no text prints an empty value.
void PrintItems(const HardStatus& status, int tempMode, const QList<int>& items)
{
    const QStringList texts = HardStatusText(status, tempMode);
    qsizetype width = 0;
    for (const int i : items)
        width = std::max(width, LangageSet::GetInfoTitle(i).size());
    QTextStream& out = CliOutput::Out();
    for (const int i : items)
        out << LangageSet::GetInfoTitle(i).leftJustified(width) << "  " << texts.value(i) << '\n';
    out.flush();
}

} // namespace LoggerCommand
