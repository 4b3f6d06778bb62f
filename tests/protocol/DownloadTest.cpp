/*
 * Tests a whole download through the fixture's core, recording link and front end. A
 * stop-and-status run (mode 4) leads to block reads (mode 5) of at most 1000 records each. Each
 * reply is split into raw counts, converted by the humidity-sensor or thermocouple routines in the
 * unit set when the download started, and put back into time order when the memory wrapped. The
 * result is handed to a new data window and followed by a "48 01" mark run. A block holding a
 * record its sensor cannot give is read again until two reads agree. The tests also cover failed
 * replies, time-outs, and progress, whose first half is the transfer and second half the filling
 * of the window.
 */
#include "ProtocolTestSupport.h"

#include "ApplicationStatus.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "CommandZEQ02001.h"
#include "LangageSet.h"
#include "Sensirion.h"
#include "ThermoCoupleKJis.h"

#include <algorithm>
#include <functional>

namespace {

using DataFormSupport::Round2;

// Four upper-case hexadecimal digits, zero-padded: 1000 gives "03E8".
QString hexWord(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// A record's raw counts made from its memory position, so the order can be followed; counts
// that both the humidity sensor (49 to 80 °C, below 90 %RH) and the thermocouple tables (a
// cold junction of 107 to 125 °C) can give.
std::pair<int, int> CountsAt(int position)
{
    // Position 2500 gives counts (11500, 1900). The remainders keep the first count in 9000..11999
    // and the second in 1400..2399.
    return {9000 + position % 3000, 1400 + position % 1000};
}

QString RecordText(int position)
{
    const auto [c1, c2] = CountsAt(position);
    return hexWord(c1) + hexWord(c2);
}

// The "21" reply for the records first..last of a memory laid out by CountsAt, the record at
// `position` read as `text` if given.
QString BlockReply(int first, int last, int position = 0, const QString& text = {})
{
    // Records are joined by commas, in memory order; the record at `position` is replaced by
    // `text`.
    QStringList records;
    for (int p = first; p <= last; ++p)
        records << (p == position ? text : RecordText(p));
    return Reply("21", records.join(QLatin1Char(',')));
}

class Download : public ProtocolFixture {
protected:
    void TearDown() override
    {
        // The temperature unit is global application state, so it is set back to 0 for the next
        // test, and the record arrays are freed.
        ApplicationStatus::SetTempMode(0);
        protocol.DataArray_Redim(0);
        ProtocolFixture::TearDown();
    }

    // Mode 4 answered with a status of `records` records (write position `position`,
    // `wraps` loop wraps) of the given model.
    void stopAndStatus(int records, const QString& model = QStringLiteral("KV710-TH"),
                       int wraps = 0, int position = -1)
    {
        protocol.SetModelName(model);
        core.CommandModeStart(CommandZEQ02001::ModeStopDownload);
        const QStringList codes = link.lastCodes();
        QStringList replies = GoodReplies(codes, model);
        // The "23" value is four times the write position, which is why "0003" in the NoRecords
        // cases stands for no record.
        replies[codes.indexOf("23")] = Reply("23", hexWord((position < 0 ? records : position) * 4));
        // The "44" reply is "01" when the memory has wrapped and "00" when not, followed by the
        // wrap count's last two hex digits.
        replies[codes.indexOf("44")] =
            Reply("44", (wraps > 0 ? QStringLiteral("01") : QStringLiteral("00")) + hexWord(wraps).right(2));
        link.finish(replies);
    }

    // Answers mode 5 with blocks from `reply` (default: the memory of CountsAt).
    void answerBlocks(const std::function<QString(int block, int first, int last)>& reply = {})
    {
        // A block reply needs a block run; the last run's frames are the blocks asked for.
        ASSERT_FALSE(link.runs.empty());
        QStringList replies;
        int block = 0;
        for (const QByteArray& frame : link.runs.back().frames) {
            // A frame "21 03E907D0\r" asks for records 0x3E9..0x7D0, that is 1001..2000.
            const int first = frame.mid(3, 4).toInt(nullptr, 16);
            const int last = frame.mid(7, 4).toInt(nullptr, 16);
            replies << (reply ? reply(block, first, last) : BlockReply(first, last));
            // The block index counts frames within this run, so a reply function can single out
            // one block.
            ++block;
        }
        link.finish(replies);
    }

    bool markRunStarted() const
    {
        // The mark run is exactly one frame, "48 01\r".
        return !link.runs.empty() && link.runs.back().frames == QList<QByteArray>{"48 01\r"};
    }
};

struct BlockCase {
    int records;
    QStringList parameters;
};

class DownloadBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(DownloadBlocks, OneReadPerThousandRecords)
{
    // Records are split into blocks of 1000, each given as first and last in four hex digits. 2500
    // gives 1..1000, 1001..2000 and 2001..2500; 0 gives no block.
    EXPECT_EQ(CommandZEQ02001::DataReadParameters(GetParam().records), GetParam().parameters);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DownloadBlocks,
    ::testing::Values(BlockCase{2500, {"000103E8", "03E907D0", "07D109C4"}},
                      BlockCase{1000, {"000103E8"}}, BlockCase{1001, {"000103E8", "03E903E9"}},
                      BlockCase{1, {"00010001"}}, BlockCase{0, {}}));

TEST(DownloadBlocksFull, FifteenBlocksForAFullMemory)
{
    const QStringList parameters = CommandZEQ02001::DataReadParameters(15000);
    ASSERT_EQ(parameters.size(), 15);
    // The fifteenth block of a full memory covers 14001..15000.
    EXPECT_EQ(parameters.last(), "36B13A98");
}

TEST_F(Download, StopQueuesStopThenStatusList)
{
    protocol.SetModelName(QStringLiteral("KV710-TH"));
    core.CommandModeStart(CommandZEQ02001::ModeStopDownload);
    // The stop command "17" comes first, then the model's status list.
    EXPECT_EQ(link.lastCodes(), QStringList{"17"} + protocol.StatusListCodes());
    EXPECT_EQ(link.runs.back().frames.first(), QByteArray("17 \r"));
}

class NoRecords : public Download, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoRecords, SaysThereIsNoDownloadData)
{
    protocol.SetModelName(QStringLiteral("KV710-TH"));
    core.CommandModeStart(CommandZEQ02001::ModeStopDownload);
    const QStringList codes = link.lastCodes();
    QStringList replies = GoodReplies(codes);
    replies[codes.indexOf("23")] = Reply("23", QString::fromLatin1(GetParam()));
    link.finish(replies);

    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::NoDownloadData)});
    // Only the status run took place; no block was asked for, yet the read status is still
    // published.
    EXPECT_EQ(link.runs.size(), 1u) << "no block read";
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH") << "status published";
    EXPECT_TRUE(frontEnd.panelEnabled);
}

