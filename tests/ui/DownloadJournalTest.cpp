/*
 * Tests the journal a download writes to disk, and the questions Record start asks while a
 * downloaded window is still unsaved. SetUp empties the journal folder, attaches a stopped
 * simulated logger and, through HoldRecords, gives it 120 undownloaded records that the panel has
 * read. DownloadFirst answers the undownloaded question with Yes, so the records open a DataForm.
 * PressRecordStart then presses Record start again and returns the question asked, if any. The
 * tests check when the journal file exists, what it holds, what happens when it cannot be written,
 * and when the start dialog opens.
 */
#include "DataFormFixture.h"
#include "SimulatedLoggerFixture.h"

#include "DevicePanel.h"
#include "KelvarinBaseForm.h"
#include "RealTimeJournal.h"
#include "RecStartForm.h"
#include "SmallDisk.h"
#include "SpanValues.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

namespace {

using Answer = DialogBackend::Answer;

constexpr int Records = 120;

// The program with the simulated logger stopped, holding records never downloaded, the
// device panel and the program's data windows; downloads keep their journal.
class DownloadJournal : public SimulatedLoggerFixture<DataFormFixture> {
protected:
    void StartWindows() override { StartWithDataForms(); }

    void SetUp() override
    {
        SimulatedLoggerFixture::SetUp();
        // Starts from an empty journal folder, so journals from other runs are neither found nor
        // counted.
        QDir(RealTimeJournal::Folder()).removeRecursively();
        panel = new KelvarinBaseForm(core());
        mainForm->SetDevicePanel(panel);
        ASSERT_TRUE(logger->start());
        adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
        ASSERT_NO_FATAL_FAILURE(HoldRecords());
    }

    void TearDown() override
    {
        // QPointer gives null for forms already deleted, and deleting null does nothing, so closed
        // windows are skipped.
        for (const QPointer<DataForm>& form : forms)
            delete form.data();
        // The folder is removed again so that journals left by this test do not reach the next
        // one.
        QDir(RealTimeJournal::Folder()).removeRecursively();
        SimulatedLoggerFixture::TearDown();
    }

    QPushButton* Button(const char* name) const { return panel->findChild<QPushButton*>(QLatin1String(name)); }

    // Ready waits on LogCommand_0, the button the tests press next.
    bool Ready() const { return Idle() && panel->isEnabled() && Button("LogCommand_0")->isEnabled(); }

    // A stopped logger with new records never downloaded, as the panel shows it.
    void HoldRecords()
    {
        logger->state().recording = false;
        logger->fillMemory(Records);
        logger->state().downloaded = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && panel->isEnabled(); }, 30000));
        // The info command refreshes the panel's status; the wait ends only once the core shows
        // all 120 records.
        QTest::mouseClick(Button("KelvarinInfoCommand"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Ready() && core().GetHardStatus()[StatusSlot::RecordCount].toInt() == Records; }, 30000));
    }

    // Record start, answered "download first": the records come into a data window.
    DataForm* DownloadFirst()
    {
        // The form count before the click. The wait needs one more form, the logger marked
        // downloaded and the panel ready.
        const int before = static_cast<int>(forms.size());
        dialogs.yesNoCancelAnswers = {Answer::Yes};
        QTest::mouseClick(Button("LogCommand_0"), Qt::LeftButton);
        // QList::value gives an empty question when none was asked, so the comparison fails
        // instead of reading out of range.
        EXPECT_EQ(dialogs.questions.value(dialogs.questions.size() - 1).text, DevicePanel::UndownloadedQuestion());
        if (!QTest::qWaitFor([&] { return forms.size() > before && Ready() && logger->state().downloaded; }, 60000))
            return nullptr;
        return ShownForm();
    }

    // Record start pressed again: what the panel asks, if anything, and the dialog it opens.
    std::optional<ScriptedDialogs::Question> PressRecordStart(QList<Answer> answers)
    {
        // Returns nullopt when the click asked nothing, detected by an unchanged question count.
        const qsizetype asked = dialogs.questions.size();
        dialogs.yesNoCancelAnswers = std::move(answers);
        QTest::mouseClick(Button("LogCommand_0"), Qt::LeftButton);
        if (dialogs.questions.size() == asked)
            return std::nullopt;
        return dialogs.questions.last();
    }

    RecStartForm* StartDialog() const { return panel->findChild<RecStartForm*>(); }

    KelvarinBaseForm* panel = nullptr;
    // Holds the files the save answers name, and is removed together with the fixture.
    QTemporaryDir folder;
};

