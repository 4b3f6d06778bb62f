#include "CliRunner.h"
#include "HostileFiles.h"
#include "SmallDisk.h"
#include "ApplicationStatus.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "File.h"
#include "FileBytes.h"
#include "Sensirion.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "Settings.h"
#include "TestPrinters.h"
#include "ThermoCoupleKJis.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using DataFormSupport::Round2;

double DateValue(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)))
        + (hour * 3600 + minute * 60 + second) / 86400.0;
}

class CliLogger : public ::testing::Test {
public:
    void StartLogger(SimModel model)
    {
        logger = std::make_unique<SimLogger>(model);
        logger->setVirtualTime(true);
        ASSERT_TRUE(logger->start());
        ASSERT_TRUE(folder.isValid());
    }

    QStringList Port() const { return {QStringLiteral("--port"), logger->portPath()}; }

    // Frames the program sent after connecting (the status list of the connection and
    // before it left out), without their status lists.
    QStringList SettingFrames() const
    {
        static const QStringList statusCodes = {"00", "02", "12", "13", "15", "23", "42",
                                                "44", "45", "47", "49", "50", "1A", "1B"};
        QStringList frames;
        for (const QString& frame : logger->receivedFrames()) {
            if (!statusCodes.contains(frame.left(2)))
                frames << frame;
        }
        return frames;
    }

    int Count(const QString& frame) const
    {
        return static_cast<int>(logger->receivedFrames().count(frame));
    }

    int CountStartingWith(const QString& head) const
    {
        const QStringList frames = logger->receivedFrames();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                              [&head](const QString& f) { return f.startsWith(head); }));
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Switches a fault on when `code` arrives for the `nth` time.
    void ArmAt(const QString& code, int nth, const std::function<void(SimFaults&)>& fault)
    {
        auto arrivals = std::make_shared<int>(0);
        QObject::connect(logger.get(), &SimLogger::frameReceived, logger.get(),
                         [this, code, nth, fault, arrivals](const QString& frame) {
                             if (frame.startsWith(code) && ++*arrivals == nth)
                                 fault(logger->faults());
                         });
    }

    QTemporaryDir folder;
    std::unique_ptr<SimLogger> logger;
};

// ---- download -------------------------------------------------------------------------

struct DownloadCase {
    const char* name;
    SimModel model;
    const char* unit;
    int records;
    std::vector<int> kinds;
};

void PrintTo(const DownloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliDownload : public CliLogger, public ::testing::WithParamInterface<DownloadCase> {
protected:
    void SetUp() override
    {
        StartLogger(GetParam().model);
        SimState& s = logger->state();
        s.intervalValue = 10;
        s.intervalUnit = 0;
        s.startTime = DateValue(2024, 3, 5, 13, 22, 7);
        s.recordCount = GetParam().records;
        s.writePosition = GetParam().records;
        for (int i = 0; i < GetParam().records; ++i)
            s.memory[static_cast<std::size_t>(i)] = Counts(i + 1);
    }

    int Blocks() const { return (GetParam().records + 999) / 1000; }
    // The CSV file holds every record as the logger holds it, in the unit asked for.
    void ExpectTheLoggersValues(const QString& path);

    static std::pair<quint16, quint16> Counts(int record)
    {
        // Humidity loggers: about 15..35 °C and 30..60 %RH; thermocouple loggers: a few
        // hundred degrees over a cold junction near 20 °C.
        if (SimModelIsHumidity(GetParam().model))
            return {static_cast<quint16>(5500 + (record * 37) % 2000),
                    static_cast<quint16>(1000 + (record * 53) % 700)};
        return {static_cast<quint16>(20000 + (record * 41) % 9000), 0x8000};
    }
};

TEST_P(CliDownload, WritesACsvThatReopensWithTheSameValues)
{
    const DownloadCase& c = GetParam();
    const QString path = Path("download.csv");
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"download", "-o", path, "--unit", c.unit});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("%1 records written").arg(c.records))) << r.out.toStdString();
    EXPECT_TRUE(logger->state().downloaded) << "the logger marked its data";
    EXPECT_EQ(Count("17 "), 1) << "the download stops the recording first";
    EXPECT_EQ(Count("48 01"), 1);
    EXPECT_EQ(CountStartingWith("21 "), Blocks()) << "one read per block, none again";
    ExpectTheLoggersValues(path);
}

// The link has no checksum; a record that its sensor cannot give is read again.
TEST_P(CliDownload, ARecordCorruptedOnceIsReadAgainAndWrittenAsTheLoggerHoldsIt)
{
    const DownloadCase& c = GetParam();
    logger->faults().corruptRecord = (c.records + 1) / 2;
    logger->faults().corruptReads = 1;
    const QString path = Path("download.csv");
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"download", "-o", path, "--unit", c.unit});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_EQ(logger->faults().corruptReads, 0) << "the corruption happened";
    EXPECT_TRUE(logger->state().downloaded);
    EXPECT_EQ(Count("48 01"), 1);
    EXPECT_EQ(CountStartingWith("21 "), Blocks() + 2) << "its block read twice more, until two reads agreed";
    ExpectTheLoggersValues(path);
}

