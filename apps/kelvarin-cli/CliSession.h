#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class CliOptions;
class FrontEnd;
class KelvarinSession;
class SimLogger;

namespace CliSession {

// Options of every logger command: "--port PATH", "--demo[=MODEL]", "--timeout SECONDS" choose
// the logger, "--yes" / "--no" answer the questions the program asks.
inline const QStringList OptionNames = {QStringLiteral("port"), QStringLiteral("demo"),
                                        QStringLiteral("timeout"), QStringLiteral("yes"),
                                        QStringLiteral("no")};

// The logger options that take the next argument as their value ("--port PATH").
inline const QStringList ValueOptionNames = {QStringLiteral("port"), QStringLiteral("timeout")};

// Help lines of the logger options.
QString OptionsHelp();

} // namespace CliSession

// A running session for a command: the logger chosen on the command line (a device path,
// the simulator, or the USB adapters found by Linux), the core, engine and protocol.
class LoggerSession {
public:
    // nullptr with `error` set when the options are wrong.
    static std::unique_ptr<LoggerSession> Create(const CliOptions& options, FrontEnd& frontEnd,
                                                 QString& error);
    ~LoggerSession();

    KelvarinSession& session() { return *m_session; }
    // The limit of the whole command, from --timeout (default 120 s).
    int timeLimitMs() const { return m_timeLimitMs; }

private:
    LoggerSession() = default;

    std::unique_ptr<SimLogger> m_demoLogger; // outlives the session that talks to it
    std::unique_ptr<KelvarinSession> m_session;
    int m_timeLimitMs = 120000;
};