// No record, and a count that cannot be read.
INSTANTIATE_TEST_SUITE_P(Counts, NoRecords, ::testing::Values("0000", "0003", "XYZW"));

TEST_F(Download, RecordsLeadToTheBlocksWithProgress)
{
    // The status run and the block run.
    stopAndStatus(2500);
    ASSERT_EQ(link.runs.size(), 2u);
    QStringList expected;
    for (const char* p : {"000103E8", "03E907D0", "07D109C4"})
        expected << QStringLiteral("21 %1\r").arg(QLatin1String(p));
    QStringList frames;
    for (const QByteArray& f : link.runs.back().frames)
        frames << QString::fromLatin1(f);
    EXPECT_EQ(frames, expected);
    // Both the panel and the main window stay disabled while the blocks are read.
    EXPECT_FALSE(frontEnd.panelEnabled) << "the follow-up run keeps the panel disabled";
    EXPECT_FALSE(frontEnd.mainWindowEnabled) << "progress disables the main window";
    ASSERT_FALSE(frontEnd.progress.empty());
    EXPECT_EQ(frontEnd.progress.back().message, LangageSet::GetMessageText(Msg::Downloading));
}

// The unit is taken when the download starts; a setting changed while the blocks are read
// does not reach its data set, and the next download takes the new one.
TEST_F(Download, KeepsTheUnitItStartedWith)
{
    using DataFormSupport::KindDewPointC;
    using DataFormSupport::KindDewPointF;
    using DataFormSupport::KindHumidity;
    using DataFormSupport::KindTemperatureC;
    using DataFormSupport::KindTemperatureF;
    // The channel kinds expected for Celsius and for Fahrenheit; humidity is the same in both.
    const std::vector<int> celsius = {KindTemperatureC, KindHumidity, KindDewPointC};
    const std::vector<int> fahrenheit = {KindTemperatureF, KindHumidity, KindDewPointF};
    const auto kindsOfLastWindow = [this] {
        std::vector<int> kinds;
        const RecordingDataWindow* window = frontEnd.lastWindow();
        if (window && !window->allDataSets.empty())
            for (const auto& channel : window->allDataSets.back().channels)
                kinds.push_back(static_cast<int>(channel.at(0)));
        return kinds;
    };
    for (const int startUnit : {0, 1}) {
        const int otherUnit = 1 - startUnit;
        ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(startUnit));
        stopAndStatus(1500);
        // The unit is changed between the status reply and the block replies, so the first
        // download must still use startUnit.
        ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(otherUnit));
        answerBlocks();
        EXPECT_EQ(kindsOfLastWindow(), startUnit == 1 ? fahrenheit : celsius) << startUnit;

        stopAndStatus(1500);
        answerBlocks();
        EXPECT_EQ(kindsOfLastWindow(), otherUnit == 1 ? fahrenheit : celsius) << startUnit;
    }
}

