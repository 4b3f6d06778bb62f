#pragma once

#include "LeadingNumber.h"

#include <QString>
#include <QStringView>
#include <optional>

// Number texts of the status record and the data windows.
namespace NumberFormat {

// Shortest form with at most 15 significant digits: 10, 8640, -268.15, 35.5555555555556.
QString General(double value);

// Patterns "0", "0.0", "0.00", ...: as many decimals as zeros after the point, at least one
// digit before it. The value is first taken to 15 significant digits and then rounded half
// away from zero, so 0.125 gives 0.13 and 1.005 gives 1.01 with "0.00".
QString Pattern(double value, QStringView pattern);

// The number a text starts with (LeadingNumber::Read); characters beyond Latin-1 are no part
// of a number.
std::optional<::LeadingNumber::Number> LeadingNumber(QStringView text,
                                                    ::LeadingNumber::Form form = ::LeadingNumber::Form::Real,
                                                    ::LeadingNumber::Blanks blanks = ::LeadingNumber::Blanks::Leading);

} // namespace NumberFormat
