#include "MainFormFixture.h"

#include "SingleInstance.h"

#include <QFile>
#include <QHostInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>

namespace {

class SingleInstanceTest : public MainFormFixture {
protected:
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    QTemporaryDir runtime;
};

TEST_F(SingleInstanceTest, OnlyTheFirstClaims)
{
    SingleInstance first(runtime.path());
    SingleInstance second(runtime.path());
    EXPECT_TRUE(first.Claim());
    EXPECT_FALSE(second.Claim());
}

TEST_F(SingleInstanceTest, ALockOfACrashedProgramDoesNotBlock)
{
    // A process that has ended leaves its number in a lock it never released.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 deadPid = ended.processId() != 0 ? ended.processId() : 999999;
    SingleInstance instance(runtime.path());
    QFile lock(instance.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QStringLiteral("%1\nkelvarin-control\n%2\n")
                   .arg(deadPid)
                   .arg(QSysInfo::machineHostName())
                   .toUtf8());
    lock.close();
    // And the socket it listened on.
    QFile socket(instance.socketPath());
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    EXPECT_TRUE(instance.Claim());
    EXPECT_TRUE(instance.Listen());
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsFileToTheRunningProgramAndEnds)
{
    Start();
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.Claim());
    ASSERT_TRUE(first.Listen());
    QObject::connect(&first, &SingleInstance::filesHandedOver, mainForm.get(),
                     [this](const QStringList& paths) { mainForm->OpenFiles(paths); });
    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

    QProcess second;
    second.setProcessEnvironment(Environment());
    second.setWorkingDirectory(QStringLiteral(KELVARIN_FILES_FIXTURES));
    // A relative name: the running program gets it made absolute.
    second.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral("lf_only.csv")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.made.isEmpty(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(handedOver.count(), 1);
    EXPECT_EQ(handedOver.front().front().toStringList(),
              QStringList{QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv")});
    EXPECT_TRUE(windows.made.front()->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

} // namespace
