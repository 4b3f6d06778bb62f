/*
 * Tests for RecordSetup rules used before a recording starts. They cover which fault a recognition
 * name has and which record mode and interval the setup shows from a status record. They also
 * cover how a reservation stores its start and interval, how alarm switches are written, and how a
 * limit typed in one unit fills the other. The PrintTo overloads give each case a readable name in
 * gtest output rather than a byte dump of the struct.
 */
#include "RecordSetup.h"

#include "HardStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using RecordSetup::NameFault;

// The name as UTF-8 and the fault it should give.
struct NameCase {
    const char* name;
    NameFault fault;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

class RecognitionName : public ::testing::TestWithParam<NameCase> {};

// A forbidden character wins over the other faults: "é|" and "ABCD:" both give Forbidden. "é" and
// a tab are not printable, and four characters pass while five are too long.
TEST_P(RecognitionName, FaultsInTheOrderTheyAreTold)
{
    EXPECT_EQ(RecordSetup::RecognitionNameFault(QString::fromUtf8(GetParam().name)), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Names, RecognitionName,
                         ::testing::Values(NameCase{"AB12", NameFault::None}, NameCase{"", NameFault::None},
                                           NameCase{" ~ ", NameFault::None}, NameCase{"A/B", NameFault::Forbidden},
                                           NameCase{"\xC3\xA9|", NameFault::Forbidden},
                                           NameCase{"caf\xC3\xA9", NameFault::NotPrintable},
                                           NameCase{"A\tB", NameFault::NotPrintable},
                                           NameCase{"ABCDE", NameFault::TooLong},
                                           NameCase{"ABCD:", NameFault::Forbidden}));

// The value held in the next-record-mode slot and the mode the setup should show.
struct ModeCase {
    const char* name;
    StatusValue held;
    int shown;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordMode : public ::testing::TestWithParam<ModeCase> {};

// Loop is shown only when the slot holds the loop code, as a number or as text that reads as that
// number. An empty value or a non-integer such as 14.5 shows one-time.
TEST_P(RecordMode, LoopOnlyWhenHeld)
{
    HardStatus working;
    working[StatusSlot::NextRecordMode] = GetParam().held;
    EXPECT_EQ(RecordSetup::ShownRecordMode(working), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordMode,
    ::testing::Values(ModeCase{"loop", StatusValue::number(StatusWord::Loop), StatusWord::Loop},
                      ModeCase{"one-time", StatusValue::number(StatusWord::OneTime), StatusWord::OneTime},
                      ModeCase{"none read", StatusValue(), StatusWord::OneTime},
                      ModeCase{"loop as text", StatusValue::text(QStringLiteral("14")), StatusWord::Loop},
                      ModeCase{"not a code", StatusValue::number(14.5), StatusWord::OneTime}));

// The interval value and unit read, the shortest interval the logger allows, and the interval the
// setup should show.
struct IntervalCase {
    const char* name;
    StatusValue value;
    StatusValue unit;
    int shortest;
    RecordSetup::Interval shown;
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShownInterval : public ::testing::TestWithParam<IntervalCase> {};

// An interval the setup does not offer becomes 10 in the same unit. This covers seconds below the
// shortest, 60 seconds and more than 240 minutes. An unknown unit code counts as minutes, and a
// record with nothing read shows 10 seconds.
TEST_P(ShownInterval, AnIntervalNotOfferedBecomesTen)
{
    const IntervalCase& c = GetParam();
    HardStatus working;
    working[StatusSlot::IntervalValue] = c.value;
    working[StatusSlot::IntervalUnit] = c.unit;
    working[StatusSlot::ShortestInterval] = StatusValue::number(c.shortest);
    EXPECT_EQ(RecordSetup::ShownInterval(working), c.shown);
}

using N = StatusValue;
// Short names for the unit codes keep the case table narrow.
constexpr int S = StatusWord::Seconds;
constexpr int M = StatusWord::Minutes;

INSTANTIATE_TEST_SUITE_P(
    Intervals, ShownInterval,
    ::testing::Values(IntervalCase{"offered seconds", N::number(30), N::number(S), 2, {30, S}},
                      IntervalCase{"shortest", N::number(2), N::number(S), 2, {2, S}},
                      IntervalCase{"below the shortest", N::number(2), N::number(S), 5, {10, S}},
                      IntervalCase{"60 seconds", N::number(60), N::number(S), 2, {10, S}},
                      IntervalCase{"offered minutes", N::number(240), N::number(M), 2, {240, M}},
                      IntervalCase{"beyond the minutes", N::number(241), N::number(M), 2, {10, M}},
                      IntervalCase{"another unit code is minutes", N::number(5), N::number(7), 2, {5, M}},
                      IntervalCase{"nothing read", N(), N(), 2, {10, S}}));

// StoreReservation writes the start and copies the current interval into the reserved slots, so
// the reserved 30 seconds becomes 5 minutes.
TEST(RecordStartRules, AReservationTakesTheRecordingsInterval)
{
    HardStatus working;
    working[StatusSlot::IntervalValue] = StatusValue::number(5);
    working[StatusSlot::IntervalUnit] = StatusValue::number(StatusWord::Minutes);
    working[StatusSlot::ReservedIntervalValue] = StatusValue::number(30);
    working[StatusSlot::ReservedIntervalUnit] = StatusValue::number(StatusWord::Seconds);
    HardStatus expected = working;
    expected[StatusSlot::ReservedStart] = StatusValue::dateTime(45000.5);
    expected[StatusSlot::ReservedIntervalValue] = StatusValue::number(5);
    expected[StatusSlot::ReservedIntervalUnit] = StatusValue::number(StatusWord::Minutes);

    RecordSetup::StoreReservation(working, 45000.5);
    EXPECT_EQ(working, expected);
}

// The second argument picks the upper side when true and the third sets On or Off. Each call
// touches only its own side.
TEST(RecordStartRules, AlarmSwitchesTakeTheOnAndOffCodes)
{
    HardStatus working;
    RecordSetup::SetAlarmSwitch(working, true, true);
    RecordSetup::SetAlarmSwitch(working, false, false);
    EXPECT_EQ(working[StatusSlot::UpperAlarmSwitch], StatusValue::number(StatusWord::On));
    EXPECT_EQ(working[StatusSlot::LowerAlarmSwitch], StatusValue::number(StatusWord::Off));
    RecordSetup::SetAlarmSwitch(working, true, false);
    EXPECT_EQ(working[StatusSlot::UpperAlarmSwitch], StatusValue::number(StatusWord::Off));
    EXPECT_EQ(working[StatusSlot::LowerAlarmSwitch], StatusValue::number(StatusWord::Off));
}

// The typed upper and lower, each optional, the unit they were typed in and the four limits
// expected.
struct LimitsCase {
    const char* name;
    std::optional<double> upper;
    std::optional<double> lower;
    int tempMode;
    RecordSetup::AlarmLimits limits;
};

void PrintTo(const LimitsCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedLimits : public ::testing::TestWithParam<LimitsCase> {};

// Each typed limit sets its value in the typed unit and the other unit is converted; an absent
// limit keeps both units. From 35/15 °C and 95/59 °F, a lower of 32 °F gives 0 °C.
TEST_P(TypedLimits, TheOtherUnitFollows)
{
    const LimitsCase& c = GetParam();
    RecordSetup::AlarmLimits limits{35.0, 15.0, 95.0, 59.0};
    RecordSetup::SetAlarmLimits(limits, c.upper, c.lower, c.tempMode);
    EXPECT_DOUBLE_EQ(limits.upperC, c.limits.upperC);
    EXPECT_DOUBLE_EQ(limits.lowerC, c.limits.lowerC);
    EXPECT_DOUBLE_EQ(limits.upperF, c.limits.upperF);
    EXPECT_DOUBLE_EQ(limits.lowerF, c.limits.lowerF);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TypedLimits,
    ::testing::Values(LimitsCase{"both in Celsius", 40.0, 10.0, 0, {40.0, 10.0, 104.0, 50.0}},
                      LimitsCase{"upper in Celsius", 100.0, std::nullopt, 0, {100.0, 15.0, 212.0, 59.0}},
                      LimitsCase{"lower in Fahrenheit", std::nullopt, 32.0, 1, {35.0, 0.0, 95.0, 32.0}},
                      LimitsCase{"both in Fahrenheit", 212.0, -40.0, 1, {100.0, -40.0, 212.0, -40.0}},
                      LimitsCase{"none", std::nullopt, std::nullopt, 0, {35.0, 15.0, 95.0, 59.0}}));

} // namespace