struct FamilyCase {
    const char* model;
    int unit;
    std::vector<int> kinds;
};

class DownloadFamily : public Download, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(DownloadFamily, OpensADataWindowWithTheConvertedRecordsThenMarksThem)
{
    const FamilyCase& c = GetParam();
    ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(c.unit));
    // The stamps are copied now, because the arrays are freed once the window has taken the data.
    stopAndStatus(2500, QString::fromLatin1(c.model));
    const std::vector<double> stamps = protocol.Records().timeStamps;
    answerBlocks();

    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->allDataSets.size(), 1u);
    const RecordingDataWindow::AllData& data = window->allDataSets.front();
    EXPECT_EQ(data.dataFormType, 0);
    EXPECT_EQ(data.setDate, stamps);
    // 2500 records plus element 0. Record 1 has type 1 and all other records 0.
    ASSERT_EQ(data.dataType.size(), 2501u);
    EXPECT_EQ(data.dataType[1], 1);
    EXPECT_EQ(std::count(data.dataType.begin() + 2, data.dataType.end(), 0), 2499);
    EXPECT_EQ(data.hardStatus[StatusSlot::Model].toText(), QString::fromLatin1(c.model));
    EXPECT_EQ(data.hardStatus[StatusSlot::RecordCount].toInt(), 2500);

    ASSERT_EQ(data.channels.size(), c.kinds.size());
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
        ASSERT_EQ(data.channels[k].size(), 2501u);
        EXPECT_EQ(data.channels[k][0], c.kinds[k]);
    }
    const bool humidity = c.kinds.size() == 3;
    // Record 1000 is the last of block 1 and 1001 the first of block 2, so a misplaced block
    // boundary shows.
    for (const int i : {1, 2, 1000, 1001, 2500}) {
        const auto [c1, c2] = CountsAt(i);
        double rh = 0, tc = 0, dc = 0, tf = 0, df = 0;
        if (humidity) {
            SENSIRION::HumiditySensorConvert(c1, c2, rh, tc, dc, tf, df);
        } else {
            tc = ThermoCouple_K_JIS_Module::SampleTemperature(c1, c2);
            tf = DataFormSupport::CelsiusToFahrenheit(tc);
        }
        // The window stores values rounded by Round2, in the unit set at the start.
        EXPECT_EQ(data.channels[0][i], Round2(c.unit == 1 ? tf : tc)) << i;
        if (humidity) {
            EXPECT_EQ(data.channels[1][i], Round2(rh)) << i;
            EXPECT_EQ(data.channels[2][i], Round2(c.unit == 1 ? df : dc)) << i;
        }
    }

    EXPECT_TRUE(protocol.Records().timeStamps.empty()) << "arrays freed after the window took them";
    EXPECT_GE(frontEnd.progressCloses, 1);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
    ASSERT_TRUE(markRunStarted());
    // The mark stays at its status value until the "48" reply, which moves it to 16.
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::DownloadMark].toInt(), 15);

    link.finish({QStringLiteral("48\r")});
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::DownloadMark].toInt(), 16);
    // The published status then has 21 entries.
    EXPECT_EQ(HardStatusText(core.GetHardStatus(), 0).size(), 21);
    EXPECT_TRUE(frontEnd.panelEnabled);
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

