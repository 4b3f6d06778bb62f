#pragma once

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

// Nothing when the text does not start with a number of the form (after the blanks). An
// exponent without digits ("2e", "3e-x") is no exponent; the rest of the text is ignored.
std::optional<Number> Read(std::string_view text, Form form = Form::Real, Blanks blanks = Blanks::Leading);

} // namespace LeadingNumber
