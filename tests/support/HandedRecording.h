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
    Recording recording;
    recording.origin = data_form_type == DataFormRealtime ? RecordingOrigin::RealTime : RecordingOrigin::Download;
    recording.data_form_type = data_form_type;
    recording.hard_stat = hard_stat;
    recording.set_date = std::move(set_date);
    recording.data_type = std::move(data_type);
    recording.channels = std::move(channels);
    return Recording::Share(std::move(recording));
}
