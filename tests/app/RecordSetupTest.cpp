/*
 * Parameterised tests for RecordSetup's helpers for setting up a recording. They cover the
 * reservation window and its arrow steps, alarm limit arrows in Celsius and Fahrenheit, default
 * alarm limits in a status record, forbidden characters in a recognition name, and the estimated
 * end of a recording. Times are DateTimeValue doubles built by at() and compared as formatted
 * text, so a failure prints a readable date. Each case table names its cases, so the failing test
 * name tells which rule broke.
 */
#include "RecordSetup.h"

#include "DataFormSupport.h"
#include "DateTimeValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using DateTimeValue::FromParts;
using DateTimeValue::Parts;

// Formats as year/month/day hour:minute:second ("nn" is minutes here, as the expected strings
// show), so a test compares readable text and not raw doubles.
std::string text(double value)
{
    return DateTimeValue::Format(value, u"yyyy/mm/dd hh:nn:ss").toStdString();
}

// Builds the value down to the minute and adds seconds as a fraction of OneSecond, so a case can
// give fractional seconds such as 59.9999999.
double at(int y, int mo, int d, int h, int mi, double s = 0)
{
    return FromParts(y, mo, d, h, mi) + s * DateTimeValue::OneSecond;
}

// --- reservation range -------------------------------------------------------------

struct EarliestCase {
    // Each case gives a current time, the expected earliest reservable time and the default
    // reservation offered.
    const char* name;
    double now;
    const char* earliest;
    const char* defaultReservation;
};

class EarliestTest : public ::testing::TestWithParam<EarliestCase> {};

// The earliest is the first whole minute strictly after now. The default is the first ten-minute
// mark strictly after that earliest. For example, now 10:59:30 gives earliest 11:00, and since
// 11:00 already sits on a ten the default is 11:10.
TEST_P(EarliestTest, EarliestAndDefault)
{
    const EarliestCase& c = GetParam();
    EXPECT_EQ(text(RecordSetup::EarliestReservable(c.now)), c.earliest);
    EXPECT_EQ(text(RecordSetup::DefaultReservation(c.now)), c.defaultReservation);
}