// Kinds 11 and 12 are temperature in °C and °F, 13 humidity, and 14 and 15 dew point in °C and °F.
// The thermocouple models give one temperature channel only.
INSTANTIATE_TEST_SUITE_P(
    Models, DownloadFamily,
    ::testing::Values(FamilyCase{"KV710-TH", 0, {11, 13, 14}}, FamilyCase{"QY-710TH", 1, {12, 13, 15}},
                      FamilyCase{"KV810-TK", 0, {11}}, FamilyCase{"QY-810TK", 1, {12}}));

TEST_F(Download, ThermocoupleAbove1300IsStoredAs1300)
{
    stopAndStatus(3, QStringLiteral("KV810-TK"));
    // About 53100 uV (above 1300 degrees C), and two counts beyond the type K table, which
    // are taken once a second read agrees.
    const auto reply = [](int, int, int) { return Reply("21", "23008000,00008000,FFFF8000"); };
    // The counts beyond the table make the block doubtful, so it is read again; the second,
    // identical reply is accepted.
    answerBlocks(reply);
    // The read is repeated for that block alone.
    ASSERT_EQ(link.runs.back().frames, QList<QByteArray>{"21 00010003\r"});
    answerBlocks(reply);
    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    const auto& channels = window->allDataSets.front().channels;
    ASSERT_EQ(channels.size(), 1u);
    // All three records are stored as 1300 after element 0, which holds the kind.
    EXPECT_EQ(channels[0], (std::vector<double>{11, 1300, 1300, 1300}));
}

TEST_F(Download, WrappedMemoryIsPutBackIntoTimeOrder)
{
    stopAndStatus(15000, QStringLiteral("KV710-TH"), 1, 100);
    ASSERT_EQ(link.runs.back().frames.size(), 15);
    answerBlocks();
    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    const auto& temperature = window->allDataSets.front().channels[0];
    ASSERT_EQ(temperature.size(), 15001u);
    // After wrapping at position 100, record 1 is position 101, record 14900 is position 15000,
    // record 14901 is position 1 and record 15000 is position 100.
    const std::pair<int, int> recordToPosition[] = {{1, 101}, {14900, 15000}, {14901, 1}, {15000, 100}};
    for (const auto& [record, position] : recordToPosition) {
        const double expected = Round2(SENSIRION::TempConvert(CountsAt(position).first));
        EXPECT_EQ(temperature[static_cast<std::size_t>(record)], expected) << record;
    }
}

struct SortCase {
    const char* name;
    int wraps;
    int position;
    int firstPosition; // memory position that becomes record 1
};

class LoopSort : public Download, public ::testing::WithParamInterface<SortCase> {};

TEST_P(LoopSort, OldestRecordBecomesRecordOne)
{
    const SortCase& c = GetParam();
    protocol.WorkingHardStatus()[StatusSlot::LoopWrapCount] = StatusValue::number(c.wraps);
    protocol.WorkingHardStatus()[StatusSlot::WritePosition] = StatusValue::number(c.position);
    // Each memory element holds its own position, so after sorting every record shows which
    // position it came from.
    std::vector<qint32> memory(15001);
    for (int p = 1; p <= 15000; ++p)
        memory[static_cast<std::size_t>(p)] = p;
    protocol.LoopData_Sort(memory);
    for (int record = 1; record <= 15000; ++record) {
        // For WrappedAt100, record 14901 gives (100 + 14900) % 15000 + 1 = 1.
        const int position = (c.firstPosition - 1 + record - 1) % 15000 + 1;
        ASSERT_EQ(memory[static_cast<std::size_t>(record)], position) << record;
    }
}

