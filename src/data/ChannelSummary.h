#pragma once

#include "ChannelLimits.h"
#include "DataSet.h"

#include <cstdint>
#include <optional>
#include <vector>

// The figures filed after a recording: extremes with their moments, the average, the
// mean kinetic temperature and the excursions beyond each channel's limits. Values are
// compared as the program shows them (two decimals).
namespace ChannelSummary {

inline constexpr double DefaultActivationEnergy = 83.144; // kJ/mol
inline constexpr double GasConstant = 8.3144598;          // J/(mol K)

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

struct Options {
    double activation_energy = DefaultActivationEnergy; // kJ/mol
    double interval_s = 0.0; // 0: the data set's record interval
};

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

// The record interval in seconds from the status record (interval value and unit); when it is not
// set, the typical spacing of the stamps. 0 with fewer than two samples and no setting.
double RecordIntervalSeconds(const DataSet& data);

// True where sample j starts a new line: marked as a record start or a pause end, or more
// than one and a half intervals after its predecessor.
bool IsBreak(const DataSet& data, std::int32_t j, double intervalDays);

// Figures of one channel over samples range.first..range.last; an empty range gives a
// channel without samples.
Figures Compute(const DataSet& data, int channel, ViewRange range, const ChannelLimits& limits,
                const Options& options = {});

// Every channel over all samples; limits[i] belongs to channel i (missing: none).
std::vector<Figures> ComputeAll(const DataSet& data, const std::vector<ChannelLimits>& limits,
                                const Options& options = {});

} // namespace ChannelSummary
