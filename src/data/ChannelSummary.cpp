#include "ChannelSummary.h"

#include <algorithm>
#include <cmath>

namespace ChannelSummary {
namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr int IntervalSampleCount = 1000;

bool HasChannel(const DataSet& data, int channel)
{
    return channel >= 0 && static_cast<std::size_t>(channel) < data.channels.size();
}

} // namespace

double RecordIntervalSeconds(const DataSet& data)
{
    const StatusValue& value = data.hard_stat[StatusSlot::IntervalValue];
    if (value.isNumber() && value.toDouble() > 0.0)
        return value.toDouble()
            * (data.hard_stat[StatusSlot::IntervalUnit].toInt() == StatusWord::Minutes ? 60.0 : 1.0);
    std::vector<double> steps;
    const std::int32_t last = std::min(data.sample_count, IntervalSampleCount + 1);
    for (std::int32_t j = 2; j <= last; ++j) {
        const double step = data.set_date[static_cast<std::size_t>(j)] - data.set_date[static_cast<std::size_t>(j) - 1];
        if (step > 0.0)
            steps.push_back(step);
    }
    if (steps.empty())
        return 0.0;
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return std::round(*middle * SecondsPerDay);
}

RangeFigures::Channel ChannelOf(const DataSet& data, std::size_t c)
{
    const ChannelData& channel = data.channels[c];
    return {static_cast<int>(channel.view.kind), channel.values, data.set_date, data.data_type};
}

RangeFigures::Extremes ExtremesOf(const DataSet& data, int channel, ViewRange range)
{
    if (!HasChannel(data, channel))
        return {};
    return RangeFigures::ExtremesOf(data.channels[static_cast<std::size_t>(channel)].values, range.first, range.last);
}

void SetViewStatistics(ChannelView& view, const RangeFigures::Extremes& extremes)
{
    view.view_min_index = extremes.min_index;
    view.view_max_index = extremes.max_index;
    view.view_average = extremes.average;
}

RangeFigures::Figures Compute(const DataSet& data, int channel, ViewRange range, const ChannelLimits& limits,
                              const Options& options)
{
    if (!HasChannel(data, channel)) {
        RangeFigures::Figures none;
        none.limits = limits;
        return none;
    }
    RangeFigures::Options resolved{options.activation_energy, options.interval_s};
    if (!(resolved.interval_s > 0.0))
        resolved.interval_s = RecordIntervalSeconds(data);
    return RangeFigures::Compute(ChannelOf(data, static_cast<std::size_t>(channel)), range.first, range.last, limits,
                                 resolved);
}

std::vector<RangeFigures::Figures> ComputeAll(const DataSet& data, const std::vector<ChannelLimits>& limits,
                                              const Options& options)
{
    std::vector<RangeFigures::Figures> all;
    all.reserve(data.channels.size());
    const ViewRange everything{data.sample_count >= 1 ? 1 : 0, data.sample_count};
    Options resolved = options;
    if (!(resolved.interval_s > 0.0))
        resolved.interval_s = RecordIntervalSeconds(data);
    for (std::size_t i = 0; i < data.channels.size(); ++i)
        all.push_back(Compute(data, static_cast<int>(i), everything, i < limits.size() ? limits[i] : ChannelLimits{},
                              resolved));
    return all;
}

} // namespace ChannelSummary
