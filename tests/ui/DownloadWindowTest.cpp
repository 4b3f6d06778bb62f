/*
 * Tests downloads from a simulated logger that is attached after the program has started. The
 * first test uses the fixture's test windows and watches, through a fill hook and a 5 ms timer,
 * that the progress dialog shows before and during the fill while menus and work area are off. The
 * other two install a factory that builds DataForm windows and check their titles, data and
 * controls. Each test starts the logger, fills its memory and adds it to the adapters. It waits
 * until the core knows the model, then starts CommandZEQ02001::ModeStopDownload through the core.
 */
#include "MainFormFixture.h"
#include "SimulatedLoggerFixture.h"

#include "ApplicationStatus.h"
#include "DataForm.h"
#include "DataInfoPicture.h"
#include "CommandZEQ02001.h"
#include "MessageForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>

namespace {

// The program's start with a simulated logger attached, as --demo starts it, and a
// download into a data window (a test window stands in for the program's data window).
class DownloadWindowTest : public SimulatedLoggerFixture<MainFormFixture> {
protected:
    void StartWindows() override { Start(); }
};

TEST_F(DownloadWindowTest, DownloadOpensADataWindowWhileTheProgressDialogShows)
{
    auto* loggerLine = Find<QLabel>(QStringLiteral("LoggerStatusLabel"));
    // Before any device is attached the status line reads Unconnection.
    EXPECT_EQ(loggerLine->text(), QStringLiteral("Unconnection"));

    ASSERT_TRUE(logger->start());
    logger->fillMemory(1500);
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
    // Waits until the core has read a model from the logger and is idle, so the download starts
    // from a known status.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !core().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }, 30000));
    EXPECT_TRUE(loggerLine->text().startsWith(QStringLiteral("KV710-TH")));

    // Values captured inside the fill hook, because the progress dialog is closed by the time the
    // download ends.
    struct Seen {
        bool progressShown = false;
        bool menusOff = false;
        bool workAreaOff = false;
        double rate = -1;
        QString message;
    } whileFilling;
    windows.prepare = [&](TestDataWindow& window) {
        window.whileFilling = [&](TestDataWindow&) {
            MessageForm& progress = mainForm->messageForm();
            core().ProgressUpdate();
            whileFilling.progressShown = progress.isVisible();
            whileFilling.menusOff = !mainForm->menuBar()->isEnabled();
            whileFilling.workAreaOff = !mainForm->mdiArea()->isEnabled();
            whileFilling.rate = progress.findChild<RatePicture*>()->rate();
            whileFilling.message = progress.findChild<QLabel*>(QStringLiteral("MessageLabel"))->text();
        };
    };
    bool transferShown = false;
    QTimer watch;
    // Polls every 5 ms for the progress form shown while no window exists yet, that is, during the
    // transfer itself.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        transferShown = transferShown || (mainForm->messageForm().isVisible() && windows.made.isEmpty());
    });
    watch.start(5);

    core().CommandModeStart(CommandZEQ02001::ModeStopDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.made.isEmpty() && Idle(); }, 60000));
    watch.stop();

    TestDataWindow* window = windows.made.front();
    EXPECT_EQ(window->samples, 1500);
    EXPECT_EQ(window->channelCount, 3);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(transferShown);
    EXPECT_TRUE(whileFilling.progressShown);
    EXPECT_TRUE(whileFilling.menusOff);
    EXPECT_TRUE(whileFilling.workAreaOff);
    // The rate shown while filling must be at least 50.
    EXPECT_GE(whileFilling.rate, 50.0);
    EXPECT_TRUE(whileFilling.message.endsWith(QStringLiteral("\nData is progressing")));

    EXPECT_FALSE(mainForm->messageForm().isVisible());
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
    EXPECT_TRUE(mainForm->mdiArea()->isEnabled());
    // After WindowCheck, the first window LoadWindowsCollect lists must be the download's host.
    mainForm->WindowCheck();
    EXPECT_EQ(mainForm->LoadWindowsCollect().value(0), HostOf(window));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();

    // Unplugged: the status line says so.
    adapters->removeDevice(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loggerLine->text() == QStringLiteral("Unconnection"); }, 5000));
}

TEST_F(DownloadWindowTest, ADownloadOpensTheProgramsDataWindow)
{
    QPointer<DataForm> form;
    // The factory returns a DataForm. QPointer turns null if the form is deleted, so the wait
    // fails instead of touching a dead form.
    mainForm->SetDataWindowFactory([&]() -> HostedDataWindow* {
        form = new DataForm(mainForm->mdiArea());
        return form.data();
    });
    ASSERT_TRUE(logger->start());
    logger->fillMemory(300);
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !core().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }, 30000));
    const QString name = core().GetHardStatus()[StatusSlot::RecognitionName].toText();

    core().CommandModeStart(CommandZEQ02001::ModeStopDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form && form->isVisible() && Idle(); }, 60000));

    // The title must start with an asterisk and the download prefix, followed by the recognition
    // name and a space.
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("*Download data - ") + name + QLatin1Char(' ')))
        << form->windowTitle().toStdString();
    EXPECT_EQ(form->Data().sample_count, 300);
    const QString info = form->findChild<DataInfoPicture*>()->accessibleDescription();
    EXPECT_TRUE(info.contains(QStringLiteral("Model name: KV710-TH"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Record point: 300"))) << info.toStdString();
    EXPECT_TRUE(form->findChild<QCheckBox*>(QStringLiteral("DataDispCheck_1"))->isChecked());
    EXPECT_FALSE(form->findChild<QCheckBox*>(QStringLiteral("DataDispCheck_2"))->isChecked());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("FileSaveCommand"))->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("G_Right_Command"))->isEnabled());
    EXPECT_EQ(mainForm->dataWindows().value(0), form.data());
}

// Each download of one recording is a window of its own, named by the time it was taken.
TEST_F(DownloadWindowTest, DownloadsOfOneRecordingHaveTitlesThatTellThemApart)
{
    QList<QPointer<DataForm>> downloads;
    mainForm->SetDataWindowFactory([&]() -> HostedDataWindow* {
        auto* form = new DataForm(mainForm->mdiArea());
        downloads.append(form);
        return form;
    });
    // Virtual time lets the test move the logger's clock by hand between downloads.
    logger->setVirtualTime(true);
    ASSERT_TRUE(logger->start());
    logger->fillMemory(120);
    adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !core().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }, 30000));
    const QString name = core().GetHardStatus()[StatusSlot::RecognitionName].toText();
    for (int i = 0; i < 3; ++i) {
        core().CommandModeStart(CommandZEQ02001::ModeStopDownload);
        ASSERT_TRUE(QTest::qWaitFor([&] { return downloads.size() == i + 1 && downloads.last()->isVisible() && Idle(); },
                                    60000))
            << i;
        // Advances the logger's clock, so the next download stores a different LoggerClock.
        logger->advance(1.0 / 1440);
    }
    QStringList titles;
    for (const auto& form : downloads) {
        // Each caption is the fixed prefix, the recognition name and the LoggerClock that the
        // download stored.
        const QString clock = form->Data().hard_stat[StatusSlot::LoggerClock].toText();
        EXPECT_EQ(form->Caption(), QStringLiteral("Download data - ") + name + QLatin1Char(' ') + clock);
        titles << form->Caption();
    }
    titles.removeDuplicates();
    // Three distinct titles must remain after the duplicates are removed.
    EXPECT_EQ(titles.size(), 3) << titles.join(QLatin1Char('|')).toStdString();
}

} // namespace
