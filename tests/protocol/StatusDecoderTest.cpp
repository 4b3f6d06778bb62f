#include "ProtocolTestSupport.h"

#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "Sensirion.h"

#include <cmath>
#include <map>

namespace {

StatusValue Num(double v)
{
    return StatusValue::number(v);
}
StatusValue Text(const char* v)
{
    return StatusValue::text(QString::fromUtf8(v));
}
StatusValue Date(int y, int mo, int d, int h, int mi, int s)
{
    return StatusValue::dateTime(DateTimeValue::FromParts(y, mo, d, h, mi, s));
}

struct DecoderCase {
    std::string name;
    QString code;
    QString reply;
    QString model; // protocol.ModelName before the reply
    bool accepted;
    std::map<StatusSlot, StatusValue> expectedSlots; // every other slot stays empty
};

void PrintTo(const DecoderCase& c, std::ostream* os)
{
    *os << c.name;
}

void ExpectSlot(const StatusValue& actual, const StatusValue& expected, StatusSlot slot)
{
    ASSERT_EQ(actual.kind(), expected.kind()) << "slot " << static_cast<int>(slot);
    if (expected.kind() == StatusValue::Kind::Text)
        EXPECT_EQ(actual.toText(), expected.toText()) << "slot " << static_cast<int>(slot);
    else
        EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-9) << "slot " << static_cast<int>(slot);
}

// Alarm limits of a count are the humidity sensor's temperature, rounded half up.
std::map<StatusSlot, StatusValue> AlarmSlots(StatusSlot switchSlot, StatusSlot cSlot, StatusSlot fSlot,
                                             int word)
{
    const double t = SENSIRION::TempConvert(word & 0x7FFF);
    return {{switchSlot, Num((word & 0x8000) ? 2 : 3)},
            {cSlot, Num(std::floor(t + 0.5))},
            {fSlot, Num(std::floor(DataFormSupport::CelsiusToFahrenheit(t) + 0.5))}};
}

