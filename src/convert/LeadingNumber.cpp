#include "LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace LeadingNumber {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSkipped(char c, Blanks blanks, bool started)
{
    switch (blanks) {
    case Blanks::None:
        return false;
    case Blanks::Leading:
        return !started && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    case Blanks::Anywhere:
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    return false;
}

// A whole text that from_chars reads as a plain number (no blanks, no "inf" or "nan").
bool PlainNumber(std::string_view text, double& value)
{
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '-' || text.front() == '.'))
        return false;
    if (!(IsDigit(text.back()) || text.back() == '.'))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether "digits[.digits][e[-]digits]" that does not fit a double is too large (rather
// than too small).
bool TooLarge(std::string_view number)
{
    const std::size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        constexpr std::int64_t Cap = 1'000'000'000;
        for (const char c : digits)
            exponent = std::min(Cap, exponent * 10 + (c - '0'));
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    if (!whole.empty())
        return static_cast<std::int64_t>(whole.size()) + exponent > 0;
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const std::size_t zeros = fraction.find_first_not_of('0');
    return zeros != std::string_view::npos && exponent - static_cast<std::int64_t>(zeros) > 0;
}

} // namespace

namespace Detail {

std::optional<Number> ReadAny(std::string_view text, Form form, Blanks blanks)
{
    double quick = 0.0;
    if (form == Form::Real && PlainNumber(text, quick))
        return Number{quick, true};

    // Collect sign, digits, point and exponent.
    std::string buffer;
    buffer.reserve(text.size() + 1);
    bool negative = false;
    bool mantissaDigits = false;
    bool started = false;
    enum class Stage { Sign, Integer, Fraction, ExponentSign, Exponent } stage = Stage::Sign;
    std::size_t exponentStart = 0;
    for (const char c : text) {
        if (IsSkipped(c, blanks, started))
            continue;
        started = true;
        if (form == Form::Real && stage == Stage::Sign && (c == '+' || c == '-')) {
            negative = c == '-';
            stage = Stage::Integer;
        } else if (IsDigit(c) && stage <= Stage::Fraction) {
            buffer += c;
            mantissaDigits = true;
            if (stage == Stage::Sign)
                stage = Stage::Integer;
        } else if (c == '.' && stage <= Stage::Integer
                   && (form == Form::Real || (form == Form::Decimal && mantissaDigits))) {
            if (!mantissaDigits)
                buffer += '0';
            buffer += '.';
            stage = Stage::Fraction;
        } else if (form == Form::Real && (c == 'e' || c == 'E') && mantissaDigits && stage <= Stage::Fraction) {
            exponentStart = buffer.size();
            buffer += 'e';
            stage = Stage::ExponentSign;
        } else if (stage == Stage::ExponentSign && (c == '+' || c == '-')) {
            if (c == '-')
                buffer += '-';
            stage = Stage::Exponent;
        } else if (IsDigit(c) && stage >= Stage::ExponentSign) {
            buffer += c;
            stage = Stage::Exponent;
        } else {
            break;
        }
    }
    if (!mantissaDigits)
        return std::nullopt;
    if (exponentStart > 0 && !IsDigit(buffer.back()))
        buffer.resize(exponentStart); // "1e" or "1e-": no exponent
    if (buffer.back() == '.')
        buffer.pop_back();

    double value = 0.0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const double beyond = TooLarge(buffer) ? std::numeric_limits<double>::infinity() : 0.0;
        return Number{negative ? -beyond : beyond, false};
    }
    if (result.ec != std::errc())
        return Number{0.0, true};
    return Number{negative ? -value : value, true};
}

} // namespace Detail

} // namespace LeadingNumber
