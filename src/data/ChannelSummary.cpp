/*
 * Computes one channel's figures over a range of samples: the extremes with their times, the
 * average, the mean kinetic temperature and the excursions beyond the high and low limits. Samples
 * are numbered from 1, and set_date and the channel values are read at the same number. Limits are
 * judged on values as shown with two decimals. Compute turns each limit into a plain threshold by
 * bisection, then feeds every sample's comparison to one RunCounter per limit, which splits runs
 * where IsBreak finds a gap. ComputeAll resolves the record interval once and runs Compute over
 * all samples of every channel.
 */
#include "ChannelSummary.h"

#include "DataFormSupport.h"

#include <algorithm>
#include <cmath>

namespace ChannelSummary {
namespace {

constexpr double KelvinOffset = 273.15;
constexpr double SecondsPerDay = 86400.0;
constexpr double BreakFactor = 1.5;
constexpr int IntervalSampleCount = 1000;
constexpr double MaxTermTable = 1 << 20;
// Hundredths are counted in 64 bits; values of a larger size (a hostile file can hold
// 1e104 °C) skip the table.
constexpr double MaxTabledValue = 1e12;

// For example, 77 °F gives 298.15 K; FromKelvin is the inverse conversion.
double ToKelvin(double value, bool fahrenheit)
{
    return fahrenheit ? (value - 32.0) * 5.0 / 9.0 + KelvinOffset : value + KelvinOffset;
}

double FromKelvin(double kelvin, bool fahrenheit)
{
    return fahrenheit ? (kelvin - KelvinOffset) * 9.0 / 5.0 + 32.0 : kelvin - KelvinOffset;
}

// Follows the runs beyond one limit, sample by sample.
class RunCounter {
public:
    RunCounter(const DataSet& data, double intervalDays) : m_data(data), m_intervalDays(intervalDays) {}

    // A sample within the limit ends the current run. A beyond sample that follows a break ends
    // the open run first, so it starts a new event. Example with no breaks: beyond, beyond,
    // within, beyond gives 2 events, 3 samples and a longest run of 2.
    void Sample(std::int32_t j, bool beyond)
    {
        if (!beyond) {
            Close();
            return;
        }
        if (m_run > 0 && IsBreak(m_data, j, m_intervalDays))
            Close();
        if (m_run == 0) {
            ++m_result.events;
            if (!m_result.first)
                m_result.first = m_data.set_date[static_cast<std::size_t>(j)];
        }
        ++m_run;
        ++m_result.samples;
    }

    // Closing here lets the last run count toward the longest. At 60 s per sample, the example
    // above gives 180 s in all and 120 s for the longest.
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

