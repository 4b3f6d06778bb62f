#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The number a text starts with: status slots, interval texts, stored window sizes, typed
// sample numbers and CSV fields all read it the same way, with the variants below.
namespace LeadingNumber {

enum class Form {
    Digits,  // 123
    Decimal, // 123, 12.5, 12.
    Real,    // [+-] then 12, 12.5, 12., .5, each with an optional exponent (1e5, 2.5E-03)
};

enum class Blanks {
    None,     // the number starts at the first character
    Leading,  // spaces, tabs, line ends, vertical tabs and form feeds before it are skipped
    Anywhere, // spaces, tabs and line ends are skipped wherever they are ("1 2 3" is 123)
};

struct Number {
    // Beyond the range of a double: ±infinity when too large, ±0 when too small.
    double value = 0.0;
    bool inRange = true;
};

namespace Detail {

inline constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                         1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// "[-]digits[.digits]" with at most 15 digits and nothing else: an exact integer divided by
// an exact power of ten is the correctly rounded value, the same one from_chars gives. Most
// fields of a CSV file are such numbers, so this stays inline in the reading loops.
inline bool ShortDecimal(std::string_view text, double& value)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    std::int64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (digits == 15)
                return false;
            mantissa = mantissa * 10 + (c - '0');
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const double magnitude = static_cast<double>(mantissa) / PowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

std::optional<Number> ReadAny(std::string_view text, Form form, Blanks blanks);

} // namespace Detail

// Nothing when the text does not start with a number of the form (after the blanks). An
// exponent without digits ("2e", "3e-x") is no exponent; the rest of the text is ignored.
inline std::optional<Number> Read(std::string_view text, Form form = Form::Real, Blanks blanks = Blanks::Leading)
{
    double quick = 0.0;
    if (form == Form::Real && Detail::ShortDecimal(text, quick))
        return Number{quick, true};
    return Detail::ReadAny(text, form, blanks);
}

} // namespace LeadingNumber
