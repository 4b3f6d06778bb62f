/*
 * Tests StatusValue, the value held in each HardStatus slot, which is empty, a number, a text or a
 * date-time, and HardStatusText, which turns a status record into a fixed-length list of display
 * texts. The value cases pin that empty differs from zero and how each kind converts to double,
 * int and text. The text cases start from an empty HardStatus or from fullRecord(), edit some
 * slots, render with a temperature mode and check one index of the list. Each text case runs with
 * Settings pointed at a fresh temporary folder.
 */
#include "DateTimeValue.h"
#include "HardStatus.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <string>

namespace {

StatusValue num(double v)
{
    return StatusValue::number(v);
}

StatusValue txt(const char* v)
{
    return StatusValue::text(QString::fromUtf8(v));
}

// Goes through DateTimeValue::FromParts, so its double equals the serial the conversion cases
// compare against.
StatusValue when(int y, int mo, int d, int h, int mi, int s)
{
    return StatusValue::dateTime(DateTimeValue::FromParts(y, mo, d, h, mi, s));
}

TEST(StatusValueTest, EmptyIsDistinctFromZero)
{
    const StatusValue empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNumber());
    // The kind is part of equality: empty, number 0, empty text and date-time 0 all differ, though
    // empty still reads as 0.0 and as a null text.
    EXPECT_NE(empty, num(0));
    EXPECT_NE(empty, txt(""));
    EXPECT_NE(num(0), StatusValue::dateTime(0));
    EXPECT_EQ(num(35), num(35));
    EXPECT_EQ(empty.toText(), QString());
    EXPECT_EQ(empty.toDouble(), 0.0);
}

struct ValueCase {
    const char* name;
    StatusValue value;
    double asDouble;
    int asInt;
    const char* asText;
};

class StatusValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StatusValueTest, Conversions)
{
    const ValueCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble);
    EXPECT_EQ(c.value.toInt(), c.asInt);
    EXPECT_EQ(c.value.toText().toStdString(), std::string(c.asText));
}

// toInt drops the fraction toward zero (-268.15 gives -268, 320/9 gives 35) and saturates at
// INT_MAX; toText keeps 15 significant digits, so 320/9 prints as 35.5555555555556, and uses
// exponent form for 1e20. Texts parse a leading number after leading spaces, with sign and
// exponent ("-3.5e1x" is -35), give 0 when none is found, and print unchanged. A date-time's int
// is its whole-day serial and its text is year/month/day then time.
INSTANTIATE_TEST_SUITE_P(
    Values, StatusValueTest,
    ::testing::Values(
        ValueCase{"empty", StatusValue(), 0, 0, ""},
        ValueCase{"integer", num(8640), 8640, 8640, "8640"},
        ValueCase{"negative_real", num(-268.15), -268.15, -268, "-268.15"},
        ValueCase{"fifteen_digits", num(320.0 / 9.0), 320.0 / 9.0, 35, "35.5555555555556"},
        ValueCase{"too_large_for_int", num(1e20), 1e20, INT_MAX, "1e+20"},
        ValueCase{"date_time", when(2024, 3, 5, 20, 7, 9),
                  DateTimeValue::FromParts(2024, 3, 5, 20, 7, 9), 45356, "2024/03/05 20:07:09"},
        ValueCase{"text", txt("KV710-TH"), 0, 0, "KV710-TH"},
        ValueCase{"text_leading_number", txt(" 12abc"), 12, 12, " 12abc"},
        ValueCase{"text_signed_exponent", txt("-3.5e1x"), -35, -35, "-3.5e1x"},
        ValueCase{"text_spaces_kept", txt("AB  "), 0, 0, "AB  "}),
    [](const auto& info) { return std::string(info.param.name); });

