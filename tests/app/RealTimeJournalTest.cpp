#include "RealTimeJournal.h"

#include "ApplicationCore.h"
#include "RecordingFrontEnd.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <optional>

namespace {

HardStatus WindowStatus()
{
    HardStatus s{};
    s[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[StatusSlot::RecordingStart] = StatusValue::dateTime(45356.5);
    s[StatusSlot::IntervalValue] = StatusValue::number(2);
    s[StatusSlot::IntervalUnit] = StatusValue::number(0);
    s[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("A\tB\n%"));
    return s;
}

std::vector<std::vector<double>> Sample(double t, double h)
{
    return {{11, t}, {13, h}, {14, t - 10}};
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override { QDir(RealTimeJournal::Folder()).removeRecursively(); }
    void TearDown() override { QDir(RealTimeJournal::Folder()).removeRecursively(); }

    // Three samples written; the journal is left open.
    void WriteThree(RealTimeJournal& journal)
    {
        ASSERT_TRUE(journal.Begin(QStringLiteral("2Second "), Sample(20.25, 50.5), 45356.5, 1, WindowStatus()))
            << journal.error().toStdString();
        ASSERT_TRUE(journal.Append(Sample(20.5, 51), 45356.5 + 2.0 / 86400, 0));
        ASSERT_TRUE(journal.Append(Sample(-3.75, 49), 45356.5 + 10.0 / 86400, 2));
    }
};

TEST_F(Journal, ReadsBackEverySampleAndTheStatus)
{
    RealTimeJournal journal;
    WriteThree(journal);
    const std::optional<RealTimeJournal::Recovered> data = RealTimeJournal::Read(journal.path());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->intervalText, QStringLiteral("2Second "));
    ASSERT_EQ(data->sampleCount(), 3);
    EXPECT_EQ(data->set_date, (std::vector<double>{0, 45356.5, 45356.5 + 2.0 / 86400, 45356.5 + 10.0 / 86400}));
    EXPECT_EQ(data->data_type, (std::vector<int>{0, 1, 0, 2}));
    ASSERT_EQ(data->channels.size(), 3u);
    EXPECT_EQ(data->channels[0], (std::vector<double>{11, 20.25, 20.5, -3.75}));
    EXPECT_EQ(data->channels[1], (std::vector<double>{13, 50.5, 51, 49}));
    EXPECT_EQ(data->channels[2], (std::vector<double>{14, 10.25, 10.5, -13.75}));
    HardStatus expected = WindowStatus();
    expected[StatusSlot::RecordCount] = StatusValue::number(3);
    expected[StatusSlot::FirstRecordTime] = StatusValue::dateTime(45356.5);
    expected[StatusSlot::LastRecordTime] = StatusValue::dateTime(45356.5 + 10.0 / 86400);
    EXPECT_EQ(data->hard_stat, expected);
}

TEST_F(Journal, ATornLastLineAndABrokenLineAreLeftOut)
{
    RealTimeJournal journal;
    WriteThree(journal);
    QFile file(journal.path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("45356.6\t0\t1\t2\n"); // a channel short
    file.write("45356.7\t0\t1\tx\t3\n");
    file.write("45356.8\t0\t21.5\t5"); // cut off by the crash
    file.close();
    const auto data = RealTimeJournal::Read(journal.path());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->sampleCount(), 3);
}

TEST_F(Journal, NoJournalNoData)
{
    ASSERT_TRUE(QDir().mkpath(RealTimeJournal::Folder()));
    const QString other = QDir(RealTimeJournal::Folder()).filePath(QStringLiteral("x.journal"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("something else\n45356.8\t0\t21.5\n");
    file.close();
    EXPECT_FALSE(RealTimeJournal::Read(other));
    EXPECT_FALSE(RealTimeJournal::Read(other + QStringLiteral(".missing")));
}

// The status was written with the first sample; a recovered file's record dates are its
// first and its last sample's.
TEST_F(Journal, RecoveredDataAreDatedByTheirFirstAndLastSamples)
{
    // As the recording window has it at the first sample.
    HardStatus status = WindowStatus();
    status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(45356.5);
    status[StatusSlot::LastRecordTime] = StatusValue::dateTime(45356.5);
    RealTimeJournal journal;
    ASSERT_TRUE(journal.Begin(QStringLiteral("2Second "), Sample(20.25, 50.5), 45356.5, 1, status));
    ASSERT_TRUE(journal.Append(Sample(20.5, 51), 45356.5 + 2.0 / 86400, 0));
    ASSERT_TRUE(journal.Append(Sample(21, 52), 45356.5 + 4.0 / 86400, 0));
    const auto data = RealTimeJournal::Read(journal.path());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->sampleCount(), 3);
    EXPECT_EQ(data->hard_stat[StatusSlot::FirstRecordTime], StatusValue::dateTime(45356.5));
    EXPECT_EQ(data->hard_stat[StatusSlot::LastRecordTime], StatusValue::dateTime(45356.5 + 4.0 / 86400));
    EXPECT_EQ(data->hard_stat[StatusSlot::RecordCount], StatusValue::number(3));
}

// A front end that makes no window opens nothing and loses nothing: the journals stay and
// are named.
TEST_F(Journal, JournalsThatGiveNoWindowStayAndAreNamed)
{
    QString path;
    {
        RealTimeJournal journal;
        WriteThree(journal);
        path = journal.path();
    }
    RecordingFrontEnd frontEnd;
    frontEnd.createWindows = false;
    ApplicationCore core(frontEnd);
    QStringList unopened;
    EXPECT_TRUE(RealTimeJournal::OpenRecovered(core, &unopened).empty());
    EXPECT_EQ(unopened, QStringList{path});
    EXPECT_TRUE(QFile::exists(path));

    // Offered again, they are named again.
    unopened.clear();
    EXPECT_TRUE(RealTimeJournal::OpenRecovered(core, &unopened).empty());
    EXPECT_EQ(unopened, QStringList{path});
    EXPECT_TRUE(QFile::exists(path));
}

// A journal that cannot be read is not skipped in silence at start-up: it stays and is named
// with its reason, while a readable one beside it still opens.
TEST_F(Journal, AnUnreadableJournalIsNamedWithItsReason)
{
    QString good;
    {
        RealTimeJournal journal;
        WriteThree(journal);
        good = journal.path();
    }
    const QString bad = QDir(RealTimeJournal::Folder()).filePath(QStringLiteral("torn.journal"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no journal at all\n");
    file.close();

    RecordingFrontEnd frontEnd;
    ApplicationCore core(frontEnd);
    QStringList unopened;
    QStringList reasons;
    const std::vector<RealTimeJournal::Opened> opened = RealTimeJournal::OpenRecovered(core, &unopened, &reasons);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, good);
    EXPECT_EQ(unopened, QStringList{bad});
    EXPECT_EQ(reasons, QStringList{QStringLiteral("not a journal of real-time readings")});
    EXPECT_TRUE(QFile::exists(bad));
}

TEST_F(Journal, ARunningRecordingIsNotOfferedAndARemovedOneIsGone)
{
    RealTimeJournal journal;
    WriteThree(journal);
    EXPECT_TRUE(RealTimeJournal::Find().isEmpty()) << "still being written";
    const QString path = journal.path();
    journal.Remove();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(RealTimeJournal::Find().isEmpty());
}

TEST_F(Journal, LeftBehindJournalsOpenAsRealTimeWindows)
{
    QString path;
    {
        RealTimeJournal journal;
        WriteThree(journal);
        path = journal.path();
        // The lock goes with the object, as with a process that ended; the file stays.
    }
    ASSERT_EQ(RealTimeJournal::Find(), QStringList{path});
    RecordingFrontEnd frontEnd;
    ApplicationCore core(frontEnd);
    const std::vector<RealTimeJournal::Opened> opened = RealTimeJournal::OpenRecovered(core);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, path);
    ASSERT_EQ(frontEnd.windows.size(), 1u);
    EXPECT_EQ(opened[0].window, frontEnd.windows[0].get());
    const auto& all = frontEnd.windows[0]->allDataSets;
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].dataFormType, 1);
    EXPECT_EQ(all[0].setDate.size(), 4u);
    EXPECT_TRUE(QFile::exists(path)) << "kept until the window's data are saved";
    EXPECT_TRUE(RealTimeJournal::Discard(path));
    EXPECT_TRUE(RealTimeJournal::Find().isEmpty());
}

