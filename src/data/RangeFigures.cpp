#include "RangeFigures.h"

#include "DataFormSupport.h"
#include "DataSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace RangeFigures {
namespace {

constexpr double KelvinOffset = 273.15;
constexpr double SecondsPerDay = 86400.0;
constexpr double BreakFactor = 1.5;
constexpr double MaxTermTable = 1 << 20;
// Hundredths are counted in 64 bits; values of a larger size (a hostile file can hold
// 1e104 °C) skip the table.
constexpr double MaxTabledValue = 1e12;

double ToKelvin(double value, bool fahrenheit)
{
    return fahrenheit ? (value - 32.0) * 5.0 / 9.0 + KelvinOffset : value + KelvinOffset;
}

double FromKelvin(double kelvin, bool fahrenheit)
{
    return fahrenheit ? (kelvin - KelvinOffset) * 9.0 / 5.0 + 32.0 : kelvin - KelvinOffset;
}

bool ValidRange(std::span<const double> values, std::int32_t first, std::int32_t last)
{
    return first >= 1 && first <= last && static_cast<std::size_t>(last) < values.size();
}

// True where sample j starts a new line: marked as a record start or a pause end, or more
// than one and a half intervals after its predecessor.
bool IsBreak(const Channel& channel, std::int32_t j, double intervalDays)
{
    const auto k = static_cast<std::size_t>(j);
    if (j <= 1 || k >= channel.stamps.size())
        return true;
    if (k < channel.marks.size() && (channel.marks[k] == MarkRecordStart || channel.marks[k] == MarkPauseEnd))
        return true;
    return intervalDays > 0.0 && channel.stamps[k] - channel.stamps[k - 1] > BreakFactor * intervalDays;
}

// Follows the runs beyond one limit, sample by sample.
class RunCounter {
public:
    RunCounter(const Channel& channel, double intervalDays) : m_channel(channel), m_intervalDays(intervalDays) {}

    void Sample(std::int32_t j, bool beyond)
    {
        if (!beyond) {
            Close();
            return;
        }
        if (m_run > 0 && IsBreak(m_channel, j, m_intervalDays))
            Close();
        if (m_run == 0) {
            ++m_result.events;
            if (!m_result.first)
                m_result.first = m_channel.stamps[static_cast<std::size_t>(j)];
        }
        ++m_run;
        ++m_result.samples;
    }

    Excursion Finish(double intervalSeconds)
    {
        Close();
        m_result.duration_s = m_result.samples * intervalSeconds;
        m_result.longest_s = m_longest * intervalSeconds;
        return m_result;
    }

private:
    void Close()
    {
        m_longest = std::max(m_longest, m_run);
        m_run = 0;
    }

    const Channel& m_channel;
    double m_intervalDays;
    Excursion m_result;
    std::int32_t m_run = 0;
    std::int32_t m_longest = 0;
};

// The smallest value for which `reaches` holds; `reaches` must hold from some value on
// within [from, to] and hold at `to`.
template <typename Predicate>
double FirstReaching(double from, double to, Predicate reaches)
{
    double low = from; // does not reach, or is `from`
    double high = to;  // reaches
    if (reaches(low))
        return low;
    for (int i = 0; i < 200 && std::nextafter(low, high) < high; ++i) {
        const double middle = low + (high - low) / 2.0;
        if (reaches(middle))
            high = middle;
        else
            low = middle;
    }
    return high;
}

double FirstShownAbove(double shownLimit)
{
    return FirstReaching(shownLimit, shownLimit + 0.01, [shownLimit](double x) { return Shown(x) > shownLimit; });
}

double FirstShownAtLeast(double shownLimit)
{
    return FirstReaching(shownLimit - 0.01, shownLimit, [shownLimit](double x) { return Shown(x) >= shownLimit; });
}

} // namespace

double Shown(double value)
{
    // A nudge far below the displayed step makes 1.005 (stored just below it) show as
    // 1.01, as the number texts round it.
    const double hundredths = value * 100.0;
    return std::round(hundredths + std::copysign(1e-7, hundredths)) / 100.0;
}

Beyond Against(double value, const ChannelLimits& limits)
{
    const double shown = Shown(value);
    if (limits.high && shown > Shown(*limits.high))
        return Beyond::Above;
    if (limits.low && shown < Shown(*limits.low))
        return Beyond::Below;
    return Beyond::None;
}