TEST_F(DownloadJournal, ARecordStartAsksToSaveADownloadNotSavedYet)
{
    struct Case {
        const char* what;
        Answer answer;
        QString saveAs; // empty: the file chooser is cancelled
        bool saved;
        bool dialogOpens;
    };
    // Cancel and a cancelled file chooser both start nothing. No and a completed save both open
    // the start dialog, and only the save removes the journal.
    const Case cases[] = {
        {"Escape or Cancel starts nothing", Answer::Cancel, QString(), false, false},
        {"No goes on to the start without saving", Answer::No, QString(), false, true},
        {"Yes saves first, then goes on", Answer::Yes, folder.filePath(QStringLiteral("first.csv")), true, true},
        {"Yes with the file chooser cancelled starts nothing", Answer::Yes, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataForm* form = DownloadFirst();
        ASSERT_NE(form, nullptr);
        const QString journal = form->Journal();
        ASSERT_TRUE(QFile::exists(journal));

        dialogs.saveAnswers = c.saveAs.isEmpty() ? QStringList() : QStringList{c.saveAs};
        const QString caption = form->Caption();
        const std::optional<ScriptedDialogs::Question> question = PressRecordStart({c.answer});
        ASSERT_TRUE(question) << "the second press went straight on";
        EXPECT_EQ(question->text, DevicePanel::UnsavedDownloadQuestion(caption));
        EXPECT_TRUE(question->text.contains(QStringLiteral("Download data - AB12 ")))
            << question->text.toStdString();
        EXPECT_EQ(question->keep, Answer::Yes) << "saving first is the default";
        EXPECT_TRUE(question->withCancel) << "Escape gives Cancel";
        // Two questions: the undownloaded one from DownloadFirst and the unsaved-download one.
        EXPECT_EQ(dialogs.questions.size(), 2) << "the undownloaded question is not asked again";

        EXPECT_EQ(form->Data().saved, c.saved);
        EXPECT_EQ(QFile::exists(c.saveAs), c.saved);
        EXPECT_EQ(QFile::exists(journal), !c.saved) << "the journal goes once the data are saved";
        ASSERT_EQ(StartDialog() != nullptr, c.dialogOpens);
        EXPECT_EQ(logger->state().recordCount, Records) << "the logger still holds its records";
        if (c.dialogOpens) {
            // Starting the recording clears the logger's memory, so its record count must drop
            // below 120.
            QTest::mouseClick(StartDialog()->findChild<QPushButton*>(QStringLiteral("ActionCommand_0")),
                              Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && logger->state().recording; }, 30000));
            EXPECT_LT(logger->state().recordCount, Records) << "a new recording in a cleared memory";
        }

        // Closed without saving: its journal goes with it.
        dialogs.yesNoCancelAnswers = {Answer::No};
        EXPECT_TRUE(HostOf(form)->close());
        EXPECT_FALSE(QFile::exists(journal));
        dialogs.questions.clear();
        ASSERT_NO_FATAL_FAILURE(HoldRecords());
    }
}

TEST_F(DownloadJournal, ASavedDownloadAsksNothingMore)
{
    DataForm* form = DownloadFirst();
    ASSERT_NE(form, nullptr);
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("saved.csv"))};
    // Saving clears the form's journal path, so a Record start with no scripted answers asks
    // nothing and opens the dialog.
    ASSERT_TRUE(form->FileSaveCommand());
    EXPECT_TRUE(form->Journal().isEmpty());

    EXPECT_FALSE(PressRecordStart({}));
    EXPECT_NE(StartDialog(), nullptr);
}

// The download is on the disk, in its journal, before the logger is told that it was
// downloaded; it stays there until the window's data are saved or declined.
TEST_F(DownloadJournal, TheJournalHoldsEveryRecordUntilSavedOrDeclined)
{
    DataForm* form = DownloadFirst();
    ASSERT_NE(form, nullptr);
    // The journal read back must match the window's data: form type 0, 120 samples, the same
    // set_date and the same channels.
    const std::optional<RealTimeJournal::Recovered> kept = RealTimeJournal::Read(form->Journal());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data_form_type, 0);
    EXPECT_EQ(kept->sampleCount(), Records);
    EXPECT_EQ(kept->set_date, AsVector(form->Data().set_date));
    EXPECT_EQ(kept->channels, form->Data().ChannelArrays());
    // Find lists nothing while an open window still owns its journal.
    EXPECT_TRUE(RealTimeJournal::Find().isEmpty()) << "not offered while the window holds it";

    // Cancel keeps window and journal; No closes the window and removes it.
    const QString journal = form->Journal();
    dialogs.yesNoCancelAnswers = {Answer::Cancel};
    // Cancel makes close return false and keeps the journal; No closes the window and deletes the
    // journal.
    EXPECT_FALSE(HostOf(form)->close());
    EXPECT_TRUE(QFile::exists(journal));
    dialogs.yesNoCancelAnswers = {Answer::No};
    EXPECT_TRUE(HostOf(form)->close());
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(DownloadJournal, AJournalThatCannotBeWrittenLeavesTheRecordsNotDownloaded)
{
    // A small disk mounted at the journal folder; the test is skipped where it cannot be mounted.
    SmallDisk disk(64, RealTimeJournal::Folder());
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    // Room for the journal's lock, none for the journal.
    ASSERT_TRUE(disk.FillLeaving(4096));
    // Clears the frame log so the check below sees only frames from this download.
    logger->clearReceivedFrames();

    const int before = static_cast<int>(forms.size());
    dialogs.yesNoCancelAnswers = {Answer::Yes};
    QTest::mouseClick(Button("LogCommand_0"), Qt::LeftButton);
    // The question asked, then the message about the journal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms.size() > before && Ready() && dialogs.messages.size() == 2; }, 60000))
        << dialogs.messages.join(u'|').toStdString();
    DataForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Data().sample_count, Records) << "the window shows the records all the same";
    EXPECT_TRUE(form->Journal().isEmpty());
    EXPECT_TRUE(dialogs.messages[1].contains(QStringLiteral("No space left on device"))) << dialogs.messages[1].toStdString();
    EXPECT_TRUE(dialogs.messages[1].contains(QStringLiteral("marked as not downloaded"))) << dialogs.messages[1].toStdString();
    // No frame containing 48 01 was received, and the logger stays not downloaded, so the records
    // remain on it.
    EXPECT_FALSE(logger->receivedFrames().join(u'|').contains(QStringLiteral("48 01")));
    EXPECT_FALSE(logger->state().downloaded);
}

} // namespace