// ---- downloads ----------------------------------------------------------------------------

// 2500 records of a humidity logger as the download hands them to its window.
struct Download {
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    std::vector<double> set_date{0};
    std::vector<int> data_type{0};
    HardStatus status = WindowStatus();

    Download()
    {
        for (int i = 1; i <= 2500; ++i) {
            channels[0].push_back(20.0 + i / 100.0);
            channels[1].push_back(40.0 + (i % 7) * 0.25);
            channels[2].push_back(-i / 3.0);
            set_date.push_back(45356.5 + i * 2.0 / 86400);
            data_type.push_back(i == 1 ? 1 : 0);
        }
        status[StatusSlot::RecordCount] = StatusValue::number(2500);
        status[StatusSlot::DownloadMark] = StatusValue::number(15);
        status[StatusSlot::FirstRecordTime] = StatusValue::dateTime(set_date[1]);
        status[StatusSlot::LastRecordTime] = StatusValue::dateTime(set_date.back());
    }
};

TEST_F(Journal, ADownloadIsKeptWholeAndReadBackAsDownloadData)
{
    const Download download;
    QString path;
    {
        RealTimeJournal journal;
        ASSERT_TRUE(journal.WriteDownload(download.channels, download.set_date, download.data_type, download.status))
            << journal.error().toStdString();
        path = journal.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("download-"))) << path.toStdString();
        EXPECT_TRUE(RealTimeJournal::Find().isEmpty()) << "not offered while its window holds it";
        EXPECT_FALSE(journal.Append({{11, 1}, {13, 2}, {14, 3}}, 45400.0, 0)) << "a download is written once";
    }
    EXPECT_EQ(QDir(RealTimeJournal::Folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()})
        << "nothing else left beside it";
    ASSERT_EQ(RealTimeJournal::Find(), QStringList{path});
    const std::optional<RealTimeJournal::Recovered> data = RealTimeJournal::Read(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data_form_type, 0);
    EXPECT_EQ(data->channels, download.channels);
    EXPECT_EQ(data->set_date, download.set_date);
    EXPECT_EQ(data->data_type, download.data_type);
    EXPECT_EQ(data->hard_stat, download.status);

    RecordingFrontEnd frontEnd;
    ApplicationCore core(frontEnd);
    const std::vector<RealTimeJournal::Opened> opened = RealTimeJournal::OpenRecovered(core);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(frontEnd.windows.size(), 1u);
    EXPECT_EQ(frontEnd.windows[0]->allDataSets.at(0).dataFormType, 0) << "opens as download data";
    EXPECT_EQ(frontEnd.windows[0]->allDataSets.at(0).setDate.size(), 2501u);
}

