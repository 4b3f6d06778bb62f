#pragma once

#include "DataFormSupport.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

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
};

// The text under one time grid line: the first line at every position; the second (the
// date, or the year for steps of a day and longer) only on the first label and where it
// changes, empty elsewhere.
struct DateLabel {
    double t = 0.0;
    QString first_line;
    QString second_line;
};

namespace DataGraph {

// At most this many time labels: more would crowd a graph of any width.
inline constexpr int MostDateLabels = 10;

// The step table in index order, each step a round division of the next larger unit:
// seconds 0-5 (1, 2, 5, 10, 15, 30), minutes 10-15 (the same), hours 20-24 (1, 2, 3, 6, 12),
// days 30-34 (1, 2, 3, 7, 14), months 40-43 (1, 2, 3, 6), years 50-63; the other slots are
// empty. No step is more than 2.5 times the one before, so some step always gives 4 to 10
// labels.
const DateGridStepTable& DateGridSteps();

// The first grid position strictly after t for `step`; 73051 when the calendar ends.
// Seconds, minutes and hours fall on multiples within the next larger unit; days on every
// m-th day counted from 1899-12-30 (weeks from Mondays), so that they are evenly spaced
// across month ends; months on the first of every m-th month from January.
double NextDateGrid(double t, DateGridStep step);

// The grid positions of `step` strictly between `from` and `to`, at most `limit` of them.
std::vector<double> DateGridPositions(double from, double to, DateGridStep step, int limit);

// The labels of grid positions of `step`: "hh:nn:ss" for steps of seconds, "hh:nn" for
// minutes and hours, with the date "yyyy/mm/dd" on their second line; "mm/dd" for days and
// months with the year on the second line; the year alone for years.
std::vector<DateLabel> DateLabels(const std::vector<double>& positions, DateGridStep step);

// The shortest step of the table that puts at most MostDateLabels labels between `from`
// and `to` and whose labels `fit` (the last step when none does).
DateGridStep ChooseDateGridStep(double from, double to,
                                const std::function<bool(const std::vector<DateLabel>&)>& fit);

inline double DateToGraphX(const DateView& view, double t)
{
    return t - view.center;
}

// The time view of a freshly loaded data set: first and last stamps, the limits
// 0..73051 and the whole range in view.
void DateViewInit(DateView& view, const DataSet& data);

} // namespace DataGraph
