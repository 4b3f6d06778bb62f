#pragma once

#include "EventWait.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace CliTest {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built kelvarin-cli and waits for it.
inline Result Run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KELVARIN_CLI_PATH), arguments);
    Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the built kelvarin-cli with settings of its own while this process keeps serving
// events, so that a simulated logger of the test answers it over its pseudo-terminal.
// `duringRun` is called now and then with the running process (to interrupt it). Its user
// data folder (journals) is `dataHome`, or one of its own; its settings folder `configHome`,
// or one of its own.
inline Result RunServing(const QStringList& arguments,
                         const std::function<void(QProcess&)>& duringRun = {},
                         const QString& dataHome = {}, const QString& configHome = {})
{
    QProcess process;
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.isEmpty() ? config.path() : configHome);
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       dataHome.isEmpty() ? config.filePath(QStringLiteral("data")) : dataHome);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELVARIN_CLI_PATH), arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    const bool ended = ServeEventsUntil(
        [&] {
            if (duringRun && process.state() == QProcess::Running)
                duringRun(process);
            return process.state() == QProcess::NotRunning;
        },
        120000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace CliTest
