/*
 * Checks that the data window reports a failure and keeps its data when something around it fails.
 * The cases are a save onto a nearly full disk, a journal folder that cannot be made, and opening
 * a named pipe or a device. Each test starts from SetUp's main window, which makes data windows
 * and records them in `forms`. It acts through controls or direct calls, then reads the messages
 * the scripted dialogs collected. The answer queues in `dialogs` must be filled before the action
 * that asks, because each question takes the next answer.
 */
#include "DataFormFixture.h"
#include "HandedRecording.h"

#include "ApplicationStatus.h"
#include "FileBytes.h"
#include "HostileFiles.h"
#include "LiveRecording.h"
#include "RealTimeJournal.h"
#include "SmallDisk.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>

namespace {

using FileBytes::ReadAll;
using FileBytes::WriteAll;

class DataFormSafety : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        // StartWithDataForms installs the factory that appends each new DataForm to `forms`, which
        // ShownForm and `forms.last()` read below.
        StartWithDataForms();
        mainForm->resize(1200, 900);
    }

    // A download of 360 samples, a file of about 15 KiB.
    DataForm* OpenDownload()
    {
        // Each vector starts with one head entry before the samples: the channel vectors hold 11,
        // 13 or 14 and the stamps and marks hold 0. All five vectors end at 361 entries.
        std::vector<std::vector<double>> channels{{11}, {13}, {14}};
        std::vector<double> stamps{0.0};
        std::vector<int> marks{0};
        for (int i = 0; i < 360; ++i) {
            // Stamps count in days, so 1/8640 of a day is 10 s and the 360 samples span one hour
            // from 45356.5.
            stamps.push_back(45356.5 + i / 8640.0);
            // Only the first sample carries a mark.
            marks.push_back(i == 0 ? 1 : 0);
            channels[0].push_back(20.0 + i / 100.0);
            channels[1].push_back(50.0 - i / 50.0);
            channels[2].push_back(10.0 + i / 200.0);
        }
        HardStatus status{};
        status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
        status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
        core().DataFormOpen(channels, stamps, marks, DataFormDownload, status);
        return ShownForm();
    }
};

// The save onto a disk without room: the failure message, the earlier file as it was, the
// window open with its data still unsaved.
TEST_F(DataFormSafety, SaveOntoAFullDiskSaysSoAndKeepsTheWindowUnsaved)
{
    SmallDisk disk(64);
    // Without a small mounted disk the full-disk case cannot be made, so the test is skipped with
    // the reason instead of failing.
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = disk.filePath(QStringLiteral("AB12.csv"));
    const QByteArray earlier = "Download data\r\nRecognition name,OLD1\r\n";
    ASSERT_TRUE(WriteAll(path, earlier));
    // About 4096 bytes are left free, far less than the roughly 15 KiB the download needs, so the
    // write must fail partway.
    ASSERT_TRUE(disk.FillLeaving(4096));
    DataForm* form = OpenDownload();
    ASSERT_NE(form, nullptr);

    // Cleared so that the count of two below holds only the replace question and the failure
    // message.
    dialogs.messages.clear();
    dialogs.saveAnswers = {path};
    // Answers the "already exists" question that follows from choosing the path of the earlier
    // file.
    dialogs.yesNoAnswers = {true}; // replace the earlier file
    QTest::mouseClick(Control<QAbstractButton>(form, QStringLiteral("FileSaveCommand")), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("AB12.csv already exists.")));
    EXPECT_EQ(dialogs.messages.back(), QStringLiteral("The file was not able to be saved: No space left on device"));
    // The earlier file must come through the failed save byte for byte.
    EXPECT_EQ(ReadAll(path), earlier);
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    // The filler files belong to SmallDisk's filling, not to the save.
    left.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("filler-")); });
    EXPECT_EQ(left, QStringList{QStringLiteral("AB12.csv")}) << "no temporary file is left";
    EXPECT_FALSE(form->Data().saved);
    EXPECT_TRUE(form->isVisible());

    // Closing still asks, and Cancel keeps the window.
    dialogs.messages.clear();
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::Cancel};
    // Cancel makes close() return false and leaves the window shown.
    EXPECT_FALSE(HostOf(form)->close());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(form->isVisible());
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    EXPECT_TRUE(HostOf(form)->close());
}

TEST_F(DataFormSafety, AJournalThatCannotBeWrittenIsToldOnceAndTheRecordingGoesOn)
{
    // The journal folder cannot be made: a file has its name.
    const QString folder = RealTimeJournal::Folder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).path()));
    ASSERT_TRUE(WriteAll(folder, "x"));

    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* form = forms.last();
    dialogs.messages.clear();
    form->RealStart(1);
    // One sample after the head entry, then four more one second apart, for five samples in all.
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, 45356.5}, {0, 1}, DataFormRealtime, {}));
    for (int i = 1; i < 5; ++i)
        form->Core()->Live().OneDataSet({{11, 20.0 + i}}, 45356.5 + i / 86400.0);
    // Gives the event loop one turn before the messages are counted.
    QTest::qWait(1);
    // One message for five samples: the journal failure is reported once, not on every sample.
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("Cannot create the journal folder")))
        << dialogs.messages.front().toStdString();
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("The recording goes on without crash protection")));
    EXPECT_EQ(form->Data().sample_count, 5);
    EXPECT_EQ(core().GetRealDataForm(), form) << "still recording";

    // One No for the question RealEnd asks about saving and one for the question the close asks
    // again.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    form->RealEnd();
    EXPECT_TRUE(HostOf(form)->close());
    // Removes the blocking file so that later tests can create the journal folder.
    QFile::remove(folder);
}

// Opening a pipe named like a data file froze the window in open(); the watchdog turns a
// blocked open into a failure instead of a hang.
TEST_F(DataFormSafety, OpeningAPipeOrADeviceSaysWhyAtOnce)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_TRUE(HostileFiles::MakeFifo(pipe));
    const QString zero = dir.filePath(QStringLiteral("zero.csv"));
    ASSERT_TRUE(HostileFiles::LinkToDevZero(zero));
    // Fires if nothing opens the pipe's other end within 5 s, which would mean the open blocked
    // waiting for a writer.
    const HostileFiles::FifoWatchdog watchdog(pipe, std::chrono::seconds(5));
    dialogs.messages.clear();
    mainForm->OpenFiles({pipe, zero});
    EXPECT_FALSE(watchdog.fired()) << "the open waited for a writer";
    // Both refused files are named in a single message, each with the kind of file it is.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("pipe.csv: not a regular file but a named pipe")))
        << dialogs.messages.front().toStdString();
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("zero.csv: not a regular file but a character device")))
        << dialogs.messages.front().toStdString();
    EXPECT_TRUE(forms.isEmpty());
}

} // namespace
