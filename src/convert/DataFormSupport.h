#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Temperature units, rounding, channel value ranges and time-stamp sanitising.
namespace DataFormSupport {

// Channel kinds held in element 0 of every channel array.
enum ChannelKind : int {
    KindTemperatureC = 11,
    KindTemperatureF = 12,
    KindHumidity = 13,
    KindDewPointC = 14,
    KindDewPointF = 15,
};

// Date-time values are days since 1899-12-30; the data windows keep them in this range.
inline constexpr double DateLowest = 0.0;
inline constexpr double DateHighest = 73051.0; // 2100-01-01 00:00

double CelsiusToFahrenheit(double celsius);
double FahrenheitToCelsius(double fahrenheit);
double Round2(double value);
bool IsFahrenheitKind(double kind);
// Temperature in either unit; dew points and humidity are not.
bool IsTemperatureKind(double kind);
// 1 when a channel (kind in element 0) holds Fahrenheit values, else 0: the unit a data set
// was taken in.
int TempModeOf(const std::vector<std::vector<double>>& channels);
// The kind of the same quantity in the unit of `tempMode` (1 Fahrenheit, else Celsius):
// temperature and dew point change their unit; humidity and unknown kinds stay.
double KindInTempMode(double kind, int tempMode);
// Whether kind `to` is kind `from`'s quantity in the other unit.
bool ConvertsBetween(double from, double to);
// A value of kind `from` as one of kind `to`, unrounded, where ConvertsBetween; else unchanged.
double ValueAs(double value, double from, double to);
// The same, rounded with Round2 where it was converted.
double SampleAs(double value, double from, double to);

std::optional<double> DataLowerLimit(int kind);
std::optional<double> DataUpperLimit(int kind);

// Inline, as every stamp of a file or a recording passes here.
inline void DateValueCheck(double& stamp)
{
    // Written so that NaN (from a damaged file) also ends up inside the range.
    if (!(stamp >= DateLowest))
        stamp = DateLowest;
    else if (stamp > DateHighest)
        stamp = DateHighest;
}

// The series check one stamp at a time, saying what it changed, for those who report it.
class DateSeriesStep {
public:
    enum class Change {
        None,
        Raised,  // earlier than a stamp before it: moved up to the latest one
        Clamped, // outside DateLowest..DateHighest: moved to the nearer end
    };

    DateSeriesStep() = default;
    // Goes on after a stamp that already passed the check.
    explicit DateSeriesStep(double previous);

    Change Take(double& stamp)
    {
        const double given = stamp;
        DateValueCheck(stamp);
        if (m_started && stamp < m_latest) {
            stamp = m_latest;
            return Change::Raised;
        }
        m_latest = stamp;
        m_started = true;
        // Written so that NaN, which equals nothing, counts as clamped.
        return given == stamp ? Change::None : Change::Clamped;
    }

private:
    double m_latest = 0.0;
    bool m_started = false;
};

// Where and how often the check changed a series; positions are those the caller counts in
// (sample indexes, or lines of a file), 0 for none.
struct DateSeriesMoves {
    std::size_t firstRaised = 0;
    std::size_t raised = 0;
    std::size_t firstClamped = 0;
    std::size_t clamped = 0;

    void Count(std::size_t position, DateSeriesStep::Change change);
};

// Elements 1..size-1 (element 0 carries no sample) become non-decreasing and in range.
void DateSeriesCheck(std::vector<double>& stamps);
// The same for elements first..size-1, given that 1..first-1 already passed the check.
void DateSeriesCheckFrom(std::vector<double>& stamps, std::size_t first);

} // namespace DataFormSupport
