#pragma once

#include "ChannelLimits.h"

#include <QString>
#include <map>

class CliOptions;
class DataSet;

namespace Cli {

// The channels' limits given as --limit N=LOW:HIGH (N from 1, LOW or HIGH may stay empty).
using LimitOptions = std::map<int, ChannelLimits>;

// Reads every --limit; false, with what is wrong in `error`, for one of another form or a
// channel named twice.
bool ParseLimitOptions(const CliOptions& options, LimitOptions& limits, QString& error);

// Gives the channels of `data` their limits; false, with what is wrong in `error`, for a
// channel the data do not have.
bool ApplyLimits(const LimitOptions& limits, DataSet& data, QString& error);

} // namespace Cli
