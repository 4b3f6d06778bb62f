#include "LoggerCommand.h"

#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "CliSession.h"

#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "CommandControl.h"
#include "ConnectionDiagnosis.h"
#include "KelvarinSession.h"
#include "LoggerSession.h"
#include "LangageSet.h"
#include "PortTable.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QRegularExpression>

void LoggerFrontEnd::MessageOk(const QString& text, const QString& title)
{
    m_messages << text;
    CliFrontEnd::MessageOk(text, title);
}

DataWindow* LoggerFrontEnd::CreateDataWindow()
{
    m_windows.push_back(std::make_unique<CliDataWindow>(m_closePort));
    return m_windows.back().get();
}

namespace LoggerCommand {
namespace {

// An adapter is registered within a few checks when one is attached.
constexpr int AdapterWaitMs = 5000;
// How often a wait looks at its condition when no event wakes it.
constexpr int WaitLookMs = 20;

// After a connection that failed: why its serial device does not open, if it does not.
void ReportPortTrouble(const CliOptions& options, qint32 portNumber)
{
    const QString path = options.Has(QStringLiteral("port")) ? options.Value(QStringLiteral("port"))
                                                             : PortTable::DevicePath(portNumber);
    if (options.Has(QStringLiteral("demo")))
        return;
    const QString trouble = ConnectionDiagnosis::PortTrouble(path);
    if (!trouble.isEmpty())
        CliOutput::Error(trouble);
}

// A reset pulse that could not be given is no failure: the port search goes on without it.
void ReportResetPulse()
{
    const QString note = ConnectionDiagnosis::ResetPulseNote();
    if (!note.isEmpty())
        CliOutput::Error(QStringLiteral("note: ") + note);
}

} // namespace

bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    return ApplicationStatus::ServeEventsUntil(done, limitMs, WaitLookMs);
}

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

CliFrontEnd::Answer AnswerFrom(const CliOptions& options)
{
    return options.Has(QStringLiteral("yes")) ? CliFrontEnd::Answer::Yes : CliFrontEnd::Answer::No;
}

bool UnitChoice::Apply(const CliOptions& options)
{
    if (!options.Has(QStringLiteral("unit")))
        return true;
    const QString unit = options.Value(QStringLiteral("unit")).trimmed().toUpper();
    if (unit != u"C" && unit != u"F") {
        CliOutput::Error(QStringLiteral("--unit takes C or F"));
        return false;
    }
    m_store = std::make_unique<QTemporaryDir>();
    if (!m_store->isValid()) {
        CliOutput::Error(QStringLiteral("no temporary folder for the unit setting"));
        return false;
    }
    Settings::SetStorageFolder(m_store->path());
    ApplicationStatus::SetTempMode(unit == u"F" ? 1 : 0);
    return true;
}

std::optional<std::pair<int, int>> ParseInterval(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})([sm])$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toLower());
    if (!match.hasMatch())
        return std::nullopt;
    return std::make_pair(match.captured(1).toInt(), match.captured(2) == u"m" ? 1 : 0);
}

QString IntervalText(int value, int unit)
{
    return QString::number(value) + LangageSet::GetStatusText(unit);
}

bool IntervalOffered(int value, int unit)
{
    return ApplicationStatus::IntervalComboSet(unit).contains(IntervalText(value, unit));
}

QString IntervalRangeText()
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[0-9]+"));
    const QStringList seconds = ApplicationStatus::IntervalComboSet(0);
    const QString shortest = seconds.isEmpty() ? QString() : leadingNumber.match(seconds.first()).captured();
    return QStringLiteral("%1s..59s or 1m..240m").arg(shortest);
}

