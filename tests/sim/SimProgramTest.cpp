#include "PtyClient.h"
#include "RunningSimulator.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString Program = QStringLiteral(KELVARIN_SIM_PROGRAM);

QByteArray HexRecords(int n)
{
    return QByteArray::number(n * 4, 16).toUpper().rightJustified(4, '0');
}

TEST(SimProgramTest, ServesTheChosenLoggerUntilTerminated)
{
    RunningSimulator sim(Program, { "--model", "QY-810TK", "--records", "1234", "--name", "Ov1",
                                    "--firmware", "2.11", "--interval", "2", "--minutes", "--downloaded" });
    ASSERT_TRUE(sim.path.startsWith("/dev/")) << sim.path.toStdString();
    PtyClient client(sim.path);
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.exchange("00"), "00 QY-810TK2B\r");
    EXPECT_EQ(client.exchange("23"), "23 " + HexRecords(1234) + "\r");
    EXPECT_EQ(client.exchange("44"), "44 0000\r");
    EXPECT_EQ(client.exchange("47"), "47 4F763120\r");
    EXPECT_EQ(client.exchange("12"), "12 0102\r");
    EXPECT_EQ(client.exchange("49"), "49 01\r");
    EXPECT_EQ(client.exchange("42"), "42 00\r");
    EXPECT_EQ(client.exchange("1A"), "ERR\r");
    const QByteArray block = client.exchange("21", "000104D2");
    EXPECT_EQ(block.mid(3).chopped(1).split(',').size(), 1234);

    sim.process.terminate();
    ASSERT_TRUE(sim.process.waitForFinished(10000));
    EXPECT_EQ(sim.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process.exitCode(), 0);
}

TEST(SimProgramTest, LoopMemoryWithWrapsReportsTheWritePosition)
{
    RunningSimulator sim(Program, { "--loop", "--wraps", "2", "--records", "100", "--recording" });
    PtyClient client(sim.path);
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(client.exchange("44"), "44 0102\r");
    EXPECT_EQ(client.exchange("23"), "23 " + HexRecords(100) + "\r");
    EXPECT_EQ(client.exchange("50"), "50 01\r");
    EXPECT_EQ(client.exchange("42"), "42 01\r");
    EXPECT_EQ(client.exchange("21", "3A983A98").size(), 3 + 8 + 1);
}

TEST(SimProgramTest, LinkPointsToTheTerminalAndGoesAtExit)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("logger");
    RunningSimulator sim(Program, { "--link", link, "--err-replies", "1" });
    ASSERT_FALSE(sim.path.isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.path);
    PtyClient client(link);
    EXPECT_EQ(client.exchange("00"), "ERR\r");
    EXPECT_EQ(client.exchange("00"), "00 KV710-TH12\r");
    sim.process.terminate();
    ASSERT_TRUE(sim.process.waitForFinished(10000));
    EXPECT_EQ(sim.process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
}

class SimProgramSignalTest : public testing::TestWithParam<int> {};

TEST_P(SimProgramSignalTest, StopsCleanlyOnTheSignal)
{
    RunningSimulator sim(Program, {});
    ASSERT_FALSE(sim.path.isEmpty());
    PtyClient client(sim.path);
    EXPECT_EQ(client.exchange("50"), "50 00\r");
    ::kill(static_cast<pid_t>(sim.process.processId()), GetParam());
    ASSERT_TRUE(sim.process.waitForFinished(10000));
    EXPECT_EQ(sim.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process.exitCode(), 0);
    client.send("00 \r");
    EXPECT_TRUE(client.lineFailed());
}

INSTANTIATE_TEST_SUITE_P(Signals, SimProgramSignalTest, testing::Values(SIGINT, SIGTERM));

TEST(SimProgramTest, CorruptRecordChangesOneDigitOfThatRecordInItsNextReadOnly)
{
    RunningSimulator sim(Program, { "--records", "20", "--corrupt-record", "7" });
    PtyClient client(sim.path);
    ASSERT_TRUE(client.isOpen());
    const QByteArray otherRecords = client.exchange("21", "00080014");
    const QByteArray corrupted = client.exchange("21", "00010014");
    const QByteArray clean = client.exchange("21", "00010014");
    EXPECT_EQ(client.exchange("21", "00080014"), otherRecords);
    ASSERT_EQ(corrupted.size(), clean.size());
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        if (corrupted[i] != clean[i])
            changed << i;
    }
    EXPECT_EQ(changed, QList<qsizetype>{ 3 + 6 * 9 }) << "the first digit of record 7";
}

TEST(SimProgramTest, HelpNamesEveryOption)
{
    QProcess process;
    process.start(Program, { "--help" });
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray help = process.readAllStandardOutput();
    for (const char* option : { "--model", "--records", "--loop", "--wraps", "--paced", "--name",
                                "--interval", "--minutes", "--recording", "--clock", "--link",
                                "--corrupt-record" })
        EXPECT_TRUE(help.contains(option)) << option;
}

TEST(SimProgramTest, MistakesAreReportedAndNothingIsServed)
{
    const QStringList mistakes[] = {
        { "--model", "KV999" },       { "--records", "15001" },         { "--records", "x" },
        { "--wraps", "1", "--records", "5" }, { "--loop", "--wraps", "1" }, { "--name", "TOOLONG" },
        { "--name", "" },             { "--firmware", "16.0" },         { "--interval", "1" },
        { "--model", "KV810-TK", "--interval", "4" }, { "--clock", "yesterday" }, { "stray" },
        { "--no-such-option" },       { "--corrupt-record", "15001" },  { "--corrupt-record", "-1" },
    };
    for (const QStringList& arguments : mistakes) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        process.start(Program, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
    }
}

} // namespace
