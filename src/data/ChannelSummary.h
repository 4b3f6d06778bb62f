#pragma once

#include "ChannelLimits.h"
#include "DataSet.h"
#include "RangeFigures.h"

#include <vector>

// The range figures of a data set's channels, handed to RangeFigures as plain arrays.
namespace ChannelSummary {

struct Options {
    double activation_energy = RangeFigures::DefaultActivationEnergy; // kJ/mol
    double interval_s = 0.0; // 0: the data set's record interval
};

// The record interval in seconds from the status record (interval value and unit); when it is not
// set, the typical spacing of the stamps. 0 with fewer than two samples and no setting.
double RecordIntervalSeconds(const DataSet& data);

// Channel c of the data set as RangeFigures reads it.
RangeFigures::Channel ChannelOf(const DataSet& data, std::size_t c);

// Extremes and average of channel c over samples range.first..range.last; none for an
// empty range or a missing channel.
RangeFigures::Extremes ExtremesOf(const DataSet& data, int channel, ViewRange range);

// The graph's statistics line of a channel from the extremes of the samples in view.
void SetViewStatistics(ChannelView& view, const RangeFigures::Extremes& extremes);

// Figures of one channel over samples range.first..range.last; an empty range gives a
// channel without samples.
RangeFigures::Figures Compute(const DataSet& data, int channel, ViewRange range, const ChannelLimits& limits,
                              const Options& options = {});

// Every channel over all samples; limits[i] belongs to channel i (missing: none).
std::vector<RangeFigures::Figures> ComputeAll(const DataSet& data, const std::vector<ChannelLimits>& limits,
                                              const Options& options = {});

} // namespace ChannelSummary