void CliDownload::ExpectTheLoggersValues(const QString& path)
{
    const DownloadCase& c = GetParam();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.hard_stat[StatusSlot::RecognitionName].toText(), "AB12");
    EXPECT_EQ(file.hard_stat[StatusSlot::Model].toText(),
              SimModelName(c.model) == "QY-810TK" ? "QY-810K" : SimModelName(c.model));
    ASSERT_EQ(file.set_date.size(), static_cast<std::size_t>(c.records) + 1);
    ASSERT_EQ(file.channels.size(), c.kinds.size());
    const bool fahrenheit = QString::fromLatin1(c.unit) == "F";
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
        ASSERT_EQ(file.channels[k].size(), static_cast<std::size_t>(c.records) + 1);
        EXPECT_EQ(file.channels[k][0], c.kinds[k]);
    }
    const double start = logger->state().startTime.value();
    for (int i = 1; i <= c.records; ++i) {
        const auto [c1, c2] = Counts(i);
        std::vector<double> expected;
        if (SimModelIsHumidity(c.model)) {
            double rh = 0, tc = 0, dc = 0, tf = 0, df = 0;
            SENSIRION::HumiditySensorConvert(c1, c2, rh, tc, dc, tf, df);
            expected = {Round2(fahrenheit ? tf : tc), Round2(rh), Round2(fahrenheit ? df : dc)};
        } else {
            const double tc = ThermoCouple_K_JIS_Module::SampleTemperature(c1, c2);
            expected = {Round2(fahrenheit ? DataFormSupport::CelsiusToFahrenheit(tc) : tc)};
        }
        for (std::size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(file.channels[k][static_cast<std::size_t>(i)], expected[k]) << i << " " << k;
        const double stamp = start + (i - 1) * 10 * DateTimeValue::OneSecond;
        ASSERT_EQ(DateTimeValue::ToParts(file.set_date[static_cast<std::size_t>(i)]),
                  DateTimeValue::ToParts(stamp))
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, CliDownload,
    ::testing::Values(DownloadCase{"HumidityCelsius", SimModel::KV710_TH, "C", 1500, {11, 13, 14}},
                      DownloadCase{"HumidityFahrenheit", SimModel::QY_710TH, "F", 40, {12, 13, 15}},
                      DownloadCase{"ThermocoupleCelsius", SimModel::KV810_TK, "c", 1001, {11}},
                      DownloadCase{"ThermocoupleFahrenheit", SimModel::QY_810TK, "F", 3, {12}}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnitOptionCase {
    const char* name;
    std::uint8_t stored;
    const char* unitOption; // nullptr: no --unit
    int temperatureKind;
};

class CliUnitOption : public CliLogger, public ::testing::WithParamInterface<UnitOptionCase> {
protected:
    void TearDown() override { Settings::SetStorageFolder({}); }

    // The stored unit in the settings the program finds under `configHome`.
    static std::uint8_t StoredUnit(const QString& configHome)
    {
        Settings::SetStorageFolder(QDir(configHome).filePath(QString::fromLatin1(SettingsKey::AppSection)));
        return ApplicationStatus::GetTempMode();
    }
};

// --unit gives the unit of its run only: the setting the windows keep is neither changed nor
// bypassed for anything else, and without --unit the stored unit applies.
TEST_P(CliUnitOption, GivesTheUnitOfTheRunAndLeavesTheStoredSetting)
{
    const UnitOptionCase& c = GetParam();
    StartLogger(SimModel::KV710_TH);
    SimState& s = logger->state();
    s.recordCount = 5;
    s.writePosition = 5;
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    Settings::SetStorageFolder(QDir(config.path()).filePath(QString::fromLatin1(SettingsKey::AppSection)));
    ApplicationStatus::SetTempMode(c.stored);
    Settings::SetStorageFolder({});

    const QString path = Path("unit.csv");
    QStringList arguments = Port() + QStringList{"download", "-o", path};
    if (c.unitOption)
        arguments << "--unit" << c.unitOption;
    const CliTest::Result r = CliTest::RunServing(arguments, {}, {}, config.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    ASSERT_FALSE(file.channels.empty());
    EXPECT_EQ(file.channels[0][0], c.temperatureKind);
    EXPECT_EQ(StoredUnit(config.path()), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, CliUnitOption,
    ::testing::Values(UnitOptionCase{"CelsiusStoredFahrenheitAsked", 0, "F", 12},
                      UnitOptionCase{"FahrenheitStoredCelsiusAsked", 1, "C", 11},
                      UnitOptionCase{"FahrenheitStoredNoneAsked", 1, nullptr, 12}),
    [](const auto& info) { return std::string(info.param.name); });

struct DownloadFailureCase {
    const char* name;
    int records;
    std::function<void(CliLogger&)> arm;
    const char* message;
};

void PrintTo(const DownloadFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliDownloadFailure : public CliLogger, public ::testing::WithParamInterface<DownloadFailureCase> {};

TEST_P(CliDownloadFailure, WritesNoFileAndLeavesTheLoggerUnmarked)
{
    const DownloadFailureCase& c = GetParam();
    StartLogger(SimModel::KV710_TH);
    logger->state().recordCount = c.records;
    logger->state().writePosition = c.records;
    logger->state().startTime = DateValue(2024, 3, 5, 13, 22, 7);
    if (c.arm)
        c.arm(*this);
    const QString path = Path("failed.csv");
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"download", "-o", path});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Count("48 01"), 0);
    EXPECT_FALSE(logger->state().downloaded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDownloadFailure,
    ::testing::Values(
        DownloadFailureCase{"NoRecords", 0, {}, "There is no download data"},
        DownloadFailureCase{"ShortBlock", 1200,
                            [](CliLogger& t) {
                                t.ArmAt("21", 2, [](SimFaults& f) { f.shortBlockRecords = 1; });
                            },
                            "Download failure"},
        DownloadFailureCase{"SilentBlock", 1200,
                            [](CliLogger& t) {
                                t.ArmAt("21", 1, [](SimFaults& f) { f.silentCommands = 5; });
                            },
                            "TimeOut"},
        // Five reads of its block, no two alike.
        DownloadFailureCase{"RecordCorruptedOnEveryRead", 1200,
                            [](CliLogger& t) {
                                t.ArmAt("21", 1, [](SimFaults& f) {
                                    f.corruptRecord = 700;
                                    f.corruptReads = 5;
                                });
                            },
                            "Download failure"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliLogger, DownloadIntoAFolderThatDoesNotExistSendsNothing)
{
    StartLogger(SimModel::KV710_TH);
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"download", "-o", Path("missing/x.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write \"%1\": No such file or directory").arg(Path("missing/x.csv"))))
        << r.err.toStdString();
    EXPECT_TRUE(logger->receivedFrames().isEmpty());
}

// ---- real time -------------------------------------------------------------------------

QString JournalFolder(const QTemporaryDir& dataHome)
{
    return dataHome.filePath(QStringLiteral("Kelvarin Control/journal"));
}

QStringList Journals(const QTemporaryDir& dataHome)
{
    return QDir(JournalFolder(dataHome)).entryList({QStringLiteral("*.journal")}, QDir::Files);
}

// Complete sample lines in the journals (those that start with a date value).
int JournalledSamples(const QTemporaryDir& dataHome)
{
    int samples = 0;
    for (const QString& name : Journals(dataHome)) {
        QFile file(QDir(JournalFolder(dataHome)).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArrayList lines = file.readAll().split('\n');
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (!lines[i].isEmpty() && lines[i].at(0) >= '0' && lines[i].at(0) <= '9')
                ++samples;
        }
    }
    return samples;
}


struct RealtimeCase {
    const char* name;
    SimModel model;
    const char* interval;
    const char* unit;
    std::vector<int> kinds;
};

void PrintTo(const RealtimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliRealtime : public CliLogger, public ::testing::WithParamInterface<RealtimeCase> {};

TEST_P(CliRealtime, TakesTheReadingsAndWritesThem)
{
    const RealtimeCase& c = GetParam();
    StartLogger(c.model);
    const QString path = Path("realtime.csv");
    QTemporaryDir dataHome;
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"realtime", "--interval", c.interval, "--count",
                                                    "2", "-o", path, "--unit", c.unit},
                                                  {}, dataHome.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Count("31 "), 2);
    EXPECT_EQ(Count("32 "), 2);
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    ASSERT_EQ(file.set_date.size(), 3u);
    std::vector<int> kinds;
    for (const auto& channel : file.channels) {
        ASSERT_EQ(channel.size(), 3u);
        kinds.push_back(static_cast<int>(channel[0]));
    }
    EXPECT_EQ(kinds, c.kinds);
    const double gap = (file.set_date[2] - file.set_date[1]) * 86400.0;
    const int interval = QString::fromLatin1(c.interval).chopped(1).toInt();
    // Due times on a steady grid, the first at a whole second: the saved seconds keep the
    // interval exactly.
    EXPECT_EQ(std::lround(gap), interval) << "readings the interval apart";
    EXPECT_EQ(file.hard_stat[StatusSlot::RecognitionName].toText(), "AB12");
    EXPECT_TRUE(Journals(dataHome).isEmpty()) << "the journal goes once the file is written";
}

INSTANTIATE_TEST_SUITE_P(
    Models, CliRealtime,
    ::testing::Values(RealtimeCase{"HumidityCelsius", SimModel::KV710_TH, "2s", "C", {11, 13, 14}},
                      RealtimeCase{"HumidityFahrenheit", SimModel::QY_710TH, "2s", "F", {12, 13, 15}},
                      RealtimeCase{"Thermocouple", SimModel::QY_810TK, "5s", "C", {11}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliLogger, RealtimeInterruptedStillWritesWhatWasMeasured)
{
    StartLogger(SimModel::KV710_TH);
    const QString path = Path("interrupted.csv");
    bool sent = false;
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"realtime", "--interval", "2s", "-o", path},
                               [this, &sent](QProcess& process) {
                                   // SIGTERM, handled like Ctrl-C.
                                   if (!sent && Count("32 ") >= 2) {
                                       process.terminate();
                                       sent = true;
                                   }
                               });
    ASSERT_TRUE(sent);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.set_date.size(), static_cast<std::size_t>(Count("32 ")) + 1)
        << "every reading taken is in the file";
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(CliLogger, RealtimeKilledMidRunLosesNoReadingThatWasJournalled)
{
    StartLogger(SimModel::KV710_TH);
    QTemporaryDir dataHome;
    int journalled = -1;
    CliTest::RunServing(Port() + QStringList{"realtime", "--interval", "2s", "-o", Path("never.csv")},
                        [&](QProcess& process) {
                            if (journalled >= 0 || JournalledSamples(dataHome) < 3)
                                return;
                            journalled = JournalledSamples(dataHome);
                            process.kill(); // SIGKILL: no handler, no saving
                        },
                        dataHome.path());
    ASSERT_GE(journalled, 3);
    EXPECT_FALSE(QFile::exists(Path("never.csv")));
    const int answered = Count("32 ");

    const CliTest::Result list = CliTest::RunServing({"recover"}, {}, dataHome.path());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.startsWith("1  ")) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("every 2Second  KV710-TH")) << list.out.toStdString();

    const QString path = Path("recovered.csv");
    const CliTest::Result saved = CliTest::RunServing({"recover", "-o", path}, {}, dataHome.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    const int recovered = static_cast<int>(file.set_date.size()) - 1;
    EXPECT_GE(recovered, journalled) << "every reading journalled before the kill";
    EXPECT_LE(recovered, answered);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("Realtime data")) << "saved as real-time data";
    ASSERT_EQ(file.channels.size(), 3u);
    EXPECT_EQ(file.channels[0][0], 11);
    for (int i = 2; i <= recovered; ++i)
        EXPECT_EQ(std::lround((file.set_date[i] - file.set_date[i - 1]) * 86400.0), 2) << i;
    EXPECT_TRUE(Journals(dataHome).isEmpty()) << "a saved journal is removed";

    const CliTest::Result none = CliTest::RunServing({"recover"}, {}, dataHome.path());
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.contains("No real-time recording left to recover")) << none.out.toStdString();
}

