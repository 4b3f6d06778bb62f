#pragma once

#include "DataFormSupport.h"

#include <array>
#include <cstdint>

class DataSet;

// Units of the time grid, each an exact day fraction (a month counts 30 days, a year 365).
enum class DateGridUnit : int {
    None = 0, // an empty slot of the step table; never chosen
    Second,
    Minute,
    Hour,
    Day,
    Month,
    Year,
};

struct DateGridStep {
    DateGridUnit unit = DateGridUnit::None;
    int multiplier = 0;

    // unit x multiplier in days; 0 for an empty slot.
    double Days() const;
    bool operator==(const DateGridStep&) const = default;
};

inline constexpr int DateGridStepCount = 64;
using DateGridStepTable = std::array<DateGridStep, DateGridStepCount>;

// The time view shared by all graphs of one window.
struct DateView {
    double center = 0.0; // every horizontal drawing coordinate is a date-time minus this
    double first_date = 0.0;
    double last_date = 0.0;
    double lower_limit = DataFormSupport::DateLowest;
    double upper_limit = DataFormSupport::DateHighest;
    double view_start = 0.0;
    double view_end = 0.0;
    double left_edge = 0.0;  // time at the picture's left edge (plot area plus margin)
    double right_edge = 0.0; // time at the picture's right edge
    double days_per_pixel = 0.0;
    DateGridStep date_grid_step;
    std::int32_t view_first_index = 0;
    std::int32_t view_last_index = 0;
    // The text size every picture of this view measures its margins in, so that all share
    // one time axis; 0 leaves each picture its own (DataGraph::PictureTextPoints).
    double text_points = 0.0;
};

namespace DataGraph {

// The step table in index order: seconds 0-4, minutes 10-14, hours 20-23, days 30-32,
// months 40-42, years 50-63; the other slots are empty.
const DateGridStepTable& DateGridSteps();

// The first grid step of the table longer than `threshold` days (the last step when none is).
DateGridStep ChooseDateGridStep(double threshold);

// The first grid position strictly after t for `step`; 73051 when the calendar ends.
double NextDateGrid(double t, DateGridStep step);

inline double DateToGraphX(const DateView& view, double t)
{
    return t - view.center;
}

// The time view of a freshly loaded data set: first and last stamps, the limits
// 0..73051 and the whole range in view.
void DateViewInit(DateView& view, const DataSet& data);

} // namespace DataGraph
