#pragma once

#include "Recording.h"

#include <memory>
#include <utility>
#include <vector>

// A shared recording of the arrays a test hands over, as a producer would make it.
inline std::shared_ptr<const Recording> HandedRecording(std::vector<std::vector<double>> channels,
                                                        std::vector<double> set_date, std::vector<int> data_type,
                                                        int data_form_type, const HardStatus& hard_stat)
{
    return Recording::FromArrays(std::move(channels), std::move(set_date), std::move(data_type), data_form_type,
                                 hard_stat);
}