TEST_F(CliLogger, RealtimeFailedReadingEndsTheRecordingAndKeepsTheReadings)
{
    StartLogger(SimModel::KV810_TK);
    ArmAt("31", 2, [](SimFaults& f) { f.silentCommands = 5; });
    const QString path = Path("failed.csv");
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"realtime", "--interval", "5s", "-o", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("TimeOut")) << r.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.set_date.size(), 2u) << "the first reading";
}

TEST_F(CliLogger, RealtimeIntervalBelowTheModelsShortestIsRefused)
{
    StartLogger(SimModel::KV810_TK);
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"realtime", "--interval", "2s", "-o", Path("x.csv")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("5s..59s")) << r.err.toStdString();
    EXPECT_EQ(Count("31 "), 0);
}

// ---- saving onto a full disk ------------------------------------------------------------

using FileBytes::ReadAll;
using FileBytes::WriteAll;

// A file of this name is on the disk before the save, which must leave it as it is.
const QByteArray EarlierFile = "Download data\r\nRecognition name,OLD1\r\n";

QString NotSaved(const QString& path)
{
    return QStringLiteral("The file was not able to be saved: %1: No space left on device").arg(path);
}

TEST_F(CliLogger, DownloadOntoAFullDiskSendsNoMarkAndAStartStillAsks)
{
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    StartLogger(SimModel::KV710_TH);
    SimState& s = logger->state();
    s.recordCount = 360;
    s.writePosition = 360;
    s.startTime = DateValue(2024, 3, 5, 13, 22, 7);
    s.downloaded = false;
    const QString path = disk.filePath(QStringLiteral("download.csv"));
    ASSERT_TRUE(WriteAll(path, EarlierFile));
    ASSERT_TRUE(disk.FillLeaving(0));

    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"download", "-o", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(NotSaved(path))) << r.err.toStdString();
    EXPECT_EQ(Count("48 01"), 0) << "no downloaded mark";
    EXPECT_FALSE(logger->state().downloaded);
    EXPECT_EQ(ReadAll(path), EarlierFile);

    // The data stay guarded: a start asks first and, answered No, keeps them.
    const CliTest::Result start = CliTest::RunServing(Port() + QStringList{"start"});
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_TRUE(start.err.contains("There is data to which as much as one degree is not downloaded"))
        << start.err.toStdString();
    EXPECT_EQ(logger->state().recordCount, 360);
    EXPECT_FALSE(logger->state().recording);

    // With room on the disk, the same download is written and then marked.
    for (const QString& name : QDir(disk.path()).entryList({QStringLiteral("filler*")}, QDir::Files))
        QFile::remove(disk.filePath(name));
    const CliTest::Result again = CliTest::RunServing(Port() + QStringList{"download", "-o", path});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Count("48 01"), 1);
    EXPECT_TRUE(logger->state().downloaded);
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.set_date.size(), 361u);
}

