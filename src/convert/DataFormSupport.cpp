#include "DataFormSupport.h"

#include <algorithm>
#include <cmath>

namespace DataFormSupport {

namespace {

constexpr double CelsiusLowest = -273.15;
constexpr double CelsiusHighest = 3000.0;

} // namespace

double CelsiusToFahrenheit(double celsius)
{
    constexpr double k = 9.0 / 5.0;
    return celsius * k + 32.0;
}

bool IsFahrenheitKind(double kind)
{
    return kind == static_cast<double>(KindTemperatureF) || kind == static_cast<double>(KindDewPointF);
}

bool IsTemperatureKind(double kind)
{
    return kind == static_cast<double>(KindTemperatureC) || kind == static_cast<double>(KindTemperatureF);
}

int TempModeOf(const std::vector<std::vector<double>>& channels)
{
    const bool fahrenheit = std::any_of(channels.begin(), channels.end(), [](const std::vector<double>& c) {
        return !c.empty() && IsFahrenheitKind(c[0]);
    });
    return fahrenheit ? 1 : 0;
}

double KindInTempMode(double kind, int tempMode)
{
    const bool fahrenheit = tempMode == 1;
    if (IsTemperatureKind(kind))
        return fahrenheit ? KindTemperatureF : KindTemperatureC;
    if (kind == static_cast<double>(KindDewPointC) || kind == static_cast<double>(KindDewPointF))
        return fahrenheit ? KindDewPointF : KindDewPointC;
    return kind;
}

bool ConvertsBetween(double from, double to)
{
    return from != to && KindInTempMode(from, 0) == KindInTempMode(to, 0);
}

double ValueAs(double value, double from, double to)
{
    if (!ConvertsBetween(from, to))
        return value;
    return IsFahrenheitKind(to) ? CelsiusToFahrenheit(value) : FahrenheitToCelsius(value);
}

double SampleAs(double value, double from, double to)
{
    return ConvertsBetween(from, to) ? Round2(ValueAs(value, from, to)) : value;
}

double FahrenheitToCelsius(double fahrenheit)
{
    constexpr double q = 5.0 / 9.0;
    return (fahrenheit - 32.0) * q;
}

double Round2(double value)
{
    return std::floor(value * 100.0 + 0.5) / 100.0;
}

std::optional<double> DataLowerLimit(int kind)
{
    switch (kind) {
    case KindTemperatureC:
    case KindDewPointC:
        return CelsiusLowest;
    case KindTemperatureF:
    case KindDewPointF:
        return CelsiusToFahrenheit(CelsiusLowest);
    case KindHumidity:
        return 0.0;
    default:
        return std::nullopt;
    }
}

std::optional<double> DataUpperLimit(int kind)
{
    switch (kind) {
    case KindTemperatureC:
    case KindDewPointC:
        return CelsiusHighest;
    case KindTemperatureF:
    case KindDewPointF:
        return CelsiusToFahrenheit(CelsiusHighest);
    case KindHumidity:
        return 100.0;
    default:
        return std::nullopt;
    }
}

void DateSeriesCheck(std::vector<double>& stamps)
{
    DateSeriesCheckFrom(stamps, 1);
}

void DateSeriesCheckFrom(std::vector<double>& stamps, std::size_t first)
{
    if (first < 1)
        first = 1;
    if (first >= stamps.size())
        return;
    DateSeriesStep step = first == 1 ? DateSeriesStep() : DateSeriesStep(stamps[first - 1]);
    for (std::size_t i = first; i < stamps.size(); ++i)
        step.Take(stamps[i]);
}

DateSeriesStep::DateSeriesStep(double previous)
    : m_latest(previous)
    , m_started(true)
{
    DateValueCheck(m_latest);
}

void DateSeriesMoves::Count(std::size_t position, DateSeriesStep::Change change)
{
    switch (change) {
    case DateSeriesStep::Change::None:
        break;
    case DateSeriesStep::Change::Raised:
        if (raised++ == 0)
            firstRaised = position;
        break;
    case DateSeriesStep::Change::Clamped:
        if (clamped++ == 0)
            firstClamped = position;
        break;
    }
}

} // namespace DataFormSupport
