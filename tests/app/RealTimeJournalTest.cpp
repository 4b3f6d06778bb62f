#include "RealTimeJournal.h"

#include "ApplicationCore.h"
#include "RecordingFrontEnd.h"

#include <QDir>
#include <QFile>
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

} // namespace
