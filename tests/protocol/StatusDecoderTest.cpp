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
    std::map<int, StatusValue> expectedSlots; // every other slot stays empty
};

void PrintTo(const DecoderCase& c, std::ostream* os)
{
    *os << c.name;
}

void ExpectSlot(const StatusValue& actual, const StatusValue& expected, int slot)
{
    ASSERT_EQ(actual.kind(), expected.kind()) << "slot " << slot;
    if (expected.kind() == StatusValue::Kind::Text)
        EXPECT_EQ(actual.toText(), expected.toText()) << "slot " << slot;
    else
        EXPECT_NEAR(actual.toDouble(), expected.toDouble(), 1e-9) << "slot " << slot;
}

// Alarm limits of a count are the humidity sensor's temperature, rounded half up.
std::map<int, StatusValue> AlarmSlots(int switchSlot, int cSlot, int fSlot, int word)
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
        {"ModelKV710TH", "00", Reply("00", "KV710-TH12"), "", true,
         {{0, Text("KV710-TH")}, {1, Text("v1.02")}, {30, Num(2)}}},
        {"ModelQY810TK", "00", Reply("00", "QY-810TK3A"), "", true,
         {{0, Text("QY-810TK")}, {1, Text("v3.10")}, {30, Num(5)}}},
        {"ModelKV810TK", "00", Reply("00", "KV810-TK10"), "", true,
         {{0, Text("KV810-TK")}, {1, Text("v1.00")}, {30, Num(5)}}},
        {"ModelQY710TH", "00", Reply("00", "QY-710THF0"), "", true,
         {{0, Text("QY-710TH")}, {1, Text("v15.00")}, {30, Num(2)}}},
        {"ModelLastFoundWins", "00", Reply("00", "KV710-THQY-710TH21"), "", true,
         {{0, Text("QY-710TH")}, {1, Text("v2.01")}, {30, Num(2)}}},
        {"ModelUnknown", "00", Reply("00", "KV999-XX12"), "", false, {}},
        {"ModelWithoutVersion", "00", Reply("00", "KV710-TH"), "", false, {}},
        {"ModelVersionNotHex", "00", Reply("00", "KV710-THG2"), "", false, {}},
        {"ModelVersionOneDigit", "00", "00 KV710-TH1", "", false, {}},
        // "02" clock
        {"ClockYearEnd", "02", Reply("02", "180C1F173B3B"), "", true,
         {{25, Date(2024, 12, 31, 23, 59, 59)}}},
        {"ClockHoursAreHex", "02", Reply("02", "180305140709"), "", true,
         {{25, Date(2024, 3, 5, 20, 7, 9)}}},
        {"ClockLowercaseHex", "02", Reply("02", "180c1f173b3b"), "", true,
         {{25, Date(2024, 12, 31, 23, 59, 59)}}},
        {"ClockOversizedFieldReadByPosition", "02", Reply("02", "180305140709FFFF"), "", true,
         {{25, Date(2024, 3, 5, 20, 7, 9)}}},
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
        {"StartHumidityModel", "13", Reply("13", "0C0C1F173B3B"), th, true,
         {{7, Date(2012, 12, 31, 23, 59, 59)}}},
        {"StartThermocoupleOneSecondEarlier", "13", Reply("13", "0C0C1F173B3B"), tk, true,
         {{7, Date(2012, 12, 31, 23, 59, 58)}}},
        {"StartMonthZero", "13", Reply("13", "0C001F173B3B"), th, false, {}},
        {"StartDay32", "13", Reply("13", "0C0C20173B3B"), th, false, {}},
        // "12" interval
        {"IntervalTenSeconds", "12", Reply("12", "000A"), "", true, {{9, Num(0)}, {8, Num(10)}}},
        {"IntervalThirtyMinutes", "12", Reply("12", "011E"), "", true, {{9, Num(1)}, {8, Num(30)}}},
        {"IntervalOtherUnitIsSeconds", "12", Reply("12", "02FF"), "", true,
         {{9, Num(0)}, {8, Num(255)}}},
        {"IntervalZero", "12", Reply("12", "0000"), "", false, {}},
        {"IntervalShort", "12", Reply("12", "010"), "", false, {}},
        {"IntervalNotHex", "12", Reply("12", "01XA"), "", false, {}},
        // "15" reservation
        {"Reservation", "15", Reply("15", "05071E010A"), "", true,
         {{12, StatusValue::dateTime(DateTimeValue::FromParts(1900, 1, 5, 7, 30, 0))},
          {14, Num(1)},
          {13, Num(10)}}},
        {"ReservationDay31", "15", Reply("15", "1F173B00FF"), "", true,
         {{12, StatusValue::dateTime(DateTimeValue::FromParts(1900, 1, 31, 23, 59, 0))},
          {14, Num(0)},
          {13, Num(255)}}},
        {"ReservationDayZero", "15", Reply("15", "00071E010A"), "", false, {}},
        {"ReservationDay32", "15", Reply("15", "20071E010A"), "", false, {}},
        {"ReservationHour24", "15", Reply("15", "05181E010A"), "", false, {}},
        {"ReservationMinute60", "15", Reply("15", "05073C010A"), "", false, {}},
        {"ReservationIntervalZero", "15", Reply("15", "05071E0100"), "", false, {}},
        {"ReservationShort", "15", Reply("15", "05071E010"), "", false, {}},
        // "1A" / "1B" alarms
        {"AlarmUpperOn25", "1A", Reply("1A", Word(count25 | 0x8000)), th, true,
         {{19, Num(2)}, {21, Num(25)}, {23, Num(77)}}},
        {"AlarmLowerOffMinus10", "1B", Reply("1B", Word(countMinus10)), th, true,
         {{20, Num(3)}, {22, Num(-10)}, {24, Num(14)}}},
        {"AlarmUpperOnCountZero", "1A", Reply("1A", "8000"), th, true, AlarmSlots(19, 21, 23, 0x8000)},
        {"AlarmUpperAllZeroKeepsLimitsEmpty", "1A", Reply("1A", "0000"), th, true, {{19, Num(3)}}},
        {"AlarmLowerAllZeroKeepsLimitsEmpty", "1B", Reply("1B", "0000"), th, true, {{20, Num(3)}}},
        {"AlarmOnThermocoupleModel", "1A", Reply("1A", "8000"), tk, false, {}},
        {"AlarmOnQY810TK", "1B", Reply("1B", "8000"), "QY-810TK", false, {}},
        {"AlarmErrorReply", "1A", "ERR\r", th, false, {}},
        {"AlarmShort", "1A", Reply("1A", "800"), th, false, {}},
        {"AlarmNotHex", "1A", Reply("1A", "80G0"), th, false, {}},
        // "23" memory fill
        {"DataCountFull", "23", Reply("23", "EA60"), "", true, {{10, Num(15000)}, {11, Num(15000)}}},
        {"DataCountRemainderDropped", "23", Reply("23", "000F"), "", true,
         {{10, Num(3)}, {11, Num(3)}}},
        {"DataCountEmpty", "23", Reply("23", "0000"), "", true, {{10, Num(0)}, {11, Num(0)}}},
        {"DataCountBeyondMemory", "23", Reply("23", "EA64"), "", false, {}},
        {"DataCountOversizedField", "23", Reply("23", "000C1234"), "", true,
         {{10, Num(3)}, {11, Num(3)}}},
        {"DataCountShort", "23", Reply("23", "EA6"), "", false, {}},
        // "42" state bits
        {"StateRecordingReserved", "42", Reply("42", "05"), "", true,
         {{2, Num(5)}, {3, Num(8)}, {4, Num(9)}, {5, Num(11)}}},
        {"StateStopped", "42", Reply("42", "00"), "", true,
         {{2, Num(4)}, {3, Num(7)}, {4, Num(9)}, {5, Num(11)}}},
        {"StatePausedEverythingSet", "42", Reply("42", "1E"), "", true,
         {{2, Num(6)}, {3, Num(8)}, {4, Num(10)}, {5, Num(12)}}},
        {"StateBitsThree", "42", Reply("42", "03"), "", false, {}},
        {"StateShort", "42", Reply("42", "0"), "", false, {}},
        // "44" loop state
        {"LoopWrapAboveFourIsZero", "44", Reply("44", "0105"), "", true,
         {{15, Num(14)}, {16, Num(0)}}},
        {"LoopWrappedThree", "44", Reply("44", "0103"), "", true, {{15, Num(14)}, {16, Num(3)}}},
        {"OneTimeHasNoWraps", "44", Reply("44", "0003"), "", true, {{15, Num(13)}, {16, Num(0)}}},
        {"LoopShort", "44", Reply("44", "01"), "", false, {}},
        // "45" battery
        {"Battery", "45", Reply("45", "0200"), "", true, {{6, Num(1.6)}}},
        {"BatteryFull", "45", Reply("45", "03FF"), "", true, {{6, Num(3.2)}}},
        {"BatteryNotHex", "45", Reply("45", "02 0"), "", false, {}},
        // "47" recognition name
        {"RecoName", "47", Reply("47", "41424344"), "", true, {{17, Text("ABCD")}}},
        {"RecoNameWithBlanks", "47", Reply("47", "41422020"), "", true, {{17, Text("AB  ")}}},
        {"RecoNameZeroByte", "47", Reply("47", "41420044"), "", false, {}},
        {"RecoNameShort", "47", Reply("47", "414243"), "", false, {}},
        // "49" download mark
        {"NotDownloaded", "49", Reply("49", "00"), "", true, {{18, Num(15)}}},
        {"Downloaded", "49", Reply("49", "01"), "", true, {{18, Num(16)}}},
        {"DownloadedAnyNonZero", "49", Reply("49", "FF"), "", true, {{18, Num(16)}}},
        {"DownloadFlagNotHex", "49", Reply("49", "0Z"), "", false, {}},
        // "50" record mode
        {"RecModeLoop", "50", Reply("50", "01"), "", true, {{29, Num(14)}}},
        {"RecModeOneTime", "50", Reply("50", "00"), "", true, {{29, Num(13)}}},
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
    for (int slot = 0; slot < HardStatusSlotCount; ++slot) {
        const auto expected = c.expectedSlots.find(slot);
        if (expected == c.expectedSlots.end())
            EXPECT_TRUE(s[slot].isEmpty()) << "slot " << slot << " = " << s[slot].toText().toStdString();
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
