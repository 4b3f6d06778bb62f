/*
 * Tests cancelling a download of a stopped simulated logger from the progress dialog of the device
 * panel. SetUp fills the logger with 4000 records that were never downloaded, paces its replies
 * and attaches it, then waits until the panel shows the count. The tests press LogCommand_1 and
 * watch three things: the frames the logger received, the core's status and the progress form.
 * Cancel must stop the reading without marking the logger downloaded, and the cancel button must
 * be hidden once data fill a window.
 */
#include "MainFormFixture.h"
#include "SimulatedLoggerFixture.h"

#include "AccessibilityCheck.h"
#include "KelvarinBaseForm.h"
#include "MessageForm.h"

#include <QPushButton>

namespace {

constexpr int Records = 4000;

// A stopped logger holding records never downloaded, sending its replies at the real line
// speed (a block takes about 0.8 s), with the device panel.
class DownloadCancel : public SimulatedLoggerFixture<MainFormFixture> {
protected:
    // Only the main window is started here; the device panel is added in SetUp.
    void StartWindows() override { Start(); }

    void SetUp() override
    {
        SimulatedLoggerFixture::SetUp();
        panel = new KelvarinBaseForm(core());
        mainForm->SetDevicePanel(panel);
        // The logger gets its contents before it is attached, so the first status the panel reads
        // already holds 4000 undownloaded records.
        ASSERT_TRUE(logger->start());
        logger->state().recording = false;
        logger->fillMemory(Records);
        logger->state().downloaded = false;
        // Paced replies slow the transfer enough for the test to press Cancel in the middle of a
        // download.
        logger->faults().paced = true;
        adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
        // The wait needs both the panel ready and the core's record count at 4000, so the first
        // status read has finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Ready() && RecordCount() == Records; }, 30000));
    }

    QPushButton* Button(const char* name) const { return panel->findChild<QPushButton*>(QLatin1String(name)); }
    bool Ready() const { return Idle() && panel->isEnabled() && Button("KelvarinInfoCommand")->isEnabled(); }
    int RecordCount() const { return core().GetHardStatus()[StatusSlot::RecordCount].toInt(); }
    // Counts the frames the logger received whose text starts with the given prefix, trailing
    // space included.
    qsizetype FramesOf(const QString& code) const
    {
        const QStringList frames = logger->receivedFrames();
        return std::count_if(frames.begin(), frames.end(), [&](const QString& f) { return f.startsWith(code); });
    }

    KelvarinBaseForm* panel = nullptr;
};

TEST_F(DownloadCancel, CancelStopsAtTheNextBlockAndLeavesTheDataNotDownloaded)
{
    QTest::mouseClick(Button("LogCommand_1"), Qt::LeftButton);
    MessageForm& progress = mainForm->messageForm();
    auto* cancel = progress.findChild<QPushButton*>(QStringLiteral("CancelCommand"));
    ASSERT_NE(cancel, nullptr);
    // Waits until Cancel shows and at least one frame beginning 21 has been received, so the
    // cancel lands during the transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->isVisible() && FramesOf(QStringLiteral("21 ")) >= 1; }, 30000));
    ExpectAccessible(&progress);
    SavePicture(progress, QStringLiteral("download-progress-cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready() && !progress.isVisible(); }, 30000));
    // With 4000 records the bound is 4: fewer frames beginning 21 than that may have been
    // received.
    EXPECT_LT(FramesOf(QStringLiteral("21 ")), Records / 1000) << "the blocks after the cancel are not read";
    EXPECT_EQ(FramesOf(QStringLiteral("48 ")), 0) << "the logger is not marked downloaded";
    EXPECT_FALSE(logger->state().downloaded);
    EXPECT_TRUE(windows.made.isEmpty()) << "no data window for part of a recording";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_TRUE(mainForm->mdiArea()->isEnabled());
    EXPECT_EQ(core().GetHardStatus()[StatusSlot::DownloadMark].toInt(), StatusWord::NotDownloaded);

    // The logger answers the next command as if nothing had happened.
    logger->clearReceivedFrames();
    QTest::mouseClick(Button("KelvarinInfoCommand"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready() && FramesOf(QStringLiteral("1B ")) == 1; }, 30000));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(core().GetHardStatus()[StatusSlot::Model].toText(), QStringLiteral("KV710-TH"));
    EXPECT_EQ(RecordCount(), Records);
    EXPECT_EQ(core().GetHardStatus()[StatusSlot::DownloadMark].toInt(), StatusWord::NotDownloaded);
    // Exactly one frame beginning 00 after the clear.
    EXPECT_EQ(FramesOf(QStringLiteral("00 ")), 1) << "one status list, nothing sent again";
}

TEST_F(DownloadCancel, TheProgressOffersNoCancelOnceTheDataFillTheWindow)
{
    bool cancelWhileFilling = true;
    // The hook runs while a data window is being filled; it refreshes the progress and records
    // whether Cancel is visible at that moment.
    windows.prepare = [&](TestDataWindow& window) {
        window.whileFilling = [&](TestDataWindow&) {
            core().ProgressUpdate();
            cancelWhileFilling =
                mainForm->messageForm().findChild<QPushButton*>(QStringLiteral("CancelCommand"))->isVisible();
        };
    };
    // Unpaced, so the whole 4000-record download finishes within the wait.
    logger->faults().paced = false;
    QTest::mouseClick(Button("LogCommand_1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.made.isEmpty() && Ready() && logger->state().downloaded; }, 60000));
    EXPECT_FALSE(cancelWhileFilling);
    EXPECT_FALSE(mainForm->messageForm().findChild<QPushButton*>(QStringLiteral("CancelCommand"))->isVisible());
}

} // namespace