TEST_F(CliLogger, RealtimeOntoAFullDiskFailsAndKeepsTheJournal)
{
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    StartLogger(SimModel::KV710_TH);
    QTemporaryDir dataHome;
    const QString path = disk.filePath(QStringLiteral("realtime.csv"));
    ASSERT_TRUE(WriteAll(path, EarlierFile));
    ASSERT_TRUE(disk.FillLeaving(0));

    const CliTest::Result r = CliTest::RunServing(
        Port() + QStringList{"realtime", "--interval", "2s", "--count", "2", "-o", path}, {}, dataHome.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(NotSaved(path))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("kelvarin-cli recover -o FILE.csv")) << r.err.toStdString();
    EXPECT_EQ(ReadAll(path), EarlierFile);
    ASSERT_EQ(Journals(dataHome).size(), 1) << "the journal stays until a save succeeds";

    const QString recovered = Path("recovered.csv");
    const CliTest::Result saved = CliTest::RunServing({"recover", "-o", recovered}, {}, dataHome.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(recovered, file));
    EXPECT_EQ(file.set_date.size(), 3u) << "both readings";
    EXPECT_TRUE(Journals(dataHome).isEmpty());
}

TEST_F(CliLogger, RealtimeWithoutAJournalSaysSoOnceKeepsRecordingAndFailsAtTheEnd)
{
    StartLogger(SimModel::KV710_TH);
    QTemporaryDir dataHome;
    // The journal folder cannot be made: a file has its parent's name.
    ASSERT_TRUE(WriteAll(dataHome.filePath(QStringLiteral("Kelvarin Control")), "x"));
    const QString path = Path("unprotected.csv");
    const CliTest::Result r = CliTest::RunServing(
        Port() + QStringList{"realtime", "--interval", "2s", "--count", "3", "-o", path}, {}, dataHome.path());
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.err.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines.front().contains("cannot create the journal folder", Qt::CaseInsensitive)) << r.err.toStdString();
    EXPECT_TRUE(lines.front().contains("without crash protection")) << r.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.set_date.size(), 4u) << "every reading taken and saved";
}