// Wrapping at 15000 leaves the order as it was, and NoWrap keeps it regardless of the position.
INSTANTIATE_TEST_SUITE_P(
    Positions, LoopSort,
    ::testing::Values(SortCase{"WrappedAt100", 1, 100, 101}, SortCase{"WrappedTwiceAt1", 2, 1, 2},
                      SortCase{"WrappedAt14999", 4, 14999, 15000},
                      SortCase{"WrappedAtTheEnd", 1, 15000, 1}, SortCase{"NoWrap", 0, 100, 1}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    int records;
    std::function<QString(int block, int first, int last)> reply;
};

class DownloadFailure : public Download, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailure, ClosesProgressOpensNoWindowAndSetsNoMark)
{
    const FailureCase& c = GetParam();
    // The status run and one block run happen before the bad replies; a failure must add no
    // further run.
    stopAndStatus(c.records);
    const std::size_t runs = link.runs.size();
    answerBlocks(c.reply);

    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::DownloadFailure)});
    EXPECT_EQ(frontEnd.lastWindow(), nullptr);
    EXPECT_EQ(link.runs.size(), runs) << "no mark run";
    EXPECT_GE(frontEnd.progressCloses, 1);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
    EXPECT_TRUE(frontEnd.panelEnabled);
    // The mark keeps its status value, because no mark run was sent.
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::DownloadMark].toInt(), 15);
}

// Block 2 of 2500 records asks for 2001..2500 and gets one record too few.
QString ShortLastBlock(int block, int first, int last)
{
    return block == 2 ? BlockReply(first, last - 1) : BlockReply(first, last);
}

// The replies break the count, the blank after the code, the final CR, the hex digits, the length
// of a record, or leave empty records and fields.
INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadFailure,
    ::testing::Values(
        FailureCase{"OneRecordShort", 2500, ShortLastBlock},
        FailureCase{"OneRecordTooMany",
                    2500, [](int, int f, int l) { return BlockReply(f, l + 1); }},
        FailureCase{"NoBlankAfterTheCode", 3,
                    [](int, int f, int l) { return BlockReply(f, l).replace("21 ", "21\r"); }},
        FailureCase{"NoCarriageReturn", 3,
                    [](int, int f, int l) { return BlockReply(f, l).chopped(1); }},
        FailureCase{"RecordNotHexadecimal", 3,
                    [](int, int, int) { return Reply("21", "1A2B0C3D,1A2BXC3D,1A2B0C3D"); }},
        FailureCase{"RecordTooShort", 3,
                    [](int, int, int) { return Reply("21", "1A2B0C3D,1A2B0C3,1A2B0C3D0"); }},
        FailureCase{"EmptyRecordBetweenCommas", 3,
                    [](int, int, int) { return Reply("21", "1A2B0C3D,,1A2B0C3D"); }},
        FailureCase{"EmptyField", 1, [](int, int, int) { return QStringLiteral("21 \r"); }},
        FailureCase{"CodeAlone", 1, [](int, int, int) { return QStringLiteral("21\r"); }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(Download, TrailingCommaAndBytesAfterTheCarriageReturnAreAccepted)
{
    stopAndStatus(3);
    // A comma after the last record and bytes after the CR are ignored.
    answerBlocks([](int, int, int) { return Reply("21", "1A2B0C3D,1A2C0C3E,1A2D0C3F,") + "xyz"; });
    ASSERT_NE(frontEnd.lastWindow(), nullptr);
    EXPECT_TRUE(markRunStarted());
}

TEST_F(Download, TimeOutDuringTheBlocksClosesProgressWithTheWordAlone)
{
    stopAndStatus(2500);
    // The first block is answered, the second times out, and the third gets nothing. Only the word
    // "TimeOut" is shown, and no further run starts.
    link.finish({BlockReply(1, 1000), QStringLiteral("TimeOut"), QString()});
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"TimeOut"});
    EXPECT_EQ(frontEnd.lastWindow(), nullptr);
    EXPECT_GE(frontEnd.progressCloses, 1);
    EXPECT_TRUE(frontEnd.mainWindowEnabled);
    EXPECT_EQ(link.runs.size(), 2u);
}

