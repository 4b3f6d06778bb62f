/*
 * Checks the setting modes of the ZEQ02001 protocol: record start, reservation, reservation
 * cancel, clock, recognition name and record mode. Each mode takes the record setting held by the
 * core, closes and reconfigures the port, and queues its setting frames followed by the protocol's
 * status list. The recording link's finish then feeds replies that decide the message and the hard
 * status. Parameterized suites pin the queued codes per mode and model and the exact frame each
 * setting produces, and plain tests check the clock, interval and alarm encodings exposed as
 * static functions.
 */
#include "ProtocolTestSupport.h"

#include "Clock.h"
#include "DateTimeValue.h"
#include "LangageSet.h"
#include "Sensirion.h"
#include "CommandZEQ02001.h"

#include <optional>

namespace {

const QString Humidity = QStringLiteral("KV710-TH");

// A complete setting as the record start dialog hands it over.
HardStatus FullSetting()
{
    // Interval 10 with unit 0 is ten seconds; the upper alarm switch 2 is on and the lower switch
    // 3 is off; next record mode 14 is written as 01.
    HardStatus s{};
    s[StatusSlot::IntervalValue] = StatusValue::number(10);
    s[StatusSlot::IntervalUnit] = StatusValue::number(0);
    s[StatusSlot::ReservedStart] = StatusValue::dateTime(DateTimeValue::FromParts(2024, 3, 5, 7, 30));
    s[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB"));
    s[StatusSlot::UpperAlarmSwitch] = StatusValue::number(2);
    s[StatusSlot::LowerAlarmSwitch] = StatusValue::number(3);
    s[StatusSlot::UpperLimitC] = StatusValue::number(35);
    s[StatusSlot::LowerLimitC] = StatusValue::number(15);
    s[StatusSlot::NextRecordMode] = StatusValue::number(14);
    return s;
}

class SettingModes : public ProtocolFixture {
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        // At 20:07:09 on 2024-03-05 the clock frame is 180305140709: year mod 100, month, day,
        // hour, minute and second, each as two hex digits, with 24 as 18 and 20 as 14.
        now = DateTimeValue::FromParts(2024, 3, 5, 20, 7, 9);
        Clock::SetNowSource([this] { return now; });
        core.SetRecordSetting(FullSetting());
    }
    void TearDown() override
    {
        Clock::SetNowSource(nullptr);
        core.SetRecordSetting(HardStatus{});
        ProtocolFixture::TearDown();
    }

    // Returns the first frame of the latest run that starts with the code, or an empty string; it
    // needs at least one run, as it reads runs.back().
    QString frameOf(const QString& code) const
    {
        for (const QByteArray& frame : link.runs.back().frames) {
            if (frame.startsWith(code.toLatin1()))
                return QString::fromLatin1(frame);
        }
        return QString();
    }

    QString runFrame(quint16 mode, const QString& code)
    {
        core.CommandModeStart(mode);
        // Gives an empty string when the mode queued no run, so a test fails on the comparison
        // rather than on an empty runs vector.
        return link.runs.empty() ? QString() : frameOf(code);
    }

    double now = 0.0;
};

struct QueueCase {
    const char* name;
    quint16 mode;
    const char* model;
    // The setting setItMessage says whether a good run ends with message 101.
    QStringList leading; // the commands before the status list
    bool setItMessage;
};

class SettingQueue : public SettingModes, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SettingQueue, QueuesItsCommandsThenTheStatusList)
{
    const QueueCase& c = GetParam();
    protocol.SetModelName(QString::fromLatin1(c.model));
    core.CommandModeStart(c.mode);

    ASSERT_EQ(link.runs.size(), 1u);
    // The queue is the mode's leading codes followed by the whole status list, sent as one run.
    EXPECT_EQ(link.lastCodes(), c.leading + protocol.StatusListCodes());
    EXPECT_EQ(link.portCloses, 1) << "the port is closed before the run";
    EXPECT_EQ(link.portSettings, 1);
    // The port is set once before the run, at 115200.
    EXPECT_EQ(link.parameters.bitrate, "115200");
}

