#pragma once

#include "ChannelLimits.h"

#include <cstdint>
#include <optional>
#include <span>

// The figures of one channel over a range of samples: extremes with their moments, the
// average, the mean kinetic temperature and the excursions beyond the channel's limits.
// Every statistic the program shows (graph lines, summary, report, list colours, the
// command line) comes from here. Inputs are plain arrays indexed by sample number, so
// whatever holds a recording can hand them over; element 0 is not a sample.
namespace RangeFigures {

inline constexpr double DefaultActivationEnergy = 83.144; // kJ/mol
inline constexpr double GasConstant = 8.3144598;          // J/(mol K)

// The value as the program shows it: two decimals, halves away from zero.
double Shown(double value);

// Where a value stands against a channel's limits: beyond one when it shows above the high
// limit or below the low one.
enum class Beyond { None, Above, Below };
Beyond Against(double value, const ChannelLimits& limits);

// The mean kinetic temperature of values[0..count) in the unit of `kind` (°C or °F);
// nothing for an empty range, a non-temperature kind or an energy that is not positive.
std::optional<double> MeanKineticTemperature(const double* values, std::int32_t count, int kind,
                                             double activationEnergyKj = DefaultActivationEnergy);

// Extremes and average of a range; all zero without samples.
struct Extremes {
    std::int32_t samples = 0;
    std::int32_t min_index = 0; // sample numbers of the first occurrence
    std::int32_t max_index = 0;
    double average = 0.0;
};

// Samples added one by one in index order, every one of a range: strict comparisons, so the
// earliest of equal extremes wins, and the sum keeps its order. Inline and branch-free, so a
// caller that walks the samples for its own ends (a graph's line) gathers the figures in
// the same pass, at no extra cost.
class ExtremesSum {
public:
    ExtremesSum() = default;
    ExtremesSum(double firstValue, std::int32_t firstIndex)
        : m_minValue(firstValue), m_maxValue(firstValue), m_lowest(firstIndex), m_highest(firstIndex)
    {
    }

    void Add(double x, std::int32_t j)
    {
        const bool below = x < m_minValue;
        const bool above = x > m_maxValue;
        m_minValue = below ? x : m_minValue;
        m_lowest = below ? j : m_lowest;
        m_maxValue = above ? x : m_maxValue;
        m_highest = above ? j : m_highest;
        m_sum += x;
        ++m_count;
    }

    Extremes Result() const
    {
        if (m_count == 0)
            return {};
        return {m_count, m_lowest, m_highest, m_sum / static_cast<double>(m_count)};
    }

private:
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    double m_sum = 0.0;
    std::int32_t m_lowest = 0;
    std::int32_t m_highest = 0;
    std::int32_t m_count = 0;
};

// Samples first..last of `values`; an empty range (first > last, first < 1 or last
// outside the values) gives no samples.
Extremes ExtremesOf(std::span<const double> values, std::int32_t first, std::int32_t last);

// The samples beyond one limit. An event is a maximal run of consecutive samples strictly
// beyond it; a break in the data ends a run.
struct Excursion {
    std::int32_t events = 0;
    std::int32_t samples = 0;
    double duration_s = 0.0;  // samples x record interval
    double longest_s = 0.0;   // the longest event's samples x record interval
    std::optional<double> first; // date-time the first event began
};

struct Figures {
    int kind = 0;
    std::int32_t samples = 0;
    std::int32_t min_index = 0; // sample numbers of the first occurrence; 0 without samples
    std::int32_t max_index = 0;
    double min = 0.0;
    double max = 0.0;
    double min_time = 0.0;
    double max_time = 0.0;
    double average = 0.0;
    std::optional<double> mkt; // temperature channels only
    ChannelLimits limits;
    std::optional<Excursion> above; // only with a high limit
    std::optional<Excursion> below; // only with a low limit
};

// One channel of a recording, element j of each array belonging to sample j.
struct Channel {
    int kind = 0;
    std::span<const double> values;
    std::span<const double> stamps;
    std::span<const int> marks; // segment marks; a missing one continues the line
};

struct Options {
    double activation_energy = DefaultActivationEnergy; // kJ/mol
    double interval_s = 0.0; // the record interval; 0: no gap in the stamps breaks a run
};

// Figures of samples first..last; an empty range gives a channel without samples (with
// empty excursions for the limits set).
Figures Compute(const Channel& channel, std::int32_t first, std::int32_t last, const ChannelLimits& limits,
                const Options& options);

} // namespace RangeFigures