TEST_F(Download, EchoFailureReadsTheBlocksAgain)
{
    stopAndStatus(2500);
    // An "ERR" echo for block 1 makes all three blocks be read again in one new run.
    answerBlocks([](int block, int f, int l) {
        return block == 1 ? QStringLiteral("ERR\r") : BlockReply(f, l);
    });
    ASSERT_EQ(link.runs.size(), 3u);
    EXPECT_EQ(link.runs.back().frames.size(), 3);
    answerBlocks();
    EXPECT_NE(frontEnd.lastWindow(), nullptr);
    EXPECT_TRUE(markRunStarted());
}

TEST_F(Download, ProgressStaysInItsHalfBeforeAndAfterTheWindowExists)
{
    RecordingFrontEnd& filling = frontEnd;
    stopAndStatus(2500);
    // Progress timer ticks while the blocks come in.
    for (const double transfer : {0.0, 33.3, 66.7, 100.0, 140.0}) {
        link.progressRatio = transfer;
        core.ProgressUpdate();
    }
    std::size_t beforeWindow = 0;
    std::size_t afterFilling = 0;
    // Each window the front end makes gets a hook that ticks progress while it is being filled.
    filling.prepareWindow = [&](RecordingDataWindow& made) {
        made.whileFilling = [&](RecordingDataWindow& window) {
            beforeWindow = filling.progress.size();
            // Filling ratios below 0 and above 100 must stay in 50..100, and each of the seven
            // ticks shows one update.
            for (const double filled : {-5.0, 0.0, 12.5, 50.0, 99.0, 100.0, 250.0}) {
                window.progressRatio = filled;
                core.ProgressUpdate();
            }
            afterFilling = filling.progress.size();
        };
    };
    answerBlocks();

    ASSERT_NE(filling.lastWindow(), nullptr);
    ASSERT_GT(beforeWindow, 0u);
    ASSERT_EQ(afterFilling, beforeWindow + 7);
    for (std::size_t i = 0; i < beforeWindow; ++i)
        EXPECT_LE(filling.progress[i].rate, 50.0) << i;
    for (std::size_t i = beforeWindow; i < afterFilling; ++i) {
        EXPECT_GE(filling.progress[i].rate, 50.0) << i;
        EXPECT_LE(filling.progress[i].rate, 100.0) << i;
        EXPECT_TRUE(filling.progress[i].message.contains(LangageSet::GetMessageText(Msg::DataProgressing))) << i;
    }
    // No progress is shown after filling, and the progress timer is stopped.
    EXPECT_EQ(filling.progress.size(), afterFilling) << "nothing shown after the window was filled";
    EXPECT_GE(filling.progressCloses, 1);
    EXPECT_FALSE(core.ProgressTimerActive());
}

TEST_F(Download, MarkReplyWithoutItsCodeSetsNoMark)
{
    protocol.WorkingHardStatus()[StatusSlot::DownloadMark] = StatusValue::number(15);
    core.SetHardStatus(protocol.WorkingHardStatus());
    // A mark reply without the "48" code leaves the mark at 15.
    protocol.Result_DownloadMark({QStringLiteral("49\r")});
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::DownloadMark].toInt(), 15);
}

TEST_F(Download, BlocksWithoutAStatusReadGiveNoDataSet)
{
    // Mode 5 on its own, after an earlier download freed the arrays.
    protocol.WorkingHardStatus()[StatusSlot::RecordCount] = StatusValue::number(3);
    // With the arrays freed, the block replies have nowhere to go, so the download fails.
    protocol.DataArray_Redim(0);
    core.CommandModeStart(CommandZEQ02001::ModeDownload);
    answerBlocks();
    EXPECT_EQ(frontEnd.lastWindow(), nullptr);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::DownloadFailure)});
}

// ---- a block holding a record its sensor cannot give ------------------------------------

// Record 1500 of 2500 (block 2, "21 03E907D0") as each read of that block gives it.
struct DoubtCase {
    // One doubtful-block case: the model and the successive texts of record 1500, one per read of
    // its block, and whether the download succeeds.
    const char* name;
    const char* model;
    QStringList reads;
    bool succeeds;
};

void PrintTo(const DoubtCase& c, std::ostream* os)
{
    *os << c.name;
}