TEST_F(Journal, AHeldJournalIsNotOfferedAndGoesWithRemove)
{
    const Download download;
    QString path;
    {
        RealTimeJournal journal;
        ASSERT_TRUE(journal.WriteDownload(download.channels, download.set_date, download.data_type, download.status));
        path = journal.path();
    }
    RealTimeJournal held;
    held.Hold(path);
    EXPECT_TRUE(RealTimeJournal::Find().isEmpty()) << "a window shows its data";
    EXPECT_EQ(held.path(), path);
    held.Remove();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(RealTimeJournal::Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Journal, TwoDownloadsInOneSecondKeepJournalsOfTheirOwn)
{
    const Download download;
    RealTimeJournal first;
    RealTimeJournal second;
    ASSERT_TRUE(first.WriteDownload(download.channels, download.set_date, download.data_type, download.status));
    ASSERT_TRUE(second.WriteDownload(download.channels, download.set_date, download.data_type, download.status));
    EXPECT_NE(first.path(), second.path());
    EXPECT_TRUE(RealTimeJournal::Read(first.path()));
    EXPECT_TRUE(RealTimeJournal::Read(second.path()));
}

// A journal as the program wrote them before downloads were kept: still a real-time recording.
TEST_F(Journal, AJournalOfEarlierVersionsStillRecovers)
{
    ASSERT_TRUE(QDir().mkpath(RealTimeJournal::Folder()));
    const QString path = QDir(RealTimeJournal::Folder()).filePath(QStringLiteral("realtime-20240305-132207-4711.journal"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray status = "t:KV710-TH";
    for (int slot = 1; slot < HardStatusSlotCount; ++slot)
        status += slot == 17 ? "\tt:AB12" : "\t";
    file.write("KelvarinJournal 1\ninterval 2Second%20\nstatus " + status + "\nkinds 11 13 14\n"
               "45356.5\t1\t20.25\t50.5\t10.25\n45356.500023148148\t0\t20.5\t51\t10.5\n");
    file.close();
    const std::optional<RealTimeJournal::Recovered> data = RealTimeJournal::Read(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data_form_type, 1);
    EXPECT_EQ(data->intervalText, QStringLiteral("2Second "));
    EXPECT_EQ(data->sampleCount(), 2);
    EXPECT_EQ(data->hard_stat[StatusSlot::RecognitionName].toText(), QStringLiteral("AB12"));
    EXPECT_EQ(data->hard_stat[StatusSlot::RecordCount], StatusValue::number(2));
}

TEST_F(Journal, AJournalOfUnknownDataIsNotReadAsSomethingElse)
{
    ASSERT_TRUE(QDir().mkpath(RealTimeJournal::Folder()));
    const QString path = QDir(RealTimeJournal::Folder()).filePath(QStringLiteral("later.journal"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("KelvarinJournal 1\ndata archive\nstatus \nkinds 11\n45356.5\t1\t20.25\n");
    file.close();
    QString why;
    EXPECT_FALSE(RealTimeJournal::Read(path, &why));
    EXPECT_EQ(why, QStringLiteral("a journal of data this program does not know"));
}

// A full disk leaves no journal and no piece of one: the caller does not mark the download.
TEST_F(Journal, ADownloadThatDoesNotFitLeavesNothing)
{
    SmallDisk disk(64, RealTimeJournal::Folder());
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const Download download;
    RealTimeJournal journal;
    EXPECT_FALSE(journal.WriteDownload(download.channels, download.set_date, download.data_type, download.status));
    EXPECT_TRUE(journal.error().contains(QStringLiteral("No space left on device"))) << journal.error().toStdString();
    EXPECT_FALSE(journal.isOpen());
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    EXPECT_TRUE(RealTimeJournal::DownloadFailureNotice(journal.error()).contains(QStringLiteral("not downloaded")));
}

} // namespace