// The cases cover a whole minute (10:40:00 gives 10:41), crossing an hour, a day and a year, and a
// time a hair below a second. 10:37:59.9999999 counts as 10:38:00, so the earliest becomes 10:39.
INSTANTIATE_TEST_SUITE_P(
    Times, EarliestTest,
    ::testing::Values(
        EarliestCase{"mid_minute", at(2024, 5, 10, 10, 37, 20), "2024/05/10 10:38:00",
                     "2024/05/10 10:40:00"},
        EarliestCase{"next_minute_starts_hour", at(2024, 5, 10, 10, 59, 30),
                     "2024/05/10 11:00:00", "2024/05/10 11:10:00"},
        EarliestCase{"exact_minute", at(2024, 5, 10, 10, 40, 0), "2024/05/10 10:41:00",
                     "2024/05/10 10:50:00"},
        EarliestCase{"earliest_on_ten", at(2024, 5, 10, 10, 39, 0), "2024/05/10 10:40:00",
                     "2024/05/10 10:50:00"},
        EarliestCase{"default_next_hour", at(2024, 5, 10, 10, 55, 10), "2024/05/10 10:56:00",
                     "2024/05/10 11:00:00"},
        EarliestCase{"midnight", at(2024, 5, 10, 23, 59, 30), "2024/05/11 00:00:00",
                     "2024/05/11 00:10:00"},
        EarliestCase{"new_year", at(2024, 12, 31, 23, 55, 0), "2024/12/31 23:56:00",
                     "2025/01/01 00:00:00"},
        // A hair below a whole second counts as that second.
        EarliestCase{"hair_below_minute", at(2024, 5, 10, 10, 37, 59.9999999),
                     "2024/05/10 10:39:00", "2024/05/10 10:40:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case gives a current time and the expected latest reservable time.
struct LatestCase {
    const char* name;
    double now;
    const char* latest;
};

class LatestTest : public ::testing::TestWithParam<LatestCase> {};

// The latest is the same day of the next month, at now's whole minute less one minute. When the
// next month has no such day, the latest is 23:59 on that month's last day.
TEST_P(LatestTest, OneMonthLessOneMinute)
{
    const LatestCase& c = GetParam();
    EXPECT_EQ(text(RecordSetup::LatestReservable(c.now)), c.latest);
}

// Jan 29 08:00 gives Feb 29 07:59 in a leap year but Feb 28 23:59 in a common year. Dec 15
// 00:00:45 drops its seconds, so one minute back from Jan 15 00:00 is Jan 14 23:59. Jun 1 00:00
// likewise gives Jun 30 23:59.
INSTANTIATE_TEST_SUITE_P(
    Times, LatestTest,
    ::testing::Values(
        LatestCase{"may_to_june", at(2024, 5, 10, 10, 37, 20), "2024/06/10 10:36:00"},
        LatestCase{"jan31_to_end_of_feb", at(2023, 1, 31, 10, 0, 0), "2023/02/28 23:59:00"},
        LatestCase{"jan31_leap_year", at(2024, 1, 31, 10, 0, 0), "2024/02/29 23:59:00"},
        LatestCase{"jan30_leap_year", at(2024, 1, 30, 8, 0, 0), "2024/02/29 23:59:00"},
        LatestCase{"jan29_leap_year", at(2024, 1, 29, 8, 0, 0), "2024/02/29 07:59:00"},
        LatestCase{"jan29_common_year", at(2023, 1, 29, 8, 0, 0), "2023/02/28 23:59:00"},
        LatestCase{"mar31_to_end_of_april", at(2024, 3, 31, 12, 0, 0), "2024/04/30 23:59:00"},
        LatestCase{"aug31_to_end_of_september", at(2024, 8, 31, 6, 0, 0),
                   "2024/09/30 23:59:00"},
        LatestCase{"feb29_to_march", at(2024, 2, 29, 6, 0, 0), "2024/03/29 05:59:00"},
        LatestCase{"december_to_january", at(2024, 12, 31, 10, 37, 20), "2025/01/31 10:36:00"},
        LatestCase{"december_midnight", at(2024, 12, 15, 0, 0, 45), "2025/01/14 23:59:00"},
        LatestCase{"november_to_december", at(2024, 11, 30, 18, 5, 0), "2024/12/30 18:04:00"},
        LatestCase{"first_of_month_midnight", at(2024, 6, 1, 0, 0, 0), "2024/06/30 23:59:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A candidate reservation time and whether it should be accepted.
struct ReservableCase {
    const char* name;
    double reservation;
    bool reservable;
};

class ReservableTest : public ::testing::TestWithParam<ReservableCase> {};

// Accepted from the earliest through the latest, both ends included. With now at 05/10 10:37:20
// that is 05/10 10:38 through 06/10 10:36.
TEST_P(ReservableTest, WithinEarliestAndLatest)
{
    const double now = at(2024, 5, 10, 10, 37, 20);
    EXPECT_EQ(RecordSetup::IsReservable(GetParam().reservation, now), GetParam().reservable);
}

// The minute-steps case reaches 10:38 by adding eight OneMinute steps to 10:30 and must still
// count as the earliest. A time later on the latest date, such as 20:00, is refused even though
// the date matches.
INSTANTIATE_TEST_SUITE_P(
    Times, ReservableTest,
    ::testing::Values(
        ReservableCase{"now", at(2024, 5, 10, 10, 37), false},
        ReservableCase{"earliest", at(2024, 5, 10, 10, 38), true},
        ReservableCase{"earliest_by_minute_steps",
                       at(2024, 5, 10, 10, 30) + 8 * DateTimeValue::OneMinute, true},
        ReservableCase{"default", at(2024, 5, 10, 10, 40), true},
        ReservableCase{"latest", at(2024, 6, 10, 10, 36), true},
        ReservableCase{"after_latest", at(2024, 6, 10, 10, 37), false},
        ReservableCase{"latest_date_later_hour", at(2024, 6, 10, 20, 0), false},
        ReservableCase{"yesterday", at(2024, 5, 9, 12, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two ends sit on separate lines split by carriage returns: earliest, then " - ", then the
// latest.
TEST(RecordSetupTest, RangeMessageGivesBothEnds)
{
    EXPECT_EQ(RecordSetup::ReservationRangeMessage(at(2024, 5, 10, 10, 37, 20)),
              QStringLiteral("Date when the reservation can be registered\r"
                             "2024/05/10 10:38:00 - \r2024/06/10 10:36:00"));
}

// --- reservation arrows ------------------------------------------------------------

struct StepCase {
    // A reservation, the part the arrow moves, the signed step and the expected result.
    const char* name;
    double reservation;
    RecordSetup::ReservePart part;
    int delta;
    const char* expected;
};

class StepReservationTest : public ::testing::TestWithParam<StepCase> {};

// Hour and minute steps wrap within the same date or hour and never carry over. Date steps move
// only between the dates of the earliest and the latest, and keep the time of day even when that
// time lies outside the range.
TEST_P(StepReservationTest, ArrowMovesThePart)
{
    const StepCase& c = GetParam();
    const double now = at(2024, 5, 10, 10, 37, 20); // reservable 05/10 10:38 .. 06/10 10:36
    EXPECT_EQ(text(RecordSetup::StepReservation(c.reservation, c.part, c.delta, now)),
              c.expected);
}

using RecordSetup::ReservePart;

// On 06/10 a date step up stays at 20:00 although that is after the latest 10:36. On 05/10 a date
// step down stays at 09:00 although that is before the earliest 10:38. With no part selected, the
// minute moves.
INSTANTIATE_TEST_SUITE_P(
    Arrows, StepReservationTest,
    ::testing::Values(
        StepCase{"hour_up_wraps_same_date", at(2024, 5, 20, 23, 10), ReservePart::Hour, 1,
                 "2024/05/20 00:10:00"},
        StepCase{"hour_down_wraps_same_date", at(2024, 5, 20, 0, 10), ReservePart::Hour, -1,
                 "2024/05/20 23:10:00"},
        StepCase{"hour_up", at(2024, 5, 20, 9, 10), ReservePart::Hour, 1, "2024/05/20 10:10:00"},
        StepCase{"minute_down_wraps_same_hour", at(2024, 5, 20, 11, 0), ReservePart::Minute, -1,
                 "2024/05/20 11:59:00"},
        StepCase{"minute_up_wraps_same_hour", at(2024, 5, 20, 11, 59), ReservePart::Minute, 1,
                 "2024/05/20 11:00:00"},
        StepCase{"nothing_selected_moves_minute", at(2024, 5, 20, 11, 59), ReservePart::None, 1,
                 "2024/05/20 11:00:00"},
        StepCase{"date_up", at(2024, 5, 31, 12, 0), ReservePart::Date, 1, "2024/06/01 12:00:00"},
        StepCase{"date_up_to_latest_date", at(2024, 6, 9, 12, 0), ReservePart::Date, 1,
                 "2024/06/10 12:00:00"},
        StepCase{"date_not_past_latest", at(2024, 6, 10, 20, 0), ReservePart::Date, 1,
                 "2024/06/10 20:00:00"},
        StepCase{"date_down_to_earliest_date", at(2024, 5, 11, 9, 0), ReservePart::Date, -1,
                 "2024/05/10 09:00:00"},
        StepCase{"date_not_before_earliest", at(2024, 5, 10, 9, 0), ReservePart::Date, -1,
                 "2024/05/10 09:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- alarm arrows ------------------------------------------------------------------

enum class Limit { Upper, Lower };

// tempMode 1 is Fahrenheit and any other value Celsius here; the limit to move, the signed step,
// and both limits before and after.
struct AlarmCase {
    const char* name;
    int tempMode;
    Limit limit;
    int delta;
    double upperBefore, lowerBefore; // in the unit in force
    double upperAfter, lowerAfter;
};

class AlarmStepTest : public ::testing::TestWithParam<AlarmCase> {};

// The limits are built in both units from the unit in force, stepped, then checked in that unit.
// The other unit must equal the conversion exactly (EXPECT_EQ), so each step has to recompute it
// through the same conversion.
TEST_P(AlarmStepTest, ArrowKeepsRangeAndWidth)
{
    const AlarmCase& c = GetParam();
    using DataFormSupport::CelsiusToFahrenheit;
    using DataFormSupport::FahrenheitToCelsius;
    const bool fahrenheit = c.tempMode == 1;

    // Aggregate order is upperC, lowerC, upperF, lowerF.
    RecordSetup::AlarmLimits limits;
    if (fahrenheit) {
        limits = {FahrenheitToCelsius(c.upperBefore), FahrenheitToCelsius(c.lowerBefore),
                  c.upperBefore, c.lowerBefore};
    } else {
        limits = {c.upperBefore, c.lowerBefore, CelsiusToFahrenheit(c.upperBefore),
                  CelsiusToFahrenheit(c.lowerBefore)};
    }

    if (c.limit == Limit::Upper)
        RecordSetup::StepUpper(limits, c.delta, c.tempMode);
    else
        RecordSetup::StepLower(limits, c.delta, c.tempMode);

    if (fahrenheit) {
        EXPECT_DOUBLE_EQ(limits.upperF, c.upperAfter);
        EXPECT_DOUBLE_EQ(limits.lowerF, c.lowerAfter);
        EXPECT_EQ(limits.upperC, FahrenheitToCelsius(limits.upperF));
        EXPECT_EQ(limits.lowerC, FahrenheitToCelsius(limits.lowerF));
    } else {
        EXPECT_DOUBLE_EQ(limits.upperC, c.upperAfter);
        EXPECT_DOUBLE_EQ(limits.lowerC, c.lowerAfter);
        EXPECT_EQ(limits.upperF, CelsiusToFahrenheit(limits.upperC));
        EXPECT_EQ(limits.lowerF, CelsiusToFahrenheit(limits.lowerC));
    }
}

// A step moves one degree and keeps upper at least 5 °C or 9 °F above lower, pushing the other
// limit when needed. Upper stays within -268.15..3000 °C and lower at or above -273.15 °C; in
// Fahrenheit the same bounds are -450.67..5432 and -459.67. For example, 2999.5 +1 is clamped to
// 3000. A zero step leaves even an upper below its lower untouched.
INSTANTIATE_TEST_SUITE_P(
    Arrows, AlarmStepTest,
    ::testing::Values(
        AlarmCase{"c_lower_up_pushes_upper", 0, Limit::Lower, 1, 35, 30, 36, 31},
        AlarmCase{"c_lower_up_within_width", 0, Limit::Lower, 1, 35, 29, 35, 30},
        AlarmCase{"c_upper_down_keeps_lower", 0, Limit::Upper, -1, 21, 15, 20, 15},
        AlarmCase{"c_upper_down_pushes_lower", 0, Limit::Upper, -1, 20, 15, 19, 14},
        AlarmCase{"c_upper_up", 0, Limit::Upper, 1, 35, 15, 36, 15},
        AlarmCase{"c_upper_at_3000", 0, Limit::Upper, 1, 3000, 15, 3000, 15},
        AlarmCase{"c_upper_clamped_to_3000", 0, Limit::Upper, 1, 2999.5, 15, 3000, 15},
        AlarmCase{"c_upper_at_least", 0, Limit::Upper, -1, -268.15, -273.15, -268.15, -273.15},
        AlarmCase{"c_upper_clamped_up", 0, Limit::Upper, -1, -267.5, -273.15, -268.15, -273.15},
        AlarmCase{"c_lower_at_absolute_zero", 0, Limit::Lower, -1, 35, -273.15, 35, -273.15},
        AlarmCase{"c_lower_at_2995", 0, Limit::Lower, 1, 3000, 2995, 3000, 2995},
        AlarmCase{"c_zero_delta_ignored", 0, Limit::Upper, 0, 10, 12, 10, 12},
        AlarmCase{"f_upper_down_pushes_lower", 1, Limit::Upper, -1, 104, 95, 103, 94},
        AlarmCase{"f_lower_up_pushes_upper", 1, Limit::Lower, 1, 104, 95, 105, 96},
        AlarmCase{"f_lower_down", 1, Limit::Lower, -1, 95, 59, 95, 58},
        AlarmCase{"f_upper_not_below", 1, Limit::Upper, -1, -459.67 + 9, -459.67,
                  -459.67 + 9, -459.67},
        AlarmCase{"f_lower_not_above", 1, Limit::Lower, 1, 5432, 5423, 5432, 5423},
        AlarmCase{"f_upper_at_5432", 1, Limit::Upper, 1, 5432, 100, 5432, 100},
        AlarmCase{"f_lower_at_absolute_zero", 1, Limit::Lower, -1, 100, -459.67, 100,
                  -459.67}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts at -440/-459 °F and steps the upper down 30 times. It stops at -450.67, the converted
// -273.15 °C plus 9, and pushes the lower to -459.67. Comparing exactly shows that the Fahrenheit
// bounds are converted from the Celsius ones.
TEST(RecordSetupTest, FahrenheitBoundsComeFromTheCelsiusBounds)
{
    using DataFormSupport::CelsiusToFahrenheit;
    RecordSetup::AlarmLimits limits{0, 0, -440.0, -459.0};
    for (int i = 0; i < 30; ++i)
        RecordSetup::StepUpper(limits, -1, 1);
    EXPECT_EQ(limits.upperF, CelsiusToFahrenheit(-273.15) + 9.0);
    EXPECT_EQ(limits.lowerF, CelsiusToFahrenheit(-273.15));
    for (int i = 0; i < 30; ++i)
        RecordSetup::StepLower(limits, -1, 1);
    // The lower is already at its floor, so 30 more down steps leave it there.
    EXPECT_EQ(limits.lowerF, CelsiusToFahrenheit(-273.15));
}

// --- alarm defaults ----------------------------------------------------------------

StatusValue num(double v)
{
    return StatusValue::number(v);
}

// fill builds the record as read; expectedChange turns a copy into the record the defaults should
// give, and nullptr means no change.
struct DefaultsCase {
    const char* name;
    std::function<void(HardStatus&)> fill;
    std::function<void(HardStatus&)> expectedChange; // applied to the filled record
};

class AlarmDefaultsTest : public ::testing::TestWithParam<DefaultsCase> {};

// Every slot is compared on its own, so a failure names the slot that differs.
TEST_P(AlarmDefaultsTest, Defaults)
{
    const DefaultsCase& c = GetParam();
    HardStatus working;
    c.fill(working);
    HardStatus expected = working;
    if (c.expectedChange)
        c.expectedChange(expected);
    RecordSetup::ApplyAlarmDefaults(working);
    for (StatusSlot slot : AllStatusSlots)
        EXPECT_EQ(working[slot], expected[slot]) << "slot " << static_cast<int>(slot);
}

// The upper default written: switch value 3, 35 °C and 95 °F.
void upperDefault(HardStatus& s)
{
    s[StatusSlot::UpperAlarmSwitch] = num(3);
    s[StatusSlot::UpperLimitC] = num(35);
    s[StatusSlot::UpperLimitF] = num(95);
}

void lowerDefault(HardStatus& s)
{
    s[StatusSlot::LowerAlarmSwitch] = num(3);
    s[StatusSlot::LowerLimitC] = num(15);
    s[StatusSlot::LowerLimitF] = num(59);
}

// A side whose switch is present gets defaults when either of its limits is missing, or when both
// read -40. Read limits are otherwise kept, and each side is judged on its own. A record with no
// switch slots is left alone, and a default sets the switch to 3 even when it read 2.
INSTANTIATE_TEST_SUITE_P(Load, AlarmDefaultsTest,
                         ::testing::Values(DefaultsCase{"switches_without_limits",
                                                        [](HardStatus& s) {
                                                            s[StatusSlot::UpperAlarmSwitch] = num(2);
                                                            s[StatusSlot::LowerAlarmSwitch] = num(2);
                                                        },
                                                        [](HardStatus& s) {
                                                            upperDefault(s);
                                                            lowerDefault(s);
                                                        }},
                                           DefaultsCase{"minus_forty_pair",
                                                        [](HardStatus& s) {
                                                            s[StatusSlot::UpperAlarmSwitch] = num(2);
                                                            s[StatusSlot::UpperLimitC] = num(-40);
                                                            s[StatusSlot::UpperLimitF] = num(-40);
                                                            s[StatusSlot::LowerAlarmSwitch] = num(3);
                                                            s[StatusSlot::LowerLimitC] = num(-40);
                                                            s[StatusSlot::LowerLimitF] = num(-40);
                                                        },
                                                        [](HardStatus& s) {
                                                            upperDefault(s);
                                                            lowerDefault(s);
                                                        }},
                                           DefaultsCase{"read_limits_kept",
                                                        [](HardStatus& s) {
                                                            s[StatusSlot::UpperAlarmSwitch] = num(2);
                                                            s[StatusSlot::UpperLimitC] = num(30);
                                                            s[StatusSlot::UpperLimitF] = num(86);
                                                            s[StatusSlot::LowerAlarmSwitch] = num(3);
                                                            s[StatusSlot::LowerLimitC] = num(-5);
                                                            s[StatusSlot::LowerLimitF] = num(23);
                                                        },
                                                        nullptr},
                                           DefaultsCase{"no_alarm_model_untouched", [](HardStatus&) {},
                                                        nullptr},
                                           DefaultsCase{"only_upper_needs_default",
                                                        [](HardStatus& s) {
                                                            s[StatusSlot::UpperAlarmSwitch] = num(2);
                                                            s[StatusSlot::UpperLimitC] = num(-40);
                                                            s[StatusSlot::UpperLimitF] = num(-40);
                                                            s[StatusSlot::LowerAlarmSwitch] = num(2);
                                                            s[StatusSlot::LowerLimitC] = num(10);
                                                            s[StatusSlot::LowerLimitF] = num(50);
                                                        },
                                                        [](HardStatus& s) { upperDefault(s); }},
                                           DefaultsCase{"one_limit_missing",
                                                        [](HardStatus& s) {
                                                            s[StatusSlot::UpperAlarmSwitch] = num(2);
                                                            s[StatusSlot::UpperLimitC] = num(30);
                                                            s[StatusSlot::LowerAlarmSwitch] = num(2);
                                                            s[StatusSlot::LowerLimitF] = num(50);
                                                        },
                                                        [](HardStatus& s) {
                                                            upperDefault(s);
                                                            lowerDefault(s);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// AlarmLimitsOf reads both units from the record after defaults. StoreAlarmLimits writes a stepped
// pair back, so 35 becomes 36 °C with its converted Fahrenheit value.
TEST(RecordSetupTest, LimitsMoveBetweenRecordAndArrows)
{
    HardStatus working;
    working[StatusSlot::UpperAlarmSwitch] = num(2);
    RecordSetup::ApplyAlarmDefaults(working);
    RecordSetup::AlarmLimits limits = RecordSetup::AlarmLimitsOf(working);
    EXPECT_EQ(limits.upperC, 35);
    EXPECT_EQ(limits.upperF, 95);
    RecordSetup::StepUpper(limits, 1, 0);
    RecordSetup::StoreAlarmLimits(working, limits);
    EXPECT_EQ(working[StatusSlot::UpperLimitC], num(36));
    EXPECT_EQ(working[StatusSlot::UpperLimitF], num(DataFormSupport::CelsiusToFahrenheit(36)));
}

// --- recognition name --------------------------------------------------------------

struct NameCase {
    // The name to check and the forbidden character expected, or none.
    const char* name;
    const char* text;
    std::optional<char16_t> forbidden;
};

class NameTest : public ::testing::TestWithParam<NameCase> {};

// ForbiddenNameCharacter returns the first forbidden character in the name or nothing. Spaces,
// dots, non-ASCII text and an empty name pass.
TEST_P(NameTest, ForbiddenCharacterFound)
{
    const NameCase& c = GetParam();
    const std::optional<QChar> found =
        RecordSetup::ForbiddenNameCharacter(QString::fromUtf8(c.text));
    ASSERT_EQ(found.has_value(), c.forbidden.has_value());
    if (found) {
        EXPECT_EQ(found->unicode(), *c.forbidden);
    }
}

// "A|B\\" reports '|' because it comes before the backslash.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(NameCase{"plain", "AB12", std::nullopt},
                      NameCase{"space_allowed", "a b", std::nullopt},
                      NameCase{"empty", "", std::nullopt},
                      NameCase{"dot_allowed", "x.y", std::nullopt},
                      NameCase{"japanese_allowed", "温度", std::nullopt},
                      NameCase{"slash", "AB/C", u'/'}, NameCase{"backslash", "A\\", u'\\'},
                      NameCase{"colon", ":", u':'}, NameCase{"asterisk", "a*", u'*'},
                      NameCase{"question", "?x", u'?'}, NameCase{"quote", "\"", u'"'},
                      NameCase{"less", "<", u'<'}, NameCase{"greater", ">", u'>'},
                      NameCase{"bar", "a|b", u'|'},
                      NameCase{"first_in_name_wins", "A|B\\", u'|'}),
    [](const auto& info) { return std::string(info.param.name); });

// A heading, a blank line, then the nine characters separated by spaces.
TEST(RecordSetupTest, ForbiddenNameMessageListsTheNineCharacters)
{
    EXPECT_EQ(RecordSetup::ForbiddenNameMessage(),
              QStringLiteral("The following character cannot be used for the recognition "
                             "name\r\r\\ / : * ? \" < > |"));
}

// --- estimated end -----------------------------------------------------------------

struct EndCase {
    // reservation empty means the recording starts now. Unit 0 acts as seconds and 1 as minutes,
    // as the traced ends below show.
    const char* name;
    std::optional<double> reservation;
    int intervalValue;
    int unit;
    const char* expected;
};

class EstimatedEndTest : public ::testing::TestWithParam<EndCase> {};

// Starting now, the end is 15000 intervals later. With a reservation, the first point is taken at
// the reservation, so the end is 14999 intervals after it.
TEST_P(EstimatedEndTest, FifteenThousandPoints)
{
    const EndCase& c = GetParam();
    const double now = at(2024, 5, 10, 10, 37, 20);
    EXPECT_EQ(text(RecordSetup::EstimatedEnd(now, c.reservation, c.intervalValue, c.unit)),
              c.expected);
}

// One minute from now: 15000 min is 10 days 10 hours, giving 05/20 20:37:20. Reserved at 10:40,
// 14999 min gives 05/20 20:39:00.
INSTANTIATE_TEST_SUITE_P(
    Ends, EstimatedEndTest,
    ::testing::Values(
        // 150000 s = 41 h 40 min.
        EndCase{"ten_seconds_now", std::nullopt, 10, 0, "2024/05/12 04:17:20"},
        // 149990 s after the reservation.
        EndCase{"ten_seconds_reserved", at(2024, 5, 10, 10, 40), 10, 0, "2024/05/12 04:19:50"},
        EndCase{"two_seconds_now", std::nullopt, 2, 0, "2024/05/10 18:57:20"},
        EndCase{"one_minute_now", std::nullopt, 1, 1, "2024/05/20 20:37:20"},
        EndCase{"one_minute_reserved", at(2024, 5, 10, 10, 40), 1, 1, "2024/05/20 20:39:00"},
        EndCase{"240_minutes_now", std::nullopt, 240, 1, "2031/03/15 10:37:20"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
