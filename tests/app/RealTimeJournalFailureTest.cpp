#include "RealTimeController.h"
#include "RealTimeJournal.h"

#include "Clock.h"
#include "DateTimeValue.h"
#include "HostileFiles.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

const double T0 = DateTimeValue::FromParts(2024, 3, 5, 10, 0);

// A recording whose samples the test stores itself, with the journal on.
class JournalFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(RealTimeJournal::Folder()).removeRecursively();
        Clock::SetNowSource([this] { return now; });
        control.SetRequest([](quint16) {});
        control.SetJournalFailed([this](const QString& why) { told << why; });
        control.Start(1, 500000);
    }
    void TearDown() override
    {
        Clock::SetNowSource(nullptr);
        QDir(RealTimeJournal::Folder()).removeRecursively();
    }

    RealTimeController::Next Store()
    {
        ++stored;
        now = T0 + stored * DateTimeValue::OneSecond;
        const std::vector<std::vector<double>> sample{{11, 20.0 + stored / 100.0}, {13, 50.0}};
        if (stored == 1)
            return control.FirstStored(sample, now, HardStatus{});
        return control.SampleStored(sample, now, control.TakePendingMark(), stored);
    }

    double now = T0;
    int stored = 0;
    QStringList told;
    RealTimeController control;
};

// The disk fills up during the recording: the user is told once, the readings go on, and
// the journal keeps every sample written before.
TEST_F(JournalFailure, AFullDiskIsToldOnceAndTheRecordingGoesOn)
{
    SmallDisk disk(64, RealTimeJournal::Folder());
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Store(), RealTimeController::Next::Continue);
    ASSERT_TRUE(control.journal().isOpen());
    const QString path = control.journal().path();
    ASSERT_TRUE(disk.FillLeaving(0));
    const int beforeFull = stored;
    // Enough samples to fill the journal's last page.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(Store(), RealTimeController::Next::Continue) << stored;
    ASSERT_EQ(told.size(), 1) << "told once";
    EXPECT_TRUE(told.front().contains(QStringLiteral("No space left on device"))) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QDir::toNativeSeparators(path))) << told.front().toStdString();
    EXPECT_TRUE(RealTimeJournal::FailureNotice(told.front()).contains(QStringLiteral("without crash protection")));

    const std::optional<RealTimeJournal::Recovered> kept = RealTimeJournal::Read(path);
    ASSERT_TRUE(kept);
    EXPECT_GE(kept->sampleCount(), beforeFull);
    EXPECT_LT(kept->sampleCount(), stored);
    for (int i = 1; i <= kept->sampleCount(); ++i)
        ASSERT_DOUBLE_EQ(kept->set_date[static_cast<std::size_t>(i)], T0 + i * DateTimeValue::OneSecond) << i;
    control.TakeJournal().Remove();
    EXPECT_FALSE(QFile::exists(path)) << "saved data: the journal goes";
}

TEST_F(JournalFailure, AJournalThatCannotBeginIsToldOnce)
{
    // The folder cannot be made: a file has its name.
    QDir().mkpath(QFileInfo(RealTimeJournal::Folder()).path());
    QFile blocker(RealTimeJournal::Folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Store(), RealTimeController::Next::Continue);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("cannot create the journal folder"))) << told.front().toStdString();
    EXPECT_FALSE(control.journal().isOpen());
    QFile::remove(RealTimeJournal::Folder());
}

// ---- journals that cannot be read ----------------------------------------------------------

struct JournalReadCase {
    const char* name;
    bool (*make)(const QString& path);
    const char* why;
};

void PrintTo(const JournalReadCase& c, std::ostream* os)
{
    *os << c.name;
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

class JournalRead : public ::testing::TestWithParam<JournalReadCase> {};

TEST_P(JournalRead, SaysWhyNothingCameBack)
{
    const JournalReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("realtime-x.journal"));
    ASSERT_TRUE(c.make(path));
    const HostileFiles::FifoWatchdog watchdog(path, 5s);
    QString why;
    EXPECT_FALSE(RealTimeJournal::Read(path, &why));
    EXPECT_FALSE(watchdog.fired()) << "the open waited for a writer";
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, JournalRead,
    ::testing::Values(
        JournalReadCase{"LinkToDevZero", HostileFiles::LinkToDevZero, "not a regular file but a character device"},
        JournalReadCase{"NamedPipe", HostileFiles::MakeFifo, "not a regular file but a named pipe"},
        JournalReadCase{"FarTooLarge", [](const QString& p) { return HostileFiles::MakeSparse(p, 3LL << 30); },
                        "too large for a data file"},
        JournalReadCase{"Missing", [](const QString&) { return true; }, "cannot be read: No such file or directory"},
        JournalReadCase{"LinkLoop", [](const QString& p) { return QFile::link(p, p); },
                        "cannot be read: Too many levels of symbolic links"},
        JournalReadCase{"NoJournal", [](const QString& p) { return WriteText(p, "something else\n45356.8\t0\t21.5\n"); },
                        "not a journal of real-time readings"},
        JournalReadCase{"NoReading",
                        [](const QString& p) { return WriteText(p, "KelvarinJournal 1\ninterval 1Second%20\nkinds 11\n"); },
                        "holds no reading"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