    const DataSet& m_data;
    double m_intervalDays;
    Excursion m_result;
    // Length of the run in progress; 0 means no run is open.
    std::int32_t m_run = 0;
    std::int32_t m_longest = 0;
};

// The smallest value for which `reaches` holds; `reaches` must hold from some value on
// within [from, to] and hold at `to`.
template <typename Predicate>
double FirstReaching(double from, double to, Predicate reaches)
{
    // Bisection keeps low not reaching (unless it is `from`, which is tested first) and high
    // reaching. It stops after 200 halvings, or once no double lies between the two, and returns
    // high.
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
    // For a shown limit of 25.00, values from just under 25.005 on show as 25.01. So `v >= result`
    // is the test for showing above the limit.
    return FirstReaching(shownLimit, shownLimit + 0.01, [shownLimit](double x) { return Shown(x) > shownLimit; });
}

double FirstShownAtLeast(double shownLimit)
{
    // Values below the result show below the low limit, so `v < result` is the below test.
    return FirstReaching(shownLimit - 0.01, shownLimit, [shownLimit](double x) { return Shown(x) >= shownLimit; });
}

} // namespace

double Shown(double value)
{
    // A nudge far below the displayed step makes 1.005 (stored just below it) show as
    // 1.01, as the number texts round it.
    const double hundredths = value * 100.0;
    // Rounds half away from zero on hundredths. The nudge follows the sign, so -1.005 shows as
    // -1.01.
    return std::round(hundredths + std::copysign(1e-7, hundredths)) / 100.0;
}

Beyond Against(double value, const ChannelLimits& limits)
{
    // Both sides are compared as shown. The high limit is checked first, so with crossed limits a
    // value beyond both counts as above.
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
    // No figure for an empty series, a non-temperature kind or a non-positive energy; the negated
    // test also rejects a NaN energy.
    if (count < 1 || !DataFormSupport::IsTemperatureKind(kind) || !(activationEnergyKj > 0.0))
        return std::nullopt;
    const bool fahrenheit = DataFormSupport::IsFahrenheitKind(kind);
    // a = Ea/R, with the energy in kJ/mol turned into J/mol.
    const double a = activationEnergyKj * 1000.0 / GasConstant; // kelvin
    const double lowest = *std::min_element(values, values + count);
    const double highest = *std::max_element(values, values + count);
    const double hottest = ToKelvin(highest, fahrenheit);
    // Every kelvin value must be positive for a / T, and the hottest must be finite for the shift.
    if (!(ToKelvin(lowest, fahrenheit) > 0.0) || !std::isfinite(hottest))
        return std::nullopt;
    // Each term taken relative to the hottest sample's, so none underflows.
    const double shift = a / hottest;
    const auto term = [&](double value) { return std::exp(shift - a / ToKelvin(value, fahrenheit)); };
    // Logger values have two decimals, so a long series holds few distinct values: each
    // costs one exponential, kept by its hundredths. Other values are computed as they come.
    const double first = std::floor(lowest * 100.0) - 1.0;
    // The slots cover the hundredths from first up to one past the rounded-up highest, with a
    // spare on each side. Values from 20.00 to 30.00 give first = 1999 and span = 1003, so the
    // table is used only for more than 1003 samples.
    const double span = std::ceil(highest * 100.0) + 1.0 - first + 1.0;
    const bool tabled = span < std::min<double>(count, MaxTermTable) && std::abs(lowest) < MaxTabledValue
        && std::abs(highest) < MaxTabledValue;
    // -1 marks a slot not computed yet; terms are exponentials and are never negative.
    std::vector<double> terms(tabled ? static_cast<std::size_t>(span) : 0, -1.0);
    double sum = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        const double x = values[i];
        if (tabled) {
            // Truncation after adding a half: no library call, and exact for the values kept.
            const auto hundredths = static_cast<double>(static_cast<std::int64_t>(x * 100.0 + (x < 0.0 ? -0.5 : 0.5)));
            const double slot = hundredths - first;
            // Only a value exactly equal to its two-decimal double uses a slot; any other value,
            // or one outside the slots, is computed directly below.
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
    // Each term carries a factor exp(shift), so MKT = a / (-ln(mean of exp(-a/T))) becomes a /
    // (shift - ln(sum / count)).
    const double kelvin = a / (shift - std::log(sum / count));
    return FromKelvin(kelvin, fahrenheit);
}

double RecordIntervalSeconds(const DataSet& data)
{
    // A status interval in minutes is turned into seconds; any other unit is taken as seconds.
    const StatusValue& value = data.hard_stat[StatusSlot::IntervalValue];
    if (value.isNumber() && value.toDouble() > 0.0)
        return value.toDouble()
            * (data.hard_stat[StatusSlot::IntervalUnit].toInt() == StatusWord::Minutes ? 60.0 : 1.0);
    // With no status interval, it uses the median of the positive steps among samples 1 to 1001
    // (at most 1000 steps), in days, rounded to whole seconds. Steps of 1/1440 day give 60 s.
    std::vector<double> steps;
    const std::int32_t last = std::min(data.sample_count, IntervalSampleCount + 1);
    for (std::int32_t j = 2; j <= last; ++j) {
        const double step = data.set_date[static_cast<std::size_t>(j)] - data.set_date[static_cast<std::size_t>(j) - 1];
        if (step > 0.0)
            steps.push_back(step);
    }
    if (steps.empty())
        return 0.0;
    // For an even count of steps, this takes the upper of the two middle ones.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return std::round(*middle * SecondsPerDay);
}

bool IsBreak(const DataSet& data, std::int32_t j, double intervalDays)
{
    const auto k = static_cast<std::size_t>(j);
    // The first sample, a sample past the stamps, a record start or a pause end always begins a
    // new run.
    if (j <= 1 || k >= data.set_date.size())
        return true;
    if (k < data.data_type.size() && (data.data_type[k] == MarkRecordStart || data.data_type[k] == MarkPauseEnd))
        return true;
    // With a 60 s interval, a gap of over 90 s breaks the run; an interval of 0 leaves only the
    // marks.
    return intervalDays > 0.0 && data.set_date[k] - data.set_date[k - 1] > BreakFactor * intervalDays;
}

Figures Compute(const DataSet& data, int channel, ViewRange range, const ChannelLimits& limits,
                const Options& options)
{
    Figures figures;
    // Limits and empty excursions are filled in even when nothing else can be, so a caller can
    // tell a limit with no excursion from no limit at all.
    figures.limits = limits;
    if (channel < 0 || static_cast<std::size_t>(channel) >= data.channels.size())
        return figures;
    const std::span<const double> values = data.channels[static_cast<std::size_t>(channel)].values;
    figures.kind = static_cast<int>(data.channels[static_cast<std::size_t>(channel)].view.kind);
    // A range is valid only from sample 1 up to the last index that both the values and the stamps
    // hold.
    const bool valid = !range.isEmpty() && range.first >= 1 && range.first <= range.last
                       && static_cast<std::size_t>(range.last) < values.size()
                       && static_cast<std::size_t>(range.last) < data.set_date.size();
    const double intervalSeconds = options.interval_s > 0.0 ? options.interval_s : RecordIntervalSeconds(data);
    if (limits.high)
        figures.above = Excursion{};
    if (limits.low)
        figures.below = Excursion{};
    if (!valid)
        return figures;

    const double* v = values.data();
    figures.samples = range.last - range.first + 1;
    std::int32_t lowest = range.first;
    std::int32_t highest = range.first;
    double sum = 0.0;
    // Strict comparisons keep the first sample of the lowest value and the first of the highest.
    for (std::int32_t j = range.first; j <= range.last; ++j) {
        lowest = v[j] < v[lowest] ? j : lowest;
        highest = v[j] > v[highest] ? j : highest;
        sum += v[j];
    }
    figures.min_index = lowest;
    figures.max_index = highest;
    figures.min = v[lowest];
    figures.max = v[highest];
    figures.min_time = data.set_date[static_cast<std::size_t>(lowest)];
    figures.max_time = data.set_date[static_cast<std::size_t>(highest)];
    figures.average = sum / figures.samples;
    figures.mkt = MeanKineticTemperature(v + range.first, figures.samples, figures.kind, options.activation_energy);

    // Without limits there is nothing to count, and the interval goes unused.
    if (limits.IsEmpty())
        return figures;
    const double intervalDays = intervalSeconds / SecondsPerDay;
    // A sample is beyond the high limit when it shows above it, that is from the first
    // value that shows above it on; below the low limit up to the last that shows below.
    const double aboveFrom = limits.high ? FirstShownAbove(Shown(*limits.high)) : 0.0;
    const double belowFrom = limits.low ? FirstShownAtLeast(Shown(*limits.low)) : 0.0;
    RunCounter above(data, intervalDays);
    RunCounter below(data, intervalDays);
    // Both counters see every sample in order, which their run and break logic needs.
    for (std::int32_t j = range.first; j <= range.last; ++j) {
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

std::vector<Figures> ComputeAll(const DataSet& data, const std::vector<ChannelLimits>& limits, const Options& options)
{
    std::vector<Figures> all;
    all.reserve(data.channels.size());
    // Samples start at 1; with none, the range is {0, 0}, which Compute rejects as invalid.
    const ViewRange everything{data.sample_count >= 1 ? 1 : 0, data.sample_count};
    Options resolved = options;
    // Resolving the interval once spares each Compute call from taking the median of the stamps
    // again.
    if (!(resolved.interval_s > 0.0))
        resolved.interval_s = RecordIntervalSeconds(data);
    for (std::size_t i = 0; i < data.channels.size(); ++i)
        all.push_back(Compute(data, static_cast<int>(i), everything, i < limits.size() ? limits[i] : ChannelLimits{},
                              resolved));
    return all;
}

} // namespace ChannelSummary
