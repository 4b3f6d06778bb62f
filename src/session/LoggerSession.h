#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class AdapterHost;
class CliOptions;
class FrontEnd;
class KelvarinSession;
class SimLogger;

// The logger a program talks to, as its command line chose it: a device path ("--port PATH"),
// a simulated logger ("--demo[=MODEL]"), or the USB adapters found by Linux. The
// command-line tool and the windowed program share these options.
class LoggerSession {
public:
    static const QStringList OptionNames; // "port", "demo"

    // Help lines of the two options.
    static QString OptionsHelp();

    // nullptr with `error` set when the options are wrong or no simulated logger can start.
    static std::unique_ptr<LoggerSession> Create(const CliOptions& options, FrontEnd& frontEnd,
                                                 QString& error);
    ~LoggerSession();

    KelvarinSession& session() { return *m_session; }
    // The machine's adapters the session's logger is found among.
    AdapterHost& host() { return *m_host; }
    // The simulated logger of --demo, nullptr otherwise.
    SimLogger* demoLogger() const { return m_demoLogger.get(); }

private:
    LoggerSession() = default;

    std::unique_ptr<SimLogger> m_demoLogger; // outlives the session that talks to it
    std::unique_ptr<AdapterHost> m_host;     // outlives the session that uses it
    std::unique_ptr<KelvarinSession> m_session;
};
