#pragma once

#include <optional>

// Acceptable range of one channel, in the channel's unit; either end may be open.
struct ChannelLimits {
    std::optional<double> low;
    std::optional<double> high;

    bool IsEmpty() const { return !low && !high; }
    bool operator==(const ChannelLimits&) const = default;
};