// The record CountsAt gives for position 1500, which is what an undamaged read returns.
const QString Clean1500 = RecordText(1500);

class DoubtfulBlock : public Download, public ::testing::WithParamInterface<DoubtCase> {};

TEST_P(DoubtfulBlock, IsReadAgainUntilTwoReadsAgree)
{
    const DoubtCase& c = GetParam();
    stopAndStatus(2500, QString::fromLatin1(c.model));
    const std::size_t blockRun = link.runs.size();
    for (int read = 0; read < c.reads.size(); ++read) {
        SCOPED_TRACE(read);
        // Each read adds exactly one run; read 0 is the first block run, already counted in
        // blockRun.
        ASSERT_EQ(link.runs.size(), blockRun + static_cast<std::size_t>(read));
        if (read > 0) {
            ASSERT_EQ(link.runs.back().frames, QList<QByteArray>{"21 03E907D0\r"}) << "that block alone";
            EXPECT_EQ(frontEnd.lastWindow(), nullptr);
            EXPECT_EQ(frontEnd.progressCloses, 0) << "the download's progress stays";
            EXPECT_FALSE(frontEnd.panelEnabled);
        }
        answerBlocks([&](int, int f, int l) { return BlockReply(f, l, 1500, c.reads[read]); });
    }

    if (!c.succeeds) {
        EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::DownloadFailure)});
        EXPECT_EQ(frontEnd.lastWindow(), nullptr);
        // After the last failed read no run follows, so the count ends one short of the number of
        // reads.
        EXPECT_EQ(link.runs.size(), blockRun + static_cast<std::size_t>(c.reads.size()) - 1) << "no more reads, no mark";
        EXPECT_GE(frontEnd.progressCloses, 1);
        EXPECT_TRUE(frontEnd.panelEnabled);
        EXPECT_TRUE(protocol.Records().timeStamps.empty());
        return;
    }
    ASSERT_TRUE(markRunStarted()) << "no read after two agreed";
    EXPECT_TRUE(frontEnd.messages.isEmpty());
    RecordingDataWindow* window = frontEnd.lastWindow();
    ASSERT_NE(window, nullptr);
    const auto& temperature = window->allDataSets.front().channels[0];
    ASSERT_EQ(temperature.size(), 2501u);
    // The read that came twice is the one taken; its neighbours are untouched.
    const QString taken = c.reads.last();
    const bool humidity = CommandZEQ02001::IsHumidityModel(QString::fromLatin1(c.model));
    const auto celsius = [humidity](int c1, int c2) {
        double rh = 0, tc = 0, dc = 0, tf = 0, df = 0;
        if (!humidity)
            return Round2(ThermoCouple_K_JIS_Module::SampleTemperature(c1, c2));
        SENSIRION::HumiditySensorConvert(c1, c2, rh, tc, dc, tf, df);
        return Round2(tc);
    };
    // Record 1500 is converted from the read that came twice, split into its two four-digit
    // counts.
    EXPECT_EQ(temperature[1500], celsius(taken.left(4).toInt(nullptr, 16), taken.mid(4).toInt(nullptr, 16)));
    for (const int i : {1, 1499, 1501, 2500})
        EXPECT_EQ(temperature[static_cast<std::size_t>(i)], celsius(CountsAt(i).first, CountsAt(i).second)) << i;
}

