#include "DataFormFixture.h"

#include "ApplicationStatus.h"
#include "RealTimeJournal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int JournalHeadLines = 4; // magic, interval, status, kinds
constexpr int SamplesBeforeCrash = 3;

// The real windowed program with a simulated logger, in folders of its own.
class CrashRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"run", "home", "data", "config"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(Folder("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Folder(const char* name) const { return root.filePath(QLatin1String(name)); }

    QProcessEnvironment Environment(const QString& clicks) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder("run"));
        environment.insert(QStringLiteral("HOME"), Folder("home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (clicks.isEmpty())
            environment.remove(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"));
        else
            environment.insert(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"), clicks);
        return environment;
    }

    void StartProgram(QProcess& program, const QString& clicks) const
    {
        program.setProcessEnvironment(Environment(clicks));
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral("--demo")});
    }

    QStringList Journals() const
    {
        return QDir(Folder("data") + QStringLiteral("/Kelvarin Control/journal"))
            .entryList({QStringLiteral("*.journal")}, QDir::Files);
    }

    // The samples of the one journal: its complete lines after the head.
    int JournalledSamples() const
    {
        const QStringList journals = Journals();
        if (journals.size() != 1)
            return -1;
        QFile file(Folder("data") + QStringLiteral("/Kelvarin Control/journal/") + journals.front());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(file.readAll().count('\n')) - JournalHeadLines;
    }

    static void End(QProcess& program)
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.kill();
        program.waitForFinished(5000);
    }

    QTemporaryDir root;
};

TEST_F(CrashRecovery, ARecordingKilledMidwayComesBackAtTheNextStartWithEverySample)
{
    QProcess first;
    // Stop the demo logger's own recording (download), then record in real time every 2 s.
    StartProgram(first, QStringLiteral("LogCommand_1,RealCommand,IntervalCombo=2Second,ActionCommand_0"));
    ASSERT_TRUE(first.waitForStarted(10000));
    const bool recorded = QTest::qWaitFor([&] { return JournalledSamples() >= SamplesBeforeCrash; }, 60000);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    const QString firstLog = QString::fromLocal8Bit(first.readAllStandardError());
    ASSERT_TRUE(recorded) << firstLog.toStdString();
    const int journalled = JournalledSamples();
    ASSERT_GE(journalled, SamplesBeforeCrash);

    QProcess second;
    StartProgram(second, QString());
    ASSERT_TRUE(second.waitForStarted(10000));
    QString log;
    const QRegularExpression recovered(QStringLiteral("recovered \"(Realtime data - [^\"]*)\" with (\\d+) samples"));
    QRegularExpressionMatch match;
    const bool ended = QTest::qWaitFor(
        [&] {
            second.waitForReadyRead(50);
            log += QString::fromLocal8Bit(second.readAllStandardError());
            match = recovered.match(log);
            return match.hasMatch() || second.state() == QProcess::NotRunning;
        },
        30000);
    End(second);
    ASSERT_TRUE(ended && match.hasMatch()) << log.toStdString();
    EXPECT_EQ(match.captured(2).toInt(), journalled) << log.toStdString();
    EXPECT_TRUE(match.captured(1).contains(QStringLiteral("Recognition name:"))) << log.toStdString();
    EXPECT_EQ(JournalledSamples(), journalled) << "the journal stays until the window's data are saved";
}

// Should the journals ever be offered before the windows are the core's front end, the user
// is told which stay on disk rather than seeing nothing.
class RecoveryWithoutWindows : public DataFormFixture {};

TEST_F(RecoveryWithoutWindows, SaysWhichRecordingsCouldNotBeOpened)
{
    QString path;
    {
        RealTimeJournal journal;
        ASSERT_TRUE(journal.Begin(QStringLiteral("1Second "), {{11, 20.0}}, 45356.5, 1, {}));
        path = journal.path();
    }
    StartWithDataForms();
    ApplicationStatus::SetFrontEnd(nullptr);
    EXPECT_TRUE(DataForm::OpenRecoveredJournals(mainForm.get()).empty());
    EXPECT_TRUE(forms.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QFileInfo(path).fileName())) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("kelvarin-cli recover")));
    EXPECT_EQ(dialogs.owners.value(0), mainForm.get());
    EXPECT_TRUE(RealTimeJournal::Discard(path));
}

} // namespace