// A journal as a killed recording leaves it: three readings of a KV710-TH.
bool LeaveJournal(const QTemporaryDir& dataHome, const QString& name)
{
    QDir().mkpath(JournalFolder(dataHome));
    return WriteAll(QDir(JournalFolder(dataHome)).filePath(name),
                    "KelvarinJournal 1\ninterval 2Second%20\nstatus t:KV710-TH\nkinds 11 13 14\n"
                    "45356.5\t1\t20.5\t50\t9.5\n45356.50002314815\t0\t20.75\t51\t10\n"
                    "45356.5000462963\t0\t21\t52\t10.5\n");
}

TEST(CliRecover, OntoAFullDiskFailsAndKeepsTheJournalUntilASaveSucceeds)
{
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    QTemporaryDir dataHome;
    ASSERT_TRUE(LeaveJournal(dataHome, QStringLiteral("realtime-left.journal")));
    const QString path = disk.filePath(QStringLiteral("recovered.csv"));
    ASSERT_TRUE(WriteAll(path, EarlierFile));
    ASSERT_TRUE(disk.FillLeaving(0));

    const CliTest::Result r = CliTest::RunServing({"recover", "-o", path}, {}, dataHome.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(NotSaved(path))) << r.err.toStdString();
    EXPECT_EQ(ReadAll(path), EarlierFile);
    EXPECT_EQ(Journals(dataHome), QStringList{"realtime-left.journal"});

    for (const QString& name : QDir(disk.path()).entryList({QStringLiteral("filler*")}, QDir::Files))
        QFile::remove(disk.filePath(name));
    const CliTest::Result saved = CliTest::RunServing({"recover", "-o", path}, {}, dataHome.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    EXPECT_EQ(file.set_date.size(), 4u);
    EXPECT_TRUE(Journals(dataHome).isEmpty());
}

// A download the program's window never saved, its journal left by a crash beside a
// recording's: listed as downloaded, and saved as download data with every record.
TEST(CliRecover, ADownloadLeftBehindIsListedAndSavedAsDownloadData)
{
    QTemporaryDir dataHome;
    ASSERT_TRUE(LeaveJournal(dataHome, QStringLiteral("realtime-20240305-132207-11.journal")));
    QByteArray status = "t:KV710-TH";
    for (int slot = 1; slot < HardStatusSlotCount; ++slot)
        status += slot == 10 ? "\tn:4" : slot == 17 ? "\tt:DL01" : "\t";
    ASSERT_TRUE(WriteAll(QDir(JournalFolder(dataHome)).filePath(QStringLiteral("download-20240306-090000-12.journal")),
                         "KelvarinJournal 1\ndata download\nstatus " + status + "\nkinds 11 13 14\n"
                         "45357.5\t1\t20.5\t50\t9.5\n45357.50011574074\t0\t20.75\t51\t10\n"
                         "45357.50023148148\t0\t21\t52\t10.5\n45357.50034722222\t0\t21.25\t53\t11\n"));

    const CliTest::Result list = CliTest::RunServing({"recover"}, {}, dataHome.path());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    QString number;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("download-"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("4 records  downloaded  KV710-TH"))) << line.toStdString();
            number = line.section(u' ', 0, 0);
        } else {
            EXPECT_TRUE(line.contains(QStringLiteral("3 readings  every 2Second"))) << line.toStdString();
        }
    }
    ASSERT_FALSE(number.isEmpty());

    const QString path = dataHome.filePath(QStringLiteral("downloaded.csv"));
    const CliTest::Result saved = CliTest::RunServing({"recover", "-o", path, number}, {}, dataHome.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("4 records written to"))) << saved.out.toStdString();
    EXPECT_TRUE(ReadAll(path).startsWith("Download data")) << "saved as download data";
    File::CsvData file;
    ASSERT_TRUE(File::CsvFileRead(path, file));
    ASSERT_EQ(file.set_date.size(), 5u) << "every record";
    EXPECT_EQ(file.channels.at(0).at(4), 21.25);
    EXPECT_EQ(Journals(dataHome), QStringList{QStringLiteral("realtime-20240305-132207-11.journal")})
        << "the saved journal goes, the other stays";
}