// F904..: a temperature count beyond 14 bits and beyond the type K table; 29040FA0 holds
// 113 %RH; the five reads of a block are the engine's five sends.
INSTANTIATE_TEST_SUITE_P(
    Reads, DoubtfulBlock,
    ::testing::Values(
        DoubtCase{"CorruptedOnceThenReadTwiceClean", "KV710-TH", {"F904076C", Clean1500, Clean1500}, true},
        DoubtCase{"ThermocoupleCorruptedOnce", "QY-810TK", {"F904076C", Clean1500, Clean1500}, true},
        DoubtCase{"HumidityAbove100Twice", "QY-710TH", {"29040FA0", "29040FA0"}, true},
        DoubtCase{"AgreementOnTheFifthRead", "KV710-TH",
                  {"F904076C", Clean1500, "E904076C", "D904076C", Clean1500}, true},
        DoubtCase{"NeverTwiceTheSame", "KV710-TH",
                  {"F904076C", "E904076C", "D904076C", "C904076C", "B904076C"}, false},
        DoubtCase{"ThermocoupleNeverTwiceTheSame", "KV810-TK",
                  {"F904076C", Clean1500, "E904076C", "D904076C", "C904076C"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Download, DoubtfulBlocksAreReadAgainTogetherAndEachTakenWhenItAgrees)
{
    stopAndStatus(2500);
    // Blocks 0 and 2 each carry a count the sensor cannot give, at records 8 and 2008; both are
    // read again in one run.
    answerBlocks([](int block, int f, int l) {
        return block == 1 ? BlockReply(f, l) : BlockReply(f, l, f + 7, QStringLiteral("FFFF0000"));
    });
    ASSERT_EQ(link.runs.back().frames, (QList<QByteArray>{"21 000103E8\r", "21 07D109C4\r"}));
    // The first block agrees with its first read; the last comes clean.
    answerBlocks([](int, int f, int l) {
        return f == 1 ? BlockReply(f, l, f + 7, QStringLiteral("FFFF0000")) : BlockReply(f, l);
    });
    ASSERT_EQ(link.runs.back().frames, QList<QByteArray>{"21 07D109C4\r"});
    answerBlocks();
    ASSERT_TRUE(markRunStarted());
    const auto& temperature = frontEnd.lastWindow()->allDataSets.front().channels[0];
    // Record 8 keeps the count read twice; record 2008 keeps the clean count.
    EXPECT_EQ(temperature[8], Round2(SENSIRION::TempConvert(0xFFFF)));
    EXPECT_EQ(temperature[2008], Round2(SENSIRION::TempConvert(CountsAt(2008).first)));
}

TEST_F(Download, AReadThatAgreesWithAnotherLengthFails)
{
    stopAndStatus(2500);
    answerBlocks([](int block, int f, int l) {
        return block == 1 ? BlockReply(f, l, 1500, QStringLiteral("F904076C")) : BlockReply(f, l);
    });
    // Two re-reads one record short agree with each other, but not in length with the block, so
    // the download fails.
    const auto shorter = [](int, int f, int l) { return BlockReply(f, l - 1); };
    answerBlocks(shorter);
    answerBlocks(shorter);
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{LangageSet::GetMessageText(Msg::DownloadFailure)});
    EXPECT_EQ(frontEnd.lastWindow(), nullptr);
}

TEST_F(Download, ProgressDoesNotGoBackForASecondRead)
{
    stopAndStatus(2500);
    // The transfer reaches the end of its half, 50.
    link.progressRatio = 100.0;
    core.ProgressUpdate();
    answerBlocks([](int block, int f, int l) {
        return block == 1 ? BlockReply(f, l, 1500, QStringLiteral("F904076C")) : BlockReply(f, l);
    });
    // The second read starts its transfer at 0, but the shown progress must not fall back below
    // 50.
    link.progressRatio = 0.0;
    core.ProgressUpdate();
    ASSERT_FALSE(frontEnd.progress.empty());
    EXPECT_EQ(frontEnd.progress.back().rate, 50.0);
    EXPECT_EQ(frontEnd.progress.back().message, LangageSet::GetMessageText(Msg::Downloading));
}

TEST_F(Download, ASecondReadThatTimesOutEndsTheDownload)
{
    stopAndStatus(2500);
    answerBlocks([](int block, int f, int l) {
        return block == 1 ? BlockReply(f, l, 1500, QStringLiteral("F904076C")) : BlockReply(f, l);
    });
    link.finish({QStringLiteral("TimeOut")});
    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"TimeOut"});
    EXPECT_EQ(frontEnd.lastWindow(), nullptr);
    // A time-out clears the doubtful blocks, so the next download reads all three blocks again.
    EXPECT_EQ(protocol.DoubtfulBlockCount(), 0);
    // The next download reads every block again.
    stopAndStatus(2500);
    EXPECT_EQ(link.runs.back().frames.size(), 3);
    answerBlocks();
    EXPECT_TRUE(markRunStarted());
}

} // namespace