// A record filled as a status read of a recording humidity logger leaves it.
HardStatus fullRecord()
{
    HardStatus s;
    s[StatusSlot::Model] = txt("KV710-TH");
    s[StatusSlot::Firmware] = txt("v1.02");
    s[StatusSlot::RecordingState] = num(5);
    s[StatusSlot::ReservationState] = num(7);
    s[StatusSlot::BatteryState] = num(9);
    s[StatusSlot::AbnormalEnd] = num(11);
    s[StatusSlot::BatteryVoltage] = num(1.6);
    s[StatusSlot::RecordingStart] = when(2024, 3, 5, 10, 0, 0);
    s[StatusSlot::IntervalValue] = num(10);
    s[StatusSlot::IntervalUnit] = num(0);
    s[StatusSlot::RecordCount] = num(8640);
    // Write position equals the record count here; points_wrapped raises only the count.
    s[StatusSlot::WritePosition] = num(8640);
    s[StatusSlot::ReservedStart] = when(2024, 3, 7, 9, 4, 0);
    s[StatusSlot::ReservedIntervalValue] = num(35);
    s[StatusSlot::ReservedIntervalUnit] = num(1);
    // Stored mode 14, next mode 14 and wrap count 0: the mode text reads Loop and the loop text
    // 0Times.
    s[StatusSlot::StoredMode] = num(14);
    s[StatusSlot::LoopWrapCount] = num(0);
    s[StatusSlot::RecognitionName] = txt("AB C");
    s[StatusSlot::DownloadMark] = num(15);
    // Upper switch 2 and lower switch 3, so index 14 shows the upper limit and index 15 shows OFF.
    s[StatusSlot::UpperAlarmSwitch] = num(2);
    s[StatusSlot::LowerAlarmSwitch] = num(3);
    s[StatusSlot::UpperLimitC] = num(35);
    s[StatusSlot::LowerLimitC] = num(15);
    s[StatusSlot::UpperLimitF] = num(95);
    s[StatusSlot::LowerLimitF] = num(59);
    s[StatusSlot::LoggerClock] = when(2024, 3, 6, 8, 0, 0);
    s[StatusSlot::FirstRecordTime] = when(2024, 3, 5, 10, 0, 0);
    s[StatusSlot::LastRecordTime] = when(2024, 3, 6, 9, 59, 50);
    s[StatusSlot::NextRecordMode] = num(14);
    s[StatusSlot::ShortestInterval] = num(2);
    return s;
}

struct TextCase {
    const char* name;
    bool startFull;
    std::function<void(HardStatus&)> change;
    int tempMode;
    int index;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class HardStatusTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    // Points Settings at a fresh folder for each case and stops the case if the folder could not
    // be made; TearDown clears the folder before the fixture's QTemporaryDir is destroyed, so no
    // later test sees a removed path.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Settings::SetStorageFolder(m_folder.path());
    }
    void TearDown() override { Settings::SetStorageFolder({}); }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_P(HardStatusTextTest, TextOfRecord)
{
    const TextCase& c = GetParam();
    HardStatus s = c.startFull ? fullRecord() : HardStatus{};
    if (c.change)
        c.change(s);
    const QStringList texts = HardStatusText(s, c.tempMode);
    // The list always has HardStatusTextCount entries, even for an empty record, so each case can
    // index any slot.
    ASSERT_EQ(texts.size(), HardStatusTextCount);
    EXPECT_EQ(texts.at(c.index).toStdString(), std::string(c.expected));
}

