#include "LeadingNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using LeadingNumber::Blanks;
using LeadingNumber::Form;

constexpr double Inf = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* text;
    Form form;
    Blanks blanks;
    std::optional<double> value; // nothing: no number
    bool inRange = true;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" form " << static_cast<int>(c.form) << " blanks " << static_cast<int>(c.blanks);
}

class LeadingNumberRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LeadingNumberRead, ReadsTheNumberTheTextStartsWith)
{
    const ReadCase& c = GetParam();
    const auto number = LeadingNumber::Read(c.text, c.form, c.blanks);
    ASSERT_EQ(number.has_value(), c.value.has_value());
    if (!number)
        return;
    EXPECT_EQ(number->value, *c.value);
    EXPECT_EQ(std::signbit(number->value), std::signbit(*c.value));
    EXPECT_EQ(number->inRange, c.inRange);
}

constexpr Form Real = Form::Real;
constexpr Form Decimal = Form::Decimal;
constexpr Form Digits = Form::Digits;
constexpr Blanks None = Blanks::None;
constexpr Blanks Leading = Blanks::Leading;
constexpr Blanks Anywhere = Blanks::Anywhere;

INSTANTIATE_TEST_SUITE_P(
    Real, LeadingNumberRead,
    ::testing::Values(ReadCase{"23.45", Real, Leading, 23.45}, ReadCase{"-0.5", Real, Leading, -0.5},
                      ReadCase{"+3", Real, Leading, 3.0}, ReadCase{".5", Real, Leading, 0.5},
                      ReadCase{"-.5", Real, Leading, -0.5}, ReadCase{"1.", Real, Leading, 1.0},
                      ReadCase{"1.2E+04", Real, Leading, 12000.0}, ReadCase{"1e-05", Real, Leading, 1e-05},
                      ReadCase{"2e", Real, Leading, 2.0}, ReadCase{"3e-x", Real, Leading, 3.0},
                      ReadCase{"1e5.5", Real, Leading, 1e5}, ReadCase{"12.5abc", Real, Leading, 12.5},
                      ReadCase{"10Second ", Real, Leading, 10.0},
                      ReadCase{" \t\r\n\v\f300abc", Real, Leading, 300.0},
                      ReadCase{"- 5", Real, Leading, std::nullopt}, ReadCase{"1 2", Real, Leading, 1.0},
                      ReadCase{"", Real, Leading, std::nullopt}, ReadCase{"-", Real, Leading, std::nullopt},
                      ReadCase{".", Real, Leading, std::nullopt}, ReadCase{".e5", Real, Leading, std::nullopt},
                      ReadCase{"abc", Real, Leading, std::nullopt}, ReadCase{"inf", Real, Leading, std::nullopt},
                      ReadCase{"-inf", Real, Leading, std::nullopt}, ReadCase{"nan", Real, Leading, std::nullopt},
                      ReadCase{"0x10", Real, Leading, 0.0},
                      ReadCase{"35.5555555555556", Real, Leading, 35.5555555555556},
                      ReadCase{"123456789012345.6", Real, Leading, 123456789012345.6},
                      ReadCase{"2222222222222222222222", Real, Leading, 2222222222222222222222.0},
                      ReadCase{"1e400", Real, Leading, Inf, false}, ReadCase{"-1e400", Real, Leading, -Inf, false},
                      ReadCase{"1e-400", Real, Leading, 0.0, false}, ReadCase{"-1e-400", Real, Leading, -0.0, false},
                      ReadCase{"0.0001e-400", Real, Leading, 0.0, false},
                      ReadCase{"0.01e311", Real, Leading, Inf, false}));

INSTANTIATE_TEST_SUITE_P(
    Blanks, LeadingNumberRead,
    ::testing::Values(ReadCase{"1 2 3", Real, Anywhere, 123.0}, ReadCase{"  7.25 ", Real, Anywhere, 7.25},
                      ReadCase{"- 1 . 5 e 2", Real, Anywhere, -150.0},
                      ReadCase{"\v5", Real, Anywhere, std::nullopt}, ReadCase{" 5", Real, None, std::nullopt},
                      ReadCase{"5 6", Real, None, 5.0}, ReadCase{"\t-2", Real, Leading, -2.0}));

INSTANTIATE_TEST_SUITE_P(
    DecimalAndDigits, LeadingNumberRead,
    ::testing::Values(ReadCase{"10Second ", Decimal, Leading, 10.0}, ReadCase{" 2.5Minute", Decimal, Leading, 2.5},
                      ReadCase{"12.", Decimal, Leading, 12.0}, ReadCase{".5", Decimal, Leading, std::nullopt},
                      ReadCase{"-5", Decimal, Leading, std::nullopt}, ReadCase{"1e3", Decimal, Leading, 1.0},
                      ReadCase{"123 of 500", Digits, None, 123.0}, ReadCase{"12.5", Digits, None, 12.0},
                      ReadCase{"+5", Digits, None, std::nullopt}, ReadCase{" 5", Digits, None, std::nullopt},
                      ReadCase{"2Second ", Digits, None, 2.0},
                      ReadCase{"99999999999999999999", Digits, None, 1e20}));

} // namespace
