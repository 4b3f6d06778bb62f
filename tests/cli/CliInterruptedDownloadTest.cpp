#include "CliRunner.h"
#include "EventWait.h"
#include "RunningSimulator.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The frames the simulator prints on its standard error (--verbose), each with the time it
// was read, while this process serves events.
class FrameLog {
public:
    struct Frame {
        QString text;
        qint64 ms;
    };

    explicit FrameLog(QProcess& simulator)
        : m_simulator(simulator)
    {
        m_clock.start();
        QObject::connect(&simulator, &QProcess::readyReadStandardError, &simulator, [this] { collect(); });
    }

    void collect()
    {
        m_pending += QString::fromLatin1(m_simulator.readAllStandardError());
        qsizetype end = m_pending.indexOf(QLatin1Char('\n'));
        while (end >= 0) {
            m_frames.push_back({m_pending.left(end), m_clock.elapsed()});
            m_pending.remove(0, end + 1);
            end = m_pending.indexOf(QLatin1Char('\n'));
        }
    }

    const QList<Frame>& frames() const { return m_frames; }

    bool has(const QString& text) const
    {
        return std::any_of(m_frames.begin(), m_frames.end(), [&text](const Frame& f) { return f.text == text; });
    }

private:
    QProcess& m_simulator;
    QElapsedTimer m_clock;
    QString m_pending;
    QList<Frame> m_frames;
};

// A download killed while the logger sends a block leaves the rest of that reply on the line;
// the next connection waits it out instead of taking it for the answer to its first command.
TEST(CliInterruptedDownload, StatusRightAfterAKilledDownloadSucceedsAtTheFirstTry)
{
    RunningSimulator simulator(QStringLiteral(KELVARIN_SIM_PROGRAM),
                               {"--paced", "--records", "3000", "--verbose"});
    ASSERT_TRUE(simulator.path.startsWith("/dev/")) << simulator.path.toStdString();
    FrameLog log(simulator.process);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    QProcess download;
    download.start(QStringLiteral(KELVARIN_CLI_PATH),
                   {"--port", simulator.path, "download", "-o", folder.filePath("killed.csv")});
    ASSERT_TRUE(download.waitForStarted(10000));
    // The logger answers the second block at once; the program dies as the reply comes in.
    const QString block = QStringLiteral("21 03E907D0");
    ASSERT_TRUE(ServeEventsUntil([&] { return log.has(block); }, 60000));
    download.kill();
    ASSERT_TRUE(download.waitForFinished(10000));
    const qsizetype killedAt = log.frames().size();
    const qint64 blockAskedMs = log.frames().back().ms;

    const CliTest::Result status = CliTest::RunServing({"--port", simulator.path, "status"});
    EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
    EXPECT_TRUE(status.err.isEmpty()) << status.err.toStdString();
    EXPECT_EQ(status.out.split('\n', Qt::SkipEmptyParts).size(), 21) << status.out.toStdString();

    ServeEventsUntil([] { return false; }, 300);
    // The model query once and the status list once: nothing was sent again.
    QStringList frames;
    for (const FrameLog::Frame& frame : log.frames().mid(killedAt))
        frames << frame.text;
    const QStringList expected = {"00 ", "00 ", "02 ", "12 ", "13 ", "15 ", "23 ", "42 ",
                                  "44 ", "45 ", "47 ", "49 ", "50 ", "1A ", "1B "};
    ASSERT_EQ(frames, expected);
    // The block's reply, 9003 bytes at 11520 a second, had passed before the first command.
    EXPECT_GE(log.frames().at(killedAt).ms - blockAskedMs, 770);
}

} // namespace