Connection::Connection(LoggerFrontEnd& frontEnd, std::unique_ptr<LoggerSession> logger,
                       UnitChoice unit, int timeLimitMs)
    : m_frontEnd(frontEnd)
    , m_logger(std::move(logger))
    , m_unit(std::move(unit))
    , m_timeLimitMs(timeLimitMs)
{
}

Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::Open(const CliOptions& options, LoggerFrontEnd& frontEnd,
                                             int& exitCode)
{
    // The unit is in force before the session reads any setting.
    UnitChoice unit;
    if (!unit.Apply(options)) {
        exitCode = Cli::ExitUsage;
        return nullptr;
    }
    QString error;
    const int timeLimitMs = CliSession::TimeLimitMs(options, error);
    std::unique_ptr<LoggerSession> logger =
        timeLimitMs < 0 ? nullptr : LoggerSession::Create(options, frontEnd, error);
    if (!logger) {
        CliOutput::Error(error);
        exitCode = Cli::ExitUsage;
        return nullptr;
    }
    std::unique_ptr<Connection> connection(
        new Connection(frontEnd, std::move(logger), std::move(unit), timeLimitMs));
    KelvarinSession& session = connection->session();
    frontEnd.setPortCloser([&session] { session.engine().Port_Close(); });
    session.start();

    exitCode = Cli::ExitFailure;
    if (!WaitUntil([] { return ApplicationStatus::GetConnectFlag() == 1; },
                                  AdapterWaitMs)) {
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
    const qint32 portNumber = ApplicationStatus::GetComPortNumber();
    const CommandControl& engine = session.engine();
    const auto statusRead = [&] {
        return !ApplicationStatus::GetHardStatus()[0].isEmpty() && !engine.IsRunning()
            && frontEnd.panelEnabled();
    };
    // Every message while connecting is a failure, as is a refused retry.
    const auto failed = [&] {
        const bool told = frontEnd.messageCount() > frontEnd.questionsAnsweredYes();
        return (told && !engine.IsRunning()) || ApplicationStatus::GetConnectFlag() == 0;
    };
    const bool ended = WaitUntil([&] { return statusRead() || failed(); }, connection->timeLimitMs());
    ReportResetPulse();
    if (!ended) {
        CliOutput::Error(QStringLiteral("the logger did not answer in time"));
        return nullptr;
    }
    if (!statusRead()) {
        if (ApplicationStatus::GetConnectFlag() == 0)
            CliOutput::Error(QStringLiteral("the logger was unplugged"));
        else
            ReportPortTrouble(options, portNumber);
        return nullptr;
    }
    exitCode = Cli::ExitOk;
    return connection;
}

KelvarinSession& Connection::session()
{
    return m_logger->session();
}

int Connection::timeLimitMs() const
{
    return m_timeLimitMs;
}

bool Connection::Idle() const
{
    return !m_logger->session().engine().IsRunning() && m_frontEnd.panelEnabled();
}

Connection::End Connection::Run(quint16 mode)
{
    ApplicationStatus::CommandModeStart(mode);
    // Follow-up modes start from the result of the one before, so the engine is idle only
    // at the end of the chain.
    if (!Wait([this] { return Idle(); }, timeLimitMs()))
        return ApplicationStatus::GetConnectFlag() == 0 ? End::Unplugged : End::TimedOut;
    return End::Done;
}

bool Connection::Wait(const std::function<bool()>& done, int limitMs)
{
    const bool held = WaitUntil(
        [&done] { return done() || ApplicationStatus::GetConnectFlag() == 0; }, limitMs);
    return held && ApplicationStatus::GetConnectFlag() == 1 && done();
}

void ReportEnd(Connection::End end)
{
    if (end == Connection::End::Unplugged)
        CliOutput::Error(QStringLiteral("the logger was unplugged"));
    else if (end == Connection::End::TimedOut)
        CliOutput::Error(QStringLiteral("the logger did not answer in time"));
}

void PrintItems(const HardStatus& status, const QList<int>& items)
{
    const QStringList texts = HardStatusText(status);
    qsizetype width = 0;
    for (const int i : items)
        width = std::max(width, LangageSet::GetInfoTitle(i).size());
    QTextStream& out = CliOutput::Out();
    for (const int i : items)
        out << LangageSet::GetInfoTitle(i).leftJustified(width) << "  " << texts.value(i) << '\n';
    out.flush();
}

} // namespace LoggerCommand
