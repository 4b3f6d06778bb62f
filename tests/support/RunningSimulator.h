#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The simulator program started with arguments; its first line is the terminal's path.
class RunningSimulator {
public:
    RunningSimulator(const QString& program, const QStringList& arguments)
    {
        process.start(program, arguments);
        if (process.waitForStarted(10000) && process.waitForReadyRead(10000)) {
            while (!process.canReadLine() && process.waitForReadyRead(10000)) {
            }
            path = QString::fromLocal8Bit(process.readLine()).trimmed();
        }
    }
    ~RunningSimulator()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    RunningSimulator(const RunningSimulator&) = delete;
    RunningSimulator& operator=(const RunningSimulator&) = delete;

    QProcess process;
    QString path;
};