TEST(CliRecover, AJournalLinkedToDevZeroIsNamedAndDoesNotStopTheOthers)
{
    QTemporaryDir dataHome;
    ASSERT_TRUE(LeaveJournal(dataHome, QStringLiteral("realtime-good.journal")));
    ASSERT_TRUE(HostileFiles::LinkToDevZero(QDir(JournalFolder(dataHome)).filePath(QStringLiteral("zero.journal"))));

    const CliTest::Result list = CliTest::RunServing({"recover"}, {}, dataHome.path());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QStringList lines = list.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    QString zeroNumber;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("zero.journal"))) {
            EXPECT_TRUE(line.contains(QStringLiteral("(not a regular file but a character device)"))) << line.toStdString();
            zeroNumber = line.section(u' ', 0, 0);
        } else {
            EXPECT_TRUE(line.contains(QStringLiteral("3 readings"))) << line.toStdString();
        }
    }
    ASSERT_FALSE(zeroNumber.isEmpty());

    const CliTest::Result r = CliTest::RunServing({"recover", "-o", dataHome.filePath(QStringLiteral("z.csv")), zeroNumber},
                                                  {}, dataHome.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("zero.journal: not a regular file but a character device"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dataHome.filePath(QStringLiteral("z.csv"))));
}

// ---- settings --------------------------------------------------------------------------

QString HexWord(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

int SensorCount(double celsius)
{
    return static_cast<int>(std::nearbyint(SENSIRION::TempToSensorCount(celsius)));
}

// The alarm words of a limit in °C.
QString AlarmOn(double celsius)
{
    return HexWord(0x8000 | SensorCount(celsius));
}

QString AlarmOff(double celsius)
{
    return HexWord(SensorCount(celsius));
}

struct SettingCase {
    const char* name;
    SimModel model;
    QStringList arguments;
    int exitCode;
    // The frames sent besides the status lists, with the clock's parameter as "01 *".
    QStringList frames;
    std::function<void(SimState&)> before;
    std::function<void(const SimState&)> check;
    const char* said; // part of stderr or stdout
};

void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliSetting : public CliLogger, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(CliSetting, SendsTheSettingAndReadsTheStatusBack)
{
    const SettingCase& c = GetParam();
    StartLogger(c.model);
    if (c.before)
        c.before(logger->state());
    const CliTest::Result r = CliTest::RunServing(Port() + c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    QStringList frames = SettingFrames();
    for (QString& frame : frames) {
        if (frame.startsWith("01 ") && frame.size() == 15)
            frame = QStringLiteral("01 *");
    }
    EXPECT_EQ(frames.join(u'|').toStdString(), c.frames.join(u'|').toStdString());
    if (c.check)
        c.check(logger->state());
    if (c.said) {
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.said))) << (r.out + r.err).toStdString();
    }
}

double ReserveDay()
{
    return DateTimeValue::FromQDateTime(QDateTime::currentDateTime().addDays(2));
}

QString ReserveAt()
{
    return DateTimeValue::Format(ReserveDay(), u"yyyy/mm/dd") + QStringLiteral(" 07:30");
}

QString ReserveFrame()
{
    const int day = DateTimeValue::ToParts(ReserveDay()).day;
    return QStringLiteral("14 ") + QStringLiteral("%1").arg(day, 2, 16, QLatin1Char('0')).toUpper()
        + QStringLiteral("071E");
}

// A logger that recorded 100 samples nobody downloaded yet.
void HoldsUndownloadedRecords(SimState& s)
{
    s.recordCount = 100;
    s.writePosition = 100;
    s.startTime = DateValue(2024, 3, 5, 13, 22, 7);
    s.downloaded = false;
}