QString Word(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

std::vector<DecoderCase> Cases()
{
    const QString th = QStringLiteral("KV710-TH");
    const QString tk = QStringLiteral("KV810-TK");
    const int count25 = static_cast<int>(std::lround(SENSIRION::TempToSensorCount(25.0)));
    const int countMinus10 = static_cast<int>(std::lround(SENSIRION::TempToSensorCount(-10.0)));
    return {
        // "00" model and firmware
        {"ModelKV710TH",
         "00",
         Reply("00", "KV710-TH12"),
         "",
         true,
         {{StatusSlot::Model, Text("KV710-TH")},
          {StatusSlot::Firmware, Text("v1.02")},
          {StatusSlot::ShortestInterval, Num(2)}}},
        {"ModelQY810TK",
         "00",
         Reply("00", "QY-810TK3A"),
         "",
         true,
         {{StatusSlot::Model, Text("QY-810TK")},
          {StatusSlot::Firmware, Text("v3.10")},
          {StatusSlot::ShortestInterval, Num(5)}}},
        {"ModelKV810TK",
         "00",
         Reply("00", "KV810-TK10"),
         "",
         true,
         {{StatusSlot::Model, Text("KV810-TK")},
          {StatusSlot::Firmware, Text("v1.00")},
          {StatusSlot::ShortestInterval, Num(5)}}},
        {"ModelQY710TH",
         "00",
         Reply("00", "QY-710THF0"),
         "",
         true,
         {{StatusSlot::Model, Text("QY-710TH")},
          {StatusSlot::Firmware, Text("v15.00")},
          {StatusSlot::ShortestInterval, Num(2)}}},
        {"ModelLastFoundWins",
         "00",
         Reply("00", "KV710-THQY-710TH21"),
         "",
         true,
         {{StatusSlot::Model, Text("QY-710TH")},
          {StatusSlot::Firmware, Text("v2.01")},
          {StatusSlot::ShortestInterval, Num(2)}}},
        {"ModelUnknown", "00", Reply("00", "KV999-XX12"), "", false, {}},
        {"ModelWithoutVersion", "00", Reply("00", "KV710-TH"), "", false, {}},
        {"ModelVersionNotHex", "00", Reply("00", "KV710-THG2"), "", false, {}},
        {"ModelVersionOneDigit", "00", "00 KV710-TH1", "", false, {}},
        // "02" clock
        {"ClockYearEnd",
         "02",
         Reply("02", "180C1F173B3B"),
         "",
         true,
         {{StatusSlot::LoggerClock, Date(2024, 12, 31, 23, 59, 59)}}},
        {"ClockHoursAreHex",
         "02",
         Reply("02", "180305140709"),
         "",
         true,
         {{StatusSlot::LoggerClock, Date(2024, 3, 5, 20, 7, 9)}}},
        {"ClockLowercaseHex",
         "02",
         Reply("02", "180c1f173b3b"),
         "",
         true,
         {{StatusSlot::LoggerClock, Date(2024, 12, 31, 23, 59, 59)}}},
        {"ClockOversizedFieldReadByPosition",
         "02",
         Reply("02", "180305140709FFFF"),
         "",
         true,
         {{StatusSlot::LoggerClock, Date(2024, 3, 5, 20, 7, 9)}}},
        {"ClockMonthZero", "02", Reply("02", "18001F173B3B"), "", false, {}},
        {"ClockMonth13", "02", Reply("02", "180D1F173B3B"), "", false, {}},
        {"ClockDayZero", "02", Reply("02", "180C00173B3B"), "", false, {}},
        {"ClockDay32", "02", Reply("02", "180C20173B3B"), "", false, {}},
        {"ClockFebruary30", "02", Reply("02", "18021E000000"), "", false, {}},
        {"ClockHour24", "02", Reply("02", "180C1F183B3B"), "", false, {}},
        {"ClockMinute60", "02", Reply("02", "180C1F173C3B"), "", false, {}},
        {"ClockSecond60", "02", Reply("02", "180C1F173B3C"), "", false, {}},
        {"ClockYear100", "02", Reply("02", "640C1F173B3B"), "", false, {}},
        {"ClockShort", "02", Reply("02", "180C1F173B"), "", false, {}},
        {"ClockNotHex", "02", Reply("02", "18+C1F173B3B"), "", false, {}},
        {"ClockCodeOnly", "02", "02\r", "", false, {}},
        // "13" recording start
        {"StartHumidityModel",
         "13",
         Reply("13", "0C0C1F173B3B"),
         th,
         true,
         {{StatusSlot::RecordingStart, Date(2012, 12, 31, 23, 59, 59)}}},
        {"StartThermocoupleOneSecondEarlier",
         "13",
         Reply("13", "0C0C1F173B3B"),
         tk,
         true,
         {{StatusSlot::RecordingStart, Date(2012, 12, 31, 23, 59, 58)}}},
        {"StartMonthZero", "13", Reply("13", "0C001F173B3B"), th, false, {}},
        {"StartDay32", "13", Reply("13", "0C0C20173B3B"), th, false, {}},
        // "12" interval
        {"IntervalTenSeconds",
         "12",
         Reply("12", "000A"),
         "",
         true,
         {{StatusSlot::IntervalUnit, Num(0)}, {StatusSlot::IntervalValue, Num(10)}}},
        {"IntervalThirtyMinutes",
         "12",
         Reply("12", "011E"),
         "",
         true,
         {{StatusSlot::IntervalUnit, Num(1)}, {StatusSlot::IntervalValue, Num(30)}}},
        {"IntervalOtherUnitIsSeconds",
         "12",
         Reply("12", "02FF"),
         "",
         true,
         {{StatusSlot::IntervalUnit, Num(0)}, {StatusSlot::IntervalValue, Num(255)}}},
        {"IntervalZero", "12", Reply("12", "0000"), "", false, {}},
        {"IntervalShort", "12", Reply("12", "010"), "", false, {}},
        {"IntervalNotHex", "12", Reply("12", "01XA"), "", false, {}},
        // "15" reservation
        {"Reservation",
         "15",
         Reply("15", "05071E010A"),
         "",
         true,
         {{StatusSlot::ReservedStart, StatusValue::dateTime(DateTimeValue::FromParts(1900, 1, 5, 7, 30, 0))},
          {StatusSlot::ReservedIntervalUnit, Num(1)},
          {StatusSlot::ReservedIntervalValue, Num(10)}}},
        {"ReservationDay31",
         "15",
         Reply("15", "1F173B00FF"),
         "",
         true,
         {{StatusSlot::ReservedStart,
           StatusValue::dateTime(DateTimeValue::FromParts(1900, 1, 31, 23, 59, 0))},
          {StatusSlot::ReservedIntervalUnit, Num(0)},
          {StatusSlot::ReservedIntervalValue, Num(255)}}},
        {"ReservationDayZero", "15", Reply("15", "00071E010A"), "", false, {}},
        {"ReservationDay32", "15", Reply("15", "20071E010A"), "", false, {}},
        {"ReservationHour24", "15", Reply("15", "05181E010A"), "", false, {}},
        {"ReservationMinute60", "15", Reply("15", "05073C010A"), "", false, {}},
        {"ReservationIntervalZero", "15", Reply("15", "05071E0100"), "", false, {}},
        {"ReservationShort", "15", Reply("15", "05071E010"), "", false, {}},
        // "1A" / "1B" alarms
        {"AlarmUpperOn25",
         "1A",
         Reply("1A", Word(count25 | 0x8000)),
         th,
         true,
         {{StatusSlot::UpperAlarmSwitch, Num(2)},
          {StatusSlot::UpperLimitC, Num(25)},
          {StatusSlot::UpperLimitF, Num(77)}}},
        {"AlarmLowerOffMinus10",
         "1B",
         Reply("1B", Word(countMinus10)),
         th,
         true,
         {{StatusSlot::LowerAlarmSwitch, Num(3)},
          {StatusSlot::LowerLimitC, Num(-10)},
          {StatusSlot::LowerLimitF, Num(14)}}},
        {"AlarmUpperOnCountZero", "1A", Reply("1A", "8000"), th, true,
         AlarmSlots(StatusSlot::UpperAlarmSwitch, StatusSlot::UpperLimitC, StatusSlot::UpperLimitF, 0x8000)},
        {"AlarmUpperAllZeroKeepsLimitsEmpty",
         "1A",
         Reply("1A", "0000"),
         th,
         true,
         {{StatusSlot::UpperAlarmSwitch, Num(3)}}},
        {"AlarmLowerAllZeroKeepsLimitsEmpty",
         "1B",
         Reply("1B", "0000"),
         th,
         true,
         {{StatusSlot::LowerAlarmSwitch, Num(3)}}},
        {"AlarmOnThermocoupleModel", "1A", Reply("1A", "8000"), tk, false, {}},
        {"AlarmOnQY810TK", "1B", Reply("1B", "8000"), "QY-810TK", false, {}},
        {"AlarmErrorReply", "1A", "ERR\r", th, false, {}},
        {"AlarmShort", "1A", Reply("1A", "800"), th, false, {}},
        {"AlarmNotHex", "1A", Reply("1A", "80G0"), th, false, {}},
        // "23" memory fill
        {"DataCountFull",
         "23",
         Reply("23", "EA60"),
         "",
         true,
         {{StatusSlot::RecordCount, Num(15000)}, {StatusSlot::WritePosition, Num(15000)}}},
        {"DataCountRemainderDropped",
         "23",
         Reply("23", "000F"),
         "",
         true,
         {{StatusSlot::RecordCount, Num(3)}, {StatusSlot::WritePosition, Num(3)}}},
        {"DataCountEmpty",
         "23",
         Reply("23", "0000"),
         "",
         true,
         {{StatusSlot::RecordCount, Num(0)}, {StatusSlot::WritePosition, Num(0)}}},
        {"DataCountBeyondMemory", "23", Reply("23", "EA64"), "", false, {}},
        {"DataCountOversizedField",
         "23",
         Reply("23", "000C1234"),
         "",
         true,
         {{StatusSlot::RecordCount, Num(3)}, {StatusSlot::WritePosition, Num(3)}}},
        {"DataCountShort", "23", Reply("23", "EA6"), "", false, {}},
        // "42" state bits
        {"StateRecordingReserved",
         "42",
         Reply("42", "05"),
         "",
         true,
         {{StatusSlot::RecordingState, Num(5)},
          {StatusSlot::ReservationState, Num(8)},
          {StatusSlot::BatteryState, Num(9)},
          {StatusSlot::AbnormalEnd, Num(11)}}},
        {"StateStopped",
         "42",
         Reply("42", "00"),
         "",
         true,
         {{StatusSlot::RecordingState, Num(4)},
          {StatusSlot::ReservationState, Num(7)},
          {StatusSlot::BatteryState, Num(9)},
          {StatusSlot::AbnormalEnd, Num(11)}}},
        {"StatePausedEverythingSet",
         "42",
         Reply("42", "1E"),
         "",
         true,
         {{StatusSlot::RecordingState, Num(6)},
          {StatusSlot::ReservationState, Num(8)},
          {StatusSlot::BatteryState, Num(10)},
          {StatusSlot::AbnormalEnd, Num(12)}}},
        {"StateBitsThree", "42", Reply("42", "03"), "", false, {}},
        {"StateShort", "42", Reply("42", "0"), "", false, {}},
        // "44" loop state
        {"LoopWrapAboveFourIsZero",
         "44",
         Reply("44", "0105"),
         "",
         true,
         {{StatusSlot::StoredMode, Num(14)}, {StatusSlot::LoopWrapCount, Num(0)}}},
        {"LoopWrappedThree",
         "44",
         Reply("44", "0103"),
         "",
         true,
         {{StatusSlot::StoredMode, Num(14)}, {StatusSlot::LoopWrapCount, Num(3)}}},
        {"OneTimeHasNoWraps",
         "44",
         Reply("44", "0003"),
         "",
         true,
         {{StatusSlot::StoredMode, Num(13)}, {StatusSlot::LoopWrapCount, Num(0)}}},
        {"LoopShort", "44", Reply("44", "01"), "", false, {}},
        // "45" battery
        {"Battery", "45", Reply("45", "0200"), "", true, {{StatusSlot::BatteryVoltage, Num(1.6)}}},
        {"BatteryFull", "45", Reply("45", "03FF"), "", true, {{StatusSlot::BatteryVoltage, Num(3.2)}}},
        {"BatteryNotHex", "45", Reply("45", "02 0"), "", false, {}},
        // "47" recognition name
        {"RecoName", "47", Reply("47", "41424344"), "", true, {{StatusSlot::RecognitionName, Text("ABCD")}}},
        {"RecoNameWithBlanks",
         "47",
         Reply("47", "41422020"),
         "",
         true,
         {{StatusSlot::RecognitionName, Text("AB  ")}}},
        {"RecoNameZeroByte", "47", Reply("47", "41420044"), "", false, {}},
        {"RecoNameShort", "47", Reply("47", "414243"), "", false, {}},
        // "49" download mark
        {"NotDownloaded", "49", Reply("49", "00"), "", true, {{StatusSlot::DownloadMark, Num(15)}}},
        {"Downloaded", "49", Reply("49", "01"), "", true, {{StatusSlot::DownloadMark, Num(16)}}},
        {"DownloadedAnyNonZero", "49", Reply("49", "FF"), "", true, {{StatusSlot::DownloadMark, Num(16)}}},
        {"DownloadFlagNotHex", "49", Reply("49", "0Z"), "", false, {}},
        // "50" record mode
        {"RecModeLoop", "50", Reply("50", "01"), "", true, {{StatusSlot::NextRecordMode, Num(14)}}},
        {"RecModeOneTime", "50", Reply("50", "00"), "", true, {{StatusSlot::NextRecordMode, Num(13)}}},
        // codes without a decoder
        {"NoDecoder", "31", Reply("31", "8000"), "", false, {}},
    };
}

class StatusDecoder : public ::testing::TestWithParam<DecoderCase> {
protected:
    void SetUp() override
    {
        protocol.HardStatus_INIT();
        protocol.SetModelName(GetParam().model);
    }
    void TearDown() override { protocol.SetModelName(QString()); }

    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
};

TEST_P(StatusDecoder, FillsItsSlotsOrRejects)
{
    const DecoderCase& c = GetParam();
    QString reply = c.reply;
    EXPECT_EQ(protocol.Reply_Parse(c.code, reply), c.accepted);
    const HardStatus& s = protocol.WorkingHardStatus();
    for (StatusSlot slot : AllStatusSlots) {
        const auto expected = c.expectedSlots.find(slot);
        if (expected == c.expectedSlots.end())
            EXPECT_TRUE(s[slot].isEmpty())
                << "slot " << static_cast<int>(slot) << " = " << s[slot].toText().toStdString();
        else
            ExpectSlot(s[slot], expected->second, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, StatusDecoder, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(StatusDecoder, AcceptedModelBecomesModelName)
{
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    protocol.SetModelName(QString());
    QString reply = Reply("00", "QY-810TK3A");
    ASSERT_TRUE(protocol.Reply_Parse("00", reply));
    EXPECT_EQ(protocol.ModelName(), "QY-810TK");
    reply = Reply("00", "nothing");
    EXPECT_FALSE(protocol.Reply_Parse("00", reply));
    EXPECT_EQ(protocol.ModelName(), "QY-810TK");
    protocol.SetModelName(QString());
}

struct ParseCase {
    const char* reply;
    const char* field;
};

class ReplyParseField : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReplyParseField, SecondBlankTokenKeepsItsCr)
{
    StandaloneProtocol standalone;
    CommandZEQ02001& protocol = standalone.protocol;
    QString reply = QString::fromLatin1(GetParam().reply);
    protocol.Reply_Parse(QStringLiteral("50"), reply);
    EXPECT_EQ(reply, QLatin1String(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyParseField,
                         ::testing::Values(ParseCase{"02 180C1F173B3B\r", "180C1F173B3B\r"},
                                           ParseCase{"  02 180C1F173B3B\r  ", "180C1F173B3B\r"},
                                           ParseCase{"02\r", "02\r"},
                                           ParseCase{"02  1234\r", ""},
                                           ParseCase{"02 12 34\r", "12"},
                                           ParseCase{"", ""},
                                           ParseCase{"   ", ""}));

struct HexValueCase {
    const char* reply;
    qint32 value;
};

class ReplyHexValue : public ::testing::TestWithParam<HexValueCase> {};

TEST_P(ReplyHexValue, SecondTokenWithoutCr)
{
    EXPECT_EQ(CommandZEQ02001::Reply_HexValue(QString::fromLatin1(GetParam().reply)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyHexValue,
                         ::testing::Values(HexValueCase{"31 8000\r", 0x8000},
                                           HexValueCase{"32 1a2b\r", 0x1A2B},
                                           HexValueCase{" 31 0FFF\r ", 0x0FFF},
                                           HexValueCase{"31 1A2B \r", 0x1A2B},
                                           HexValueCase{"31 zz\r", 0},
                                           HexValueCase{"31 -1\r", 0},
                                           HexValueCase{"31 0x10\r", 0},
                                           HexValueCase{"31 123456789\r", 0},
                                           HexValueCase{"31\r", 0},
                                           HexValueCase{"31 \r", 0},
                                           HexValueCase{"", 0}));

} // namespace