std::optional<double> MeanKineticTemperature(const double* values, std::int32_t count, int kind,
                                             double activationEnergyKj)
{
    if (count < 1 || !DataFormSupport::IsTemperatureKind(kind) || !(activationEnergyKj > 0.0))
        return std::nullopt;
    const bool fahrenheit = DataFormSupport::IsFahrenheitKind(kind);
    const double a = activationEnergyKj * 1000.0 / GasConstant; // kelvin
    const double lowest = *std::min_element(values, values + count);
    const double highest = *std::max_element(values, values + count);
    const double hottest = ToKelvin(highest, fahrenheit);
    if (!(ToKelvin(lowest, fahrenheit) > 0.0) || !std::isfinite(hottest))
        return std::nullopt;
    // Each term taken relative to the hottest sample's, so none underflows.
    const double shift = a / hottest;
    const auto term = [&](double value) { return std::exp(shift - a / ToKelvin(value, fahrenheit)); };
    // Logger values have two decimals, so a long series holds few distinct values: each
    // costs one exponential, kept by its hundredths. Other values are computed as they come.
    const double first = std::floor(lowest * 100.0) - 1.0;
    const double span = std::ceil(highest * 100.0) + 1.0 - first + 1.0;
    const bool tabled = span < std::min<double>(count, MaxTermTable) && std::abs(lowest) < MaxTabledValue
        && std::abs(highest) < MaxTabledValue;
    std::vector<double> terms(tabled ? static_cast<std::size_t>(span) : 0, -1.0);
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double x = values[i];
        if (tabled) {
            // Truncation after adding a half: no library call, and exact for the values kept.
            const auto hundredths = static_cast<double>(static_cast<std::int64_t>(x * 100.0 + (x < 0.0 ? -0.5 : 0.5)));
            const double slot = hundredths - first;
            if (hundredths / 100.0 == x && slot >= 0.0 && slot < static_cast<double>(terms.size())) {
                double& kept = terms[static_cast<std::size_t>(slot)];
                if (kept < 0.0)
                    kept = term(x);
                sum += kept;
                continue;
            }
        }
        sum += term(x);
    }
    const double kelvin = a / (shift - std::log(sum / count));
    return FromKelvin(kelvin, fahrenheit);
}

Extremes ExtremesOf(std::span<const double> values, std::int32_t first, std::int32_t last)
{
    if (!ValidRange(values, first, last))
        return {};
    const double* v = values.data();
    ExtremesSum sum(v[first], first);
    for (std::int32_t j = first; j <= last; ++j)
        sum.Add(v[j], j);
    return sum.Result();
}

Figures Compute(const Channel& channel, std::int32_t first, std::int32_t last, const ChannelLimits& limits,
                const Options& options)
{
    Figures figures;
    figures.kind = channel.kind;
    figures.limits = limits;
    if (limits.high)
        figures.above = Excursion{};
    if (limits.low)
        figures.below = Excursion{};
    if (!ValidRange(channel.values, first, last) || static_cast<std::size_t>(last) >= channel.stamps.size())
        return figures;

    const double* v = channel.values.data();
    const Extremes extremes = ExtremesOf(channel.values, first, last);
    figures.samples = extremes.samples;
    figures.min_index = extremes.min_index;
    figures.max_index = extremes.max_index;
    figures.min = v[extremes.min_index];
    figures.max = v[extremes.max_index];
    figures.min_time = channel.stamps[static_cast<std::size_t>(extremes.min_index)];
    figures.max_time = channel.stamps[static_cast<std::size_t>(extremes.max_index)];
    figures.average = extremes.average;
    figures.mkt = MeanKineticTemperature(v + first, figures.samples, figures.kind, options.activation_energy);

    if (limits.IsEmpty())
        return figures;
    const double intervalSeconds = options.interval_s;
    const double intervalDays = intervalSeconds / SecondsPerDay;
    // A sample is beyond the high limit when it shows above it, that is from the first
    // value that shows above it on; below the low limit up to the last that shows below.
    const double aboveFrom = limits.high ? FirstShownAbove(Shown(*limits.high)) : 0.0;
    const double belowFrom = limits.low ? FirstShownAtLeast(Shown(*limits.low)) : 0.0;
    RunCounter above(channel, intervalDays);
    RunCounter below(channel, intervalDays);
    for (std::int32_t j = first; j <= last; ++j) {
        if (limits.high)
            above.Sample(j, v[j] >= aboveFrom);
        if (limits.low)
            below.Sample(j, v[j] < belowFrom);
    }
    if (limits.high)
        figures.above = above.Finish(intervalSeconds);
    if (limits.low)
        figures.below = below.Finish(intervalSeconds);
    return figures;
}

} // namespace RangeFigures
