#pragma once

#include "CliDataWindow.h"
#include "CliFrontEnd.h"

#include "HardStatus.h"
#include "RunResult.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AdapterDetection;
class ApplicationCore;
class CliOptions;
class KelvarinSession;
class LoggerSession;

// The terminal as front end of the commands that change or read out a logger: as for
// "status", and it also gives the core data windows.
class LoggerFrontEnd : public CliFrontEnd {
public:
    using CliFrontEnd::CliFrontEnd;
    DataWindow* CreateDataWindow() override;

    CliDataWindow* window() const { return m_windows.empty() ? nullptr : m_windows.back().get(); }
    // The file every downloaded data window writes its data to before they are marked.
    void setDownloadPath(const QString& path) { m_downloadPath = path; }

private:
    std::vector<std::unique_ptr<CliDataWindow>> m_windows;
    QString m_downloadPath;
};

namespace LoggerCommand {

// The answer to the program's questions: --yes or --no (the default).
CliFrontEnd::Answer AnswerFrom(const CliOptions& options);

// Prints the first usage problem (options not in `own` nor logger options, an option given
// without its value, a wrong number of arguments) and returns false.
bool CheckUsage(const CliOptions& options, const QStringList& own, int positionalCount,
                const QString& usage);

// --unit C|F chooses the temperature unit of one command (data and alarm values); without
// it the stored "TempMode" setting, read once. The setting itself is never written.
class UnitChoice {
public:
    bool Apply(const CliOptions& options);
    std::uint8_t TempMode() const { return m_tempMode; }

private:
    std::uint8_t m_tempMode = 0;
};

// "10s" is ten seconds, "5m" five minutes: value and unit (0 seconds, 1 minutes).
std::optional<std::pair<int, int>> ParseInterval(const QString& text);
QString IntervalRangeText(const HardStatus& status);

// A logger connected as the program connects one that is plugged in: adapter check, port
// search, status read.
class Connection {
public:
    // nullptr after the reason was printed; `exitCode` says which kind of failure it was.
    static std::unique_ptr<Connection> Open(const CliOptions& options, LoggerFrontEnd& frontEnd,
                                            int& exitCode);
    ~Connection();

    enum class End { Done, Unplugged, TimedOut };
    // Starts the mode and serves events until the core ends its run, follow-up modes
    // included; lastRun() then says how it ended.
    End Run(quint16 mode);
    // The end of the last run of the logger; empty while the one started last goes on.
    const std::optional<RunResult>& lastRun() const { return m_lastRun; }
    // Runs that ended with a failure so far (the readings of a real-time recording are runs).
    int failedRuns() const { return m_failedRuns; }
    // Serves events until `done` holds or the logger is unplugged; false in the second case
    // or when `limitMs` passed.
    bool Wait(const std::function<bool()>& done, int limitMs);

    KelvarinSession& session();
    ApplicationCore& app();
    const AdapterDetection& detection();
    int timeLimitMs() const;

private:
    Connection(std::unique_ptr<LoggerSession> logger, UnitChoice unit, int timeLimitMs);

    std::unique_ptr<LoggerSession> m_logger;
    UnitChoice m_unit;
    int m_timeLimitMs;
    std::optional<RunResult> m_lastRun;
    int m_failedRuns = 0;
    QMetaObject::Connection m_runEnds;
};

// Serves events until `done` holds; false when `limitMs` passed first (-1: no limit). It
// sleeps while no event is due, also through a recording of hours.
bool WaitUntil(const std::function<bool()>& done, int limitMs);

// Prints "why" on stderr for a run that did not end by itself.
void ReportEnd(Connection::End end);

// "label  text" lines of some of the 21 status items of the device panel, on stdout; alarm
// limits in `tempMode`.
void PrintItems(const HardStatus& status, int tempMode, const QList<int>& items);

} // namespace LoggerCommand