void KeptItsRecords(const SimState& s)
{
    EXPECT_EQ(s.recordCount, 100);
    EXPECT_FALSE(s.recording);
}

void NotRecording(const SimState& s)
{
    EXPECT_FALSE(s.recording);
}

// The raw battery word that the status read shows as this voltage.
quint16 BatteryRaw(double volts)
{
    return static_cast<quint16>(std::lround(volts / (1.225 / 1023.0 * 2.63)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliSetting,
    ::testing::Values(
        SettingCase{"Clock", SimModel::KV710_TH, {"clock"}, 0, {"01 *"}, {},
                    [](const SimState& s) {
                        const double now = DateTimeValue::FromQDateTime(QDateTime::currentDateTime());
                        EXPECT_NEAR(s.clock, now, 120 * DateTimeValue::OneSecond);
                    },
                    "Set it"},
        SettingCase{"Name", SimModel::KV810_TK, {"name", "AB"}, 0, {"46 41422020"}, {},
                    [](const SimState& s) { EXPECT_EQ(s.name, "AB  "); }, "Recognition name  AB"},
        SettingCase{"NameWithBlank", SimModel::KV710_TH, {"name", "A 1"}, 0, {"46 41203120"}, {}, {}, nullptr},
        SettingCase{"NameForbidden", SimModel::KV710_TH, {"name", "A/B"}, 2, {}, {},
                    [](const SimState& s) { EXPECT_EQ(s.name, "AB12"); },
                    "The following character cannot be used for the recognition name"},
        SettingCase{"NameNotAscii", SimModel::KV710_TH, {"name", "Zé"}, 2, {}, {}, {}, "printable ASCII"},
        SettingCase{"NameTooLong", SimModel::KV710_TH, {"name", "ABCDE"}, 2, {}, {}, {}, "at most 4"},
        SettingCase{"ModeLoop", SimModel::QY_710TH, {"mode", "loop"}, 0, {"43 01"}, {},
                    [](const SimState& s) { EXPECT_TRUE(s.loopSetting); }, "Loop"},
        SettingCase{"ModeOneTime", SimModel::QY_810TK, {"mode", "onetime"}, 0, {"43 00"},
                    [](SimState& s) { s.loopSetting = true; },
                    [](const SimState& s) { EXPECT_FALSE(s.loopSetting); }, "One time"},
        SettingCase{"ModeUnknown", SimModel::KV710_TH, {"mode", "circle"}, 2, {}, {}, {}, "loop or onetime"},
        SettingCase{"Start", SimModel::KV710_TH,
                    {"start", "--interval", "30s", "--name", "T1", "--mode", "loop", "--alarm-high",
                     "40", "--alarm-low", "10"},
                    0, {"46 54312020", "43 01", "01 *", "18 " + AlarmOn(40), "19 " + AlarmOn(10), "11 001E"},
                    {},
                    [](const SimState& s) {
                        EXPECT_TRUE(s.recording);
                        EXPECT_TRUE(s.alarmUpperOn);
                        EXPECT_TRUE(s.alarmLowerOn);
                    },
                    "Be recording"},
        SettingCase{"StartInFahrenheit", SimModel::QY_710TH,
                    {"start", "--unit", "F", "--alarm-high", "104", "--alarm-low", "off"}, 0,
                    {"46 41423132", "43 00", "01 *", "18 " + AlarmOn(40), "19 " + AlarmOff(15), "11 000A"},
                    [](SimState& s) {
                        s.alarmLowerOn = true;
                        s.alarmLowerCount = static_cast<quint16>(SensorCount(15));
                        s.alarmUpperCount = 0x1234;
                    },
                    [](const SimState& s) { EXPECT_FALSE(s.alarmLowerOn); }, "Be recording"},
        SettingCase{"StartThermocouple", SimModel::KV810_TK, {"start", "--interval", "5m"}, 0,
                    {"46 41423132", "43 00", "01 *", "11 0105"}, {}, {}, "5Minute"},
        SettingCase{"StartAlarmsTooClose", SimModel::KV710_TH, {"start", "--alarm-high", "18"}, 2, {},
                    {}, [](const SimState& s) { EXPECT_FALSE(s.recording); }, "at least 5 above"},
        SettingCase{"StartAlarmOnThermocouple", SimModel::QY_810TK, {"start", "--alarm-low", "0"}, 2,
                    {}, {}, {}, "no alarms"},
        SettingCase{"StartIntervalTooShort", SimModel::KV810_TK, {"start", "--interval", "2s"}, 2, {},
                    {}, {}, "5s..59s"},
        SettingCase{"Reserve", SimModel::KV710_TH,
                    {"reserve", "--at", ReserveAt(), "--interval", "1m"}, 0,
                    // Alarms read as unset become OFF at 35 and 15 °C.
                    {"46 41423132", "43 00", "01 *", "18 " + AlarmOff(35), "19 " + AlarmOff(15),
                     ReserveFrame(), "16 0101"},
                    {},
                    [](const SimState& s) {
                        EXPECT_TRUE(s.reserved);
                        EXPECT_EQ(s.reserveHour, 7);
                        EXPECT_EQ(s.reserveMinute, 30);
                    },
                    "It is reserving it"},
        SettingCase{"ReserveInThePast", SimModel::KV710_TH, {"reserve", "--at", "2020/01/01 10:00"}, 2,
                    {}, {}, [](const SimState& s) { EXPECT_FALSE(s.reserved); },
                    "Date when the reservation can be registered"},
        // A start clears the logger's memory: records never downloaded are lost only on request.
        SettingCase{"StartKeepsUndownloadedRecords", SimModel::KV710_TH, {"start"}, 1, {},
                    HoldsUndownloadedRecords, KeptItsRecords,
                    "There is data to which as much as one degree is not downloaded"},
        SettingCase{"StartNoAloneKeepsRecords", SimModel::KV810_TK, {"start", "--no"}, 1, {},
                    HoldsUndownloadedRecords, KeptItsRecords, "--discard-records"},
        SettingCase{"StartYesAloneKeepsRecords", SimModel::KV810_TK, {"start", "--yes"}, 1, {},
                    HoldsUndownloadedRecords, KeptItsRecords, "--discard-records"},
        SettingCase{"StartDiscardingRecords", SimModel::KV810_TK, {"start", "--discard-records"}, 0,
                    {"46 41423132", "43 00", "01 *", "11 000A"}, HoldsUndownloadedRecords,
                    [](const SimState& s) { EXPECT_TRUE(s.recording); }, "Be recording"},
        SettingCase{"StartAfterDownloadAsksNothing", SimModel::KV810_TK, {"start"}, 0,
                    {"46 41423132", "43 00", "01 *", "11 000A"},
                    [](SimState& s) {
                        HoldsUndownloadedRecords(s);
                        s.downloaded = true;
                    },
                    [](const SimState& s) { EXPECT_TRUE(s.recording); }, "Be recording"},
        SettingCase{"ReserveKeepsUndownloadedRecords", SimModel::KV710_TH, {"reserve", "--at", ReserveAt()}, 1,
                    {}, HoldsUndownloadedRecords,
                    [](const SimState& s) {
                        KeptItsRecords(s);
                        EXPECT_FALSE(s.reserved);
                    },
                    "Do you download it?"},
        SettingCase{"StartWithLowBattery", SimModel::KV710_TH, {"start"}, 1, {},
                    [](SimState& s) { s.batteryRaw = BatteryRaw(2.2); }, NotRecording, "Battery exchange"},
        SettingCase{"StartAtExactly2_5Volts", SimModel::KV810_TK, {"start", "--discard-records"}, 1, {},
                    [](SimState& s) { s.batteryRaw = BatteryRaw(2.5); }, NotRecording, "Battery exchange"},
        SettingCase{"StartWithBatteryLowFlag", SimModel::QY_710TH, {"start"}, 1, {},
                    [](SimState& s) { s.batteryLow = true; }, NotRecording, "Battery exchange"},
        SettingCase{"DiscardedRecordsThenLowBattery", SimModel::KV710_TH, {"start", "--discard-records"}, 1,
                    {},
                    [](SimState& s) {
                        HoldsUndownloadedRecords(s);
                        s.batteryRaw = BatteryRaw(2.2);
                    },
                    KeptItsRecords, "Battery exchange"},
        SettingCase{"ReserveWithLowBattery", SimModel::KV710_TH, {"reserve", "--at", ReserveAt()}, 1, {},
                    [](SimState& s) { s.batteryRaw = BatteryRaw(2.2); },
                    [](const SimState& s) { EXPECT_FALSE(s.reserved); }, "Battery exchange"},
        SettingCase{"Cancel", SimModel::QY_710TH, {"cancel"}, 0, {"17 "},
                    [](SimState& s) {
                        s.reserved = true;
                        s.reserveDay = 9;
                        s.reserveIntervalValue = 1;
                    },
                    [](const SimState& s) { EXPECT_FALSE(s.reserved); }, "There is no registration"},
        SettingCase{"CancelWithoutReservation", SimModel::KV710_TH, {"cancel"}, 1, {}, {}, {},
                    "There is no reservation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliLogger, FailedSettingSaysWhyAndFails)
{
    StartLogger(SimModel::KV710_TH);
    // Every run of the setting gets one reply with a wrong code.
    QObject::connect(logger.get(), &SimLogger::frameReceived, logger.get(), [this](const QString& frame) {
        if (frame.startsWith("46"))
            logger->faults().wrongEchoes = 1;
    });
    const CliTest::Result r = CliTest::RunServing(Port() + QStringList{"name", "NEW1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Communication fault")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Set it")) << r.err.toStdString();
}

TEST_F(CliLogger, NoLoggerOnThePortFails)
{
    const CliTest::Result r = CliTest::RunServing({"--port", "/nonexistent/kelvarin", "clock", "--timeout", "20"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
