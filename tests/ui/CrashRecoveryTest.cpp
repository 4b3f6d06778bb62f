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

#include <optional>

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

    QString JournalFolder() const { return Folder("data") + QStringLiteral("/Kelvarin Control/journal"); }

    // The journals of one kind: "realtime" or "download".
    QStringList Journals(const QString& kind) const
    {
        return QDir(JournalFolder()).entryList({kind + QStringLiteral("-*.journal")}, QDir::Files);
    }

    // The samples of the one real-time journal (the download before the recording has its
    // own): its complete lines after the head.
    int JournalledSamples() const
    {
        const QStringList journals = Journals(QStringLiteral("realtime"));
        if (journals.size() != 1)
            return -1;
        QFile file(JournalFolder() + QLatin1Char('/') + journals.front());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return static_cast<int>(file.readAll().count('\n')) - JournalHeadLines;
    }

    // Starts the program again and waits for its note on the data set it recovered whose
    // caption begins with `caption`: the caption and the count of samples.
    QRegularExpressionMatch Recovered(QProcess& program, const QString& caption, QString& log) const
    {
        StartProgram(program, QString());
        if (!program.waitForStarted(10000))
            return {};
        const QRegularExpression recovered(QStringLiteral("recovered \"(%1[^\"]*)\" with (\\d+) samples").arg(caption));
        QRegularExpressionMatch match;
        const bool ended = QTest::qWaitFor(
            [&] {
                program.waitForReadyRead(50);
                log += QString::fromLocal8Bit(program.readAllStandardError());
                match = recovered.match(log);
                return match.hasMatch() || program.state() == QProcess::NotRunning;
            },
            30000);
        End(program);
        return ended ? match : QRegularExpressionMatch();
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
    StartProgram(first, QStringLiteral("LogCommand_1,RealCommand,IntervalCombo=2,ActionCommand_0"));
    ASSERT_TRUE(first.waitForStarted(10000));
    const bool recorded = QTest::qWaitFor([&] { return JournalledSamples() >= SamplesBeforeCrash; }, 60000);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    const QString firstLog = QString::fromLocal8Bit(first.readAllStandardError());
    ASSERT_TRUE(recorded) << firstLog.toStdString();
    const int journalled = JournalledSamples();
    ASSERT_GE(journalled, SamplesBeforeCrash);

    QProcess second;
    QString log;
    const QRegularExpressionMatch match = Recovered(second, QStringLiteral("Realtime data - "), log);
    ASSERT_TRUE(match.hasMatch()) << log.toStdString();
    EXPECT_EQ(match.captured(2).toInt(), journalled) << log.toStdString();
    EXPECT_TRUE(match.captured(1).contains(QStringLiteral("Recognition name:"))) << log.toStdString();
    EXPECT_TRUE(match.captured(1).endsWith(QStringLiteral(" (recovered)"))) << log.toStdString();
    EXPECT_EQ(JournalledSamples(), journalled) << "the journal stays until the window's data are saved";
}

TEST_F(CrashRecovery, ADownloadKilledBeforeItWasSavedComesBackAtTheNextStartWithEveryRecord)
{
    QProcess first;
    // Stop the demo logger's recording and download it into a window, never saved.
    StartProgram(first, QStringLiteral("LogCommand_1"));
    ASSERT_TRUE(first.waitForStarted(10000));
    const bool kept = QTest::qWaitFor([&] { return Journals(QStringLiteral("download")).size() == 1; }, 60000);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_TRUE(kept) << QString::fromLocal8Bit(first.readAllStandardError()).toStdString();
    const QString journal = JournalFolder() + QLatin1Char('/') + Journals(QStringLiteral("download")).front();
    const std::optional<RealTimeJournal::Recovered> downloaded = RealTimeJournal::Read(journal);
    ASSERT_TRUE(downloaded);
    // The status read before the blocks: every record the logger held.
    const int records = downloaded->hard_stat[StatusSlot::RecordCount].toInt();
    ASSERT_GT(records, 0);
    EXPECT_EQ(downloaded->sampleCount(), records);

    QProcess second;
    QString log;
    const QRegularExpressionMatch match = Recovered(second, QStringLiteral("Download data - "), log);
    ASSERT_TRUE(match.hasMatch()) << log.toStdString();
    EXPECT_EQ(match.captured(2).toInt(), records) << log.toStdString();
    // Named by the logger and the time of the download, and marked as recovered.
    EXPECT_EQ(match.captured(1), QStringLiteral("Download data - ")
                                     + downloaded->hard_stat[StatusSlot::RecognitionName].toText() + QLatin1Char(' ')
                                     + downloaded->hard_stat[StatusSlot::LoggerClock].toText()
                                     + QStringLiteral(" (recovered)"))
        << log.toStdString();
    EXPECT_TRUE(QFile::exists(journal)) << "the journal stays until the window's data are saved";
}

// Should the front end make no window for a journal, the user is told which stay on disk
// rather than seeing nothing.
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
    mainForm->SetDataWindowFactory([]() -> HostedDataWindow* { return nullptr; });
    EXPECT_TRUE(DataForm::OpenRecoveredJournals(core(), mainForm.get()).empty());
    EXPECT_TRUE(forms.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QFileInfo(path).fileName())) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("kelvarin-cli recover")));
    EXPECT_EQ(dialogs.owners.value(0), mainForm.get());
    EXPECT_TRUE(RealTimeJournal::Discard(path));
}

} // namespace