TEST_P(SettingQueue, EndsWithTheStatusReadAndItsMessage)
{
    const QueueCase& c = GetParam();
    protocol.SetModelName(QString::fromLatin1(c.model));
    core.CommandModeStart(c.mode);
    // Every queued code, the setting frames included, gets a well-formed reply for the case's
    // model.
    link.finish(GoodReplies(link.lastCodes(), QString::fromLatin1(c.model)));

    // Only the clock, name and record mode sets show message 101; record start, reservation and
    // cancel end silently.
    const QStringList expected =
        c.setItMessage ? QStringList{LangageSet::GetMessageText(101)} : QStringList{};
    EXPECT_EQ(frontEnd.messageTexts(), expected);
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::Model].toText(), QString::fromLatin1(c.model));
    // The recognition name is read back from the status replies, not taken from the setting's AB.
    EXPECT_EQ(core.GetHardStatus()[StatusSlot::RecognitionName].toText(), "ABCD");
    EXPECT_TRUE(frontEnd.panelEnabled);
    EXPECT_GE(link.portCloses, 2) << "the result closes the port";
}

TEST_P(SettingQueue, AFailedRunShowsTheWordAndKeepsThePreviousStatus)
{
    const QueueCase& c = GetParam();
    protocol.SetModelName(QString::fromLatin1(c.model));
    HardStatus previous{};
    previous[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("PREV"));
    core.SetHardStatus(previous);

    core.CommandModeStart(c.mode);
    // One reply per queued frame: TimeOut first and the rest empty.
    QStringList replies(link.runs.back().frames.size(), QString());
    replies[0] = QStringLiteral("TimeOut");
    link.finish(replies);

    EXPECT_EQ(frontEnd.messageTexts(), QStringList{"TimeOut"});
    // The hard status set before the run stays as it was.
    EXPECT_EQ(core.GetHardStatus(), previous);
}

// Humidity models add the alarm frames 18 and 19; a reservation replaces the interval frame 11
// with 14 and 16.
const QStringList RecStartHumidity = {"46", "43", "01", "18", "19", "11"};
const QStringList ReserveHumidity = {"46", "43", "01", "18", "19", "14", "16"};

INSTANTIATE_TEST_SUITE_P(
    Modes, SettingQueue,
    ::testing::Values(
        QueueCase{"RecStartHumidity", CommandZEQ02001::ModeRecStart, "KV710-TH", RecStartHumidity, false},
        QueueCase{"RecStartHumidityQY", CommandZEQ02001::ModeRecStart, "QY-710TH", RecStartHumidity, false},
        QueueCase{"RecStartThermocouple", CommandZEQ02001::ModeRecStart, "KV810-TK", {"46", "43", "01", "11"}, false},
        QueueCase{"RecStartThermocoupleQY", CommandZEQ02001::ModeRecStart, "QY-810TK", {"46", "43", "01", "11"}, false},
        QueueCase{"ReserveHumidity", CommandZEQ02001::ModeReserve, "KV710-TH", ReserveHumidity, false},
        QueueCase{"ReserveThermocouple", CommandZEQ02001::ModeReserve, "QY-810TK", {"46", "43", "01", "14", "16"}, false},
        QueueCase{"ReserveCancel", CommandZEQ02001::ModeReserveCancel, "KV710-TH", {"17"}, false},
        QueueCase{"ReserveCancelThermocouple", CommandZEQ02001::ModeReserveCancel, "KV810-TK", {"17"}, false},
        QueueCase{"ClockSet", CommandZEQ02001::ModeClockSet, "KV710-TH", {"01"}, true},
        QueueCase{"RecoNameSet", CommandZEQ02001::ModeRecoNameSet, "KV810-TK", {"46"}, true},
        QueueCase{"RecModeSet", CommandZEQ02001::ModeRecModeSet, "QY-710TH", {"43"}, true}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    quint16 mode;
    const char* code;
    // No slot leaves the full setting unchanged.
    std::optional<StatusSlot> slot;
    StatusValue value;
    const char* frame;
};

class SettingFrame : public SettingModes, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SettingFrame, CarriesTheParameterOfTheSetting)
{
    const FrameCase& c = GetParam();
    protocol.SetModelName(Humidity);
    HardStatus setting = FullSetting();
    if (c.slot)
        setting[*c.slot] = c.value;
    core.SetRecordSetting(setting);
    EXPECT_EQ(runFrame(c.mode, QString::fromLatin1(c.code)), QString::fromLatin1(c.frame));
}