// An empty record gives "Unsetting" for indexes 3, 7, 10 and 18, a bare unit for 4, 8, 14, 15 and
// 16, a sentence for 9 and 17, and blanks elsewhere. The temperature mode picks °F only when it is
// 1; mode 2 still shows °C.
const TextCase TextCases[] = {
    // Empty record: the empty forms.
    {"empty_0_name", false, nullptr, 0, 0, ""},
    {"empty_1_first", false, nullptr, 0, 1, ""},
    {"empty_2_last", false, nullptr, 0, 2, ""},
    {"empty_3_interval", false, nullptr, 0, 3, "Unsetting"},
    {"empty_4_points", false, nullptr, 0, 4, "Point"},
    {"empty_5_model", false, nullptr, 0, 5, ""},
    {"empty_6_firmware", false, nullptr, 0, 6, ""},
    {"empty_7_state", false, nullptr, 0, 7, "Unsetting"},
    {"empty_8_battery", false, nullptr, 0, 8, "V"},
    {"empty_9_start", false, nullptr, 0, 9, "There is no record"},
    {"empty_10_mode", false, nullptr, 0, 10, "Unsetting"},
    {"empty_11", false, nullptr, 0, 11, ""},
    {"empty_12", false, nullptr, 0, 12, ""},
    {"empty_13", false, nullptr, 0, 13, ""},
    {"empty_14_upper_c", false, nullptr, 0, 14, "°C"},
    {"empty_14_upper_f", false, nullptr, 1, 14, "°F"},
    {"empty_15_lower", false, nullptr, 0, 15, "°C"},
    {"empty_16_loops", false, nullptr, 0, 16, "Times "},
    {"empty_17_reservation", false, nullptr, 0, 17, "There is no registration"},
    {"empty_18_reserved_interval", false, nullptr, 0, 18, "Unsetting"},
    {"empty_19", false, nullptr, 0, 19, ""},
    {"empty_20", false, nullptr, 0, 20, ""},

    // Full record.
    {"name_keeps_spaces", true, nullptr, 0, 0, "AB C"},
    {"first_record", true, nullptr, 0, 1, "2024/03/05 10:00:00"},
    {"last_record", true, nullptr, 0, 2, "2024/03/06 09:59:50"},
    {"interval_seconds", true, nullptr, 0, 3, "10Second "},
    {"interval_minutes", true,
     [](HardStatus& s) {
         // Unit 1 switches the word from "Second " to "Minute", which has no trailing space.
         s[StatusSlot::IntervalValue] = num(240);
         s[StatusSlot::IntervalUnit] = num(1);
     },
     0, 3, "240Minute"},
    {"interval_unit_empty", true, [](HardStatus& s) { s[StatusSlot::IntervalUnit] = StatusValue(); }, 0, 3,
     "10Unsetting"},
    {"points", true, nullptr, 0, 4, "8640Point"},
    {"points_wrapped", true, [](HardStatus& s) { s[StatusSlot::RecordCount] = num(15000); }, 0, 4,
     "15000Point"},
    {"model_plain", true, nullptr, 0, 5, "KV710-TH"},
    {"model_qy810tk_shown_short", true, [](HardStatus& s) { s[StatusSlot::Model] = txt("QY-810TK"); }, 0, 5,
     "QY-810K"},
    {"model_kv810tk_unchanged", true, [](HardStatus& s) { s[StatusSlot::Model] = txt("KV810-TK"); }, 0, 5,
     "KV810-TK"},
    {"model_qy710th_unchanged", true, [](HardStatus& s) { s[StatusSlot::Model] = txt("QY-710TH"); }, 0, 5,
     "QY-710TH"},
    {"firmware", true, nullptr, 0, 6, "v1.02"},
    {"state_recording", true, nullptr, 0, 7, "Be recording "},
    {"state_reserved_wins", true, [](HardStatus& s) { s[StatusSlot::ReservationState] = num(8); }, 0, 7,
     "It is reserving it"},
    {"state_reserved_while_stopped", true,
     [](HardStatus& s) {
         // Reservation 8 wins over a stopped recording state, and over an empty state in the case
         // further down.
         s[StatusSlot::RecordingState] = num(4);
         s[StatusSlot::ReservationState] = num(8);
     },
     0, 7, "It is reserving it"},
    {"state_paused", true, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(6); }, 0, 7,
     "It is stopping temporarily"},
    {"state_stopped", true, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(4); }, 0, 7,
     "The record is stopping "},
    {"state_reserved_without_state", false, [](HardStatus& s) { s[StatusSlot::ReservationState] = num(8); },
     0, 7, "It is reserving it"},
    {"battery_one_decimal", true, nullptr, 0, 8, "1.6V"},
    {"battery_whole_volts", true, [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(3); }, 0, 8,
     "3.0V"},
    {"battery_rounds_half_up", true, [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(1.65); }, 0, 8,
     "1.7V"},
    {"start", true, nullptr, 0, 9, "2024/03/05 10:00:00"},
    {"start_empty", true, [](HardStatus& s) { s[StatusSlot::RecordingStart] = StatusValue(); }, 0, 9,
     "There is no record"},
    {"start_hair_below_second", true,
     [](HardStatus& s) {
         // Just under a second before 14:30:00 still prints 14:30:00, so the start is rounded to
         // the nearest second, not cut down.
         s[StatusSlot::RecordingStart] = StatusValue::dateTime(
             DateTimeValue::FromParts(2024, 3, 5, 14, 29, 59) + 0.9999999 * DateTimeValue::OneSecond);
     },
     0, 9, "2024/03/05 14:30:00"},
    {"record_mode_loop", true, nullptr, 0, 10, "Loop"},
    {"record_mode_one_time", true, [](HardStatus& s) { s[StatusSlot::NextRecordMode] = num(13); }, 0, 10,
     "One time"},
    {"unused_11", true, nullptr, 0, 11, ""},
    {"unused_12", true, nullptr, 0, 12, ""},
    {"unused_13", true, nullptr, 0, 13, ""},
    {"upper_on_celsius", true, nullptr, 0, 14, "35°C"},
    {"upper_on_fahrenheit", true, nullptr, 1, 14, "95°F"},
    {"upper_off", true, [](HardStatus& s) { s[StatusSlot::UpperAlarmSwitch] = num(3); }, 0, 14, "OFF"},
    {"upper_off_fahrenheit", true, [](HardStatus& s) { s[StatusSlot::UpperAlarmSwitch] = num(3); }, 1, 14,
     "OFF"},
    {"upper_switch_empty", true, [](HardStatus& s) { s[StatusSlot::UpperAlarmSwitch] = StatusValue(); }, 0,
     14, "35°C"},
    {"upper_limits_empty", true,
     [](HardStatus& s) {
         // With both limits empty only the unit is left, as in the empty record, while the switch
         // still reads on.
         s[StatusSlot::UpperLimitC] = StatusValue();
         s[StatusSlot::UpperLimitF] = StatusValue();
     },
     0, 14, "°C"},
    {"upper_real_limit", true, [](HardStatus& s) { s[StatusSlot::UpperLimitC] = num(-268.15); }, 0, 14,
     "-268.15°C"},
    {"upper_real_limit_f", true, [](HardStatus& s) { s[StatusSlot::UpperLimitF] = num(-450.67); }, 1, 14,
     "-450.67°F"},
    {"lower_off", true, nullptr, 0, 15, "OFF"},
    {"lower_on_celsius", true, [](HardStatus& s) { s[StatusSlot::LowerAlarmSwitch] = num(2); }, 0, 15,
     "15°C"},
    {"lower_on_fahrenheit", true, [](HardStatus& s) { s[StatusSlot::LowerAlarmSwitch] = num(2); }, 1, 15,
     "59°F"},
    {"lower_unit_mode_2_is_celsius", true, [](HardStatus& s) { s[StatusSlot::LowerAlarmSwitch] = num(2); }, 2,
     15, "15°C"},
    {"loops", true, [](HardStatus& s) { s[StatusSlot::LoopWrapCount] = num(4); }, 0, 16, "4Times "},
    {"loops_zero", true, nullptr, 0, 16, "0Times "},
    {"reservation", true, nullptr, 0, 17, "09:04 the 07th"},
    {"reservation_empty", true, [](HardStatus& s) { s[StatusSlot::ReservedStart] = StatusValue(); }, 0, 17,
     "There is no registration"},
    {"reserved_interval", true, nullptr, 0, 18, "35Minute"},
    {"reserved_interval_seconds", true,
     [](HardStatus& s) {
         // Reserved unit 0 gives the seconds word, trailing space included.
         s[StatusSlot::ReservedIntervalValue] = num(5);
         s[StatusSlot::ReservedIntervalUnit] = num(0);
     },
     0, 18, "5Second "},
    {"unused_19", true, nullptr, 0, 19, ""},
    {"unused_20", true, nullptr, 0, 20, ""},
    // A code the word table lacks gives no word.
    {"unknown_code", true, [](HardStatus& s) { s[StatusSlot::NextRecordMode] = num(18); }, 0, 10, ""},
    {"fractional_code", true, [](HardStatus& s) { s[StatusSlot::NextRecordMode] = num(13.5); }, 0, 10, ""},
    {"numeric_text_code", true, [](HardStatus& s) { s[StatusSlot::NextRecordMode] = txt("13"); }, 0, 10,
     "One time"},
};

// The battery cases expect one decimal, with 1.65 shown as 1.7 even though the nearest double to
// 1.65 lies just below it. Of three similar model strings only one is shortened. The mode code
// gives its word from a numeric text such as "13" but none from 13.5 or 18.
INSTANTIATE_TEST_SUITE_P(Records, HardStatusTextTest, ::testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