StatusValue Num(double v)
{
    return StatusValue::number(v);
}

StatusValue Txt(const char* t)
{
    return StatusValue::text(QString::fromLatin1(t));
}

// Names are padded with blanks or cut to four characters, each written as two hex digits; record
// mode 14 gives 01, while 13 or empty gives 00; intervals in seconds go out as the low byte.
INSTANTIATE_TEST_SUITE_P(
    Parameters, SettingFrame,
    ::testing::Values(FrameCase{"NameFilledWithBlanks", CommandZEQ02001::ModeRecoNameSet, "46",
                                StatusSlot::RecognitionName, Txt("AB"), "46 41422020\r"},
                      FrameCase{"NameCutToFour", CommandZEQ02001::ModeRecoNameSet, "46",
                                StatusSlot::RecognitionName, Txt("ABCDEF"), "46 41424344\r"},
                      FrameCase{"NameWithBlank", CommandZEQ02001::ModeRecStart, "46",
                                StatusSlot::RecognitionName, Txt("A 1"), "46 41203120\r"},
                      FrameCase{"NameEmpty", CommandZEQ02001::ModeRecoNameSet, "46",
                                StatusSlot::RecognitionName, StatusValue(), "46 20202020\r"},
                      FrameCase{"RecModeLoop", CommandZEQ02001::ModeRecModeSet, "43",
                                StatusSlot::NextRecordMode, Num(14), "43 01\r"},
                      FrameCase{"RecModeOneTime", CommandZEQ02001::ModeRecModeSet, "43",
                                StatusSlot::NextRecordMode, Num(13), "43 00\r"},
                      FrameCase{"RecModeEmptyIsOneTime", CommandZEQ02001::ModeRecStart, "43",
                                StatusSlot::NextRecordMode, StatusValue(), "43 00\r"},
                      FrameCase{"Interval10Seconds", CommandZEQ02001::ModeRecStart, "11",
                                StatusSlot::IntervalValue, Num(10), "11 000A\r"},
                      FrameCase{"Interval255Seconds", CommandZEQ02001::ModeRecStart, "11",
                                StatusSlot::IntervalValue, Num(255), "11 00FF\r"},
                      // The full setting has the upper alarm on and the lower one off.
                      FrameCase{"UpperAlarmOn", CommandZEQ02001::ModeRecStart, "18", StatusSlot::UpperLimitC,
                                Num(SENSIRION::TempConvert(0x1234)), "18 9234\r"},
                      FrameCase{"LowerAlarmOff", CommandZEQ02001::ModeReserve, "19", StatusSlot::LowerLimitC,
                                Num(SENSIRION::TempConvert(0x0456)), "19 0456\r"},
                      FrameCase{"ReserveDayHourMinute", CommandZEQ02001::ModeReserve, "14", std::nullopt,
                                StatusValue(), "14 05071E\r"},
                      FrameCase{"ClockOfTheComputer", CommandZEQ02001::ModeClockSet, "01", std::nullopt,
                                StatusValue(), "01 180305140709\r"},
                      FrameCase{"ClockInRecordStart", CommandZEQ02001::ModeRecStart, "01", std::nullopt,
                                StatusValue(), "01 180305140709\r"},
                      FrameCase{"ClockInReservation", CommandZEQ02001::ModeReserve, "01", std::nullopt,
                                StatusValue(), "01 180305140709\r"},
                      FrameCase{"CancelStops", CommandZEQ02001::ModeReserveCancel, "17", std::nullopt,
                                StatusValue(), "17 \r"}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Thirty minutes is unit 1 and value 30, written as the unit byte then the value byte: 01 and 1E.
TEST_F(SettingModes, IntervalInMinutesAndReservationWithItsInterval)
{
    HardStatus setting = FullSetting();
    setting[StatusSlot::IntervalValue] = Num(30);
    setting[StatusSlot::IntervalUnit] = Num(1);
    core.SetRecordSetting(setting);
    EXPECT_EQ(runFrame(CommandZEQ02001::ModeRecStart, "11"), "11 011E\r");

    setting[StatusSlot::IntervalValue] = Num(1);
    setting[StatusSlot::IntervalUnit] = Num(1);
    // A start in 2030 still gives 05071E: the frame carries only day, hour and minute, and 16
    // carries the one-minute interval as 0101.
    setting[StatusSlot::ReservedStart] = StatusValue::dateTime(DateTimeValue::FromParts(2030, 11, 5, 7, 30));
    core.SetRecordSetting(setting);
    core.CommandModeStart(CommandZEQ02001::ModeReserve);
    EXPECT_EQ(frameOf("14"), "14 05071E\r");
    EXPECT_EQ(frameOf("16"), "16 0101\r");
}

// The clock frame keeps the time of CommandModeStart even after now changes; ClockParameter of the
// new time gives 1F0102030405, with 2031 written as 1F.
TEST_F(SettingModes, ClockIsReadWhenTheListIsBuiltNotWhenItIsSent)
{
    core.CommandModeStart(CommandZEQ02001::ModeClockSet);
    now = DateTimeValue::FromParts(2031, 1, 2, 3, 4, 5);
    EXPECT_EQ(frameOf("01"), "01 180305140709\r");
    EXPECT_EQ(CommandZEQ02001::ClockParameter(now), "1F0102030405");
}

// 2099-12-31 23:59:59 gives 63 0C 1F 17 3B 3B, and 2000 gives a year byte of 00.
TEST_F(SettingModes, ClockYearIsWrittenWithTwoDigits)
{
    EXPECT_EQ(CommandZEQ02001::ClockParameter(DateTimeValue::FromParts(2099, 12, 31, 23, 59, 59)), "630C1F173B3B");
    EXPECT_EQ(CommandZEQ02001::ClockParameter(DateTimeValue::FromParts(2000, 1, 1)), "000101000000");
}

struct AlarmCase {
    const char* name;
    int switchCode;
    double celsius;
    const char* word;
};

class AlarmWord : public ::testing::TestWithParam<AlarmCase> {};

// Switch 2 sets bit 0x8000; switches 3 and 0 leave it clear. The count is held between 0 and
// 0x7FFF before the bit is added.
TEST_P(AlarmWord, SwitchBitOnTopOfACountHeldInFifteenBits)
{
    const AlarmCase& c = GetParam();
    EXPECT_EQ(CommandZEQ02001::AlarmParameter(Num(c.switchCode), Num(c.celsius)), QString::fromLatin1(c.word));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AlarmWord,
    ::testing::Values(
        // A count of 0x1234 is 6.890488 °C.
        AlarmCase{"OnAt0x1234", 2, SENSIRION::TempConvert(0x1234), "9234"},
        AlarmCase{"OffAt0x1234", 3, SENSIRION::TempConvert(0x1234), "1234"},
        // Below -40.58 °C the sensor count would be negative: held at 0.
        AlarmCase{"OnBelowTheSensor", 2, -50.0, "8000"},
        AlarmCase{"OffBelowTheSensor", 3, -273.15, "0000"},
        AlarmCase{"OnAtTheLowestCount", 2, -40.58, "8000"},
        // Beyond about 274.79 °C the count needs more than 15 bits: held at 0x7FFF.
        AlarmCase{"OffAboveFifteenBits", 3, 300.0, "7FFF"},
        AlarmCase{"OnAboveFifteenBits", 2, 1000.0, "FFFF"},
        AlarmCase{"OffBeyondTheSensorFormula", 3, 3000.0, "7FFF"},
        AlarmCase{"OnBeyondTheSensorFormula", 2, 3000.0, "FFFF"},
        AlarmCase{"OnAtTheHighestCount", 2, SENSIRION::TempConvert(0x7FFF), "FFFF"},
        AlarmCase{"EmptySwitchIsOff", 0, SENSIRION::TempConvert(0x0100), "0100"}),
    [](const ::testing::TestParamInfo<AlarmCase>& info) { return std::string(info.param.name); });

// A count of exactly k + 0.5 goes to the even neighbour: 591.5 gives 592, while 1146.5 gives 1146.
TEST(AlarmCount, HalvesGoToTheEvenCount)
{
    // Counts k + 0.5 whose temperature converts back exactly.
    for (const int k : {591, 905, 1146, 1219}) {
        const double celsius = SENSIRION::TempConvert(k + 0.5);
        // The round trip must be exact, so the tie really reaches AlarmSensorCount and is not
        // already pushed to one side.
        ASSERT_EQ(SENSIRION::TempToSensorCount(celsius), k + 0.5) << k;
        EXPECT_EQ(CommandZEQ02001::AlarmSensorCount(celsius), k % 2 == 0 ? k : k + 1) << k;
    }
}

TEST(AlarmCount, NearestCountOtherwise)
{
    for (const double count : {100.2, 100.7, 6460.49, 6460.51, 32766.6}) {
        const double celsius = SENSIRION::TempConvert(count);
        const int nearest = static_cast<int>(count + 0.5);
        EXPECT_EQ(CommandZEQ02001::AlarmSensorCount(celsius), nearest) << count;
    }
}

// The full setting has alarm switches and limits, yet a thermocouple reservation queues none of
// the alarm codes 18, 19, 1A or 1B.
TEST_F(SettingModes, ThermocoupleModelSendsNoAlarmEvenWithAlarmSlots)
{
    protocol.SetModelName(QStringLiteral("KV810-TK"));
    core.CommandModeStart(CommandZEQ02001::ModeReserve);
    EXPECT_FALSE(link.lastCodes().contains("18"));
    EXPECT_FALSE(link.lastCodes().contains("19"));
    EXPECT_FALSE(link.lastCodes().contains("1A"));
    EXPECT_FALSE(link.lastCodes().contains("1B"));
}

// Starting a mode clears the working record when the status list is queued, before any reply comes
// in.
TEST_F(SettingModes, StatusListEmptiesTheWorkingRecord)
{
    protocol.WorkingHardStatus()[StatusSlot::RecognitionName] = Txt("OLD!");
    core.CommandModeStart(CommandZEQ02001::ModeRecModeSet);
    EXPECT_TRUE(protocol.WorkingHardStatus()[StatusSlot::RecognitionName].isEmpty());
}

TEST_F(SettingModes, EchoFailureSendsTheWholeQueueAgainWithTheClockOfTheNewList)
{
    core.CommandModeStart(CommandZEQ02001::ModeClockSet);
    QStringList replies = GoodReplies(link.lastCodes());
    // 0 does not echo code 01, so the run fails; the clock moves one second before the replies are
    // handed back.
    replies[0] = QStringLiteral("0\r");
    now = DateTimeValue::FromParts(2024, 3, 5, 20, 7, 10);
    link.finish(replies);
    ASSERT_EQ(link.runs.size(), 2u);
    // The rerun rebuilds the list, so the clock frame carries the new second as 0A, and a single
    // failure shows no message.
    EXPECT_EQ(frameOf("01"), "01 18030514070A\r");
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

} // namespace
