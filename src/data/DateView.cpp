#include "DateView.h"

#include "DataSet.h"
#include "DateTimeValue.h"

namespace {

constexpr double DaysOf(DateGridUnit unit)
{
    switch (unit) {
    case DateGridUnit::Second:
        return 1.0 / 86400.0;
    case DateGridUnit::Minute:
        return 1.0 / 1440.0;
    case DateGridUnit::Hour:
        return 1.0 / 24.0;
    case DateGridUnit::Day:
        return 1.0;
    case DateGridUnit::Month:
        return 30.0;
    case DateGridUnit::Year:
        return 365.0;
    case DateGridUnit::None:
        break;
    }
    return 0.0;
}

DateGridStepTable MakeTable()
{
    struct Row {
        int first;
        DateGridUnit unit;
        std::initializer_list<int> multipliers;
    };
    const Row rows[] = {
        {0, DateGridUnit::Second, {1, 2, 5, 10, 30}},
        {10, DateGridUnit::Minute, {1, 2, 5, 10, 30}},
        {20, DateGridUnit::Hour, {1, 3, 6, 12}},
        {30, DateGridUnit::Day, {1, 3, 7}},
        {40, DateGridUnit::Month, {1, 3, 6}},
        {50, DateGridUnit::Year, {1, 2, 5, 10, 20, 50, 100, 200, 500}},
        {60, DateGridUnit::Year, {1000, 2000, 5000, 10000}},
    };
    DateGridStepTable table{};
    for (const Row& row : rows) {
        int index = row.first;
        for (int multiplier : row.multipliers)
            table[static_cast<std::size_t>(index++)] = {row.unit, multiplier};
    }
    return table;
}

// The next multiple of m strictly above x.
int Up(int x, int m)
{
    return x - x % m + m;
}

// The next value of the form 1 + k*m strictly above x.
int Up1(int x, int m)
{
    return (x - 1) - (x - 1) % m + m + 1;
}

} // namespace

double DateGridStep::Days() const
{
    return DaysOf(unit) * multiplier;
}

namespace DataGraph {

const DateGridStepTable& DateGridSteps()
{
    static const DateGridStepTable table = MakeTable();
    return table;
}

DateGridStep ChooseDateGridStep(double threshold)
{
    const DateGridStepTable& table = DateGridSteps();
    for (const DateGridStep& step : table) {
        if (step.unit != DateGridUnit::None && step.Days() > threshold)
            return step;
    }
    return table.back();
}

double NextDateGrid(double t, DateGridStep step)
{
    const int m = step.multiplier;
    if (step.unit == DateGridUnit::None || m < 1)
        return DataFormSupport::DateHighest;

    DateTimeValue::Parts p = DateTimeValue::ToParts(t);
    switch (step.unit) {
    case DateGridUnit::Second:
        p.second = Up(p.second, m);
        break;
    case DateGridUnit::Minute:
        p.minute = Up(p.minute, m);
        p.second = 0;
        break;
    case DateGridUnit::Hour:
        p.hour = Up(p.hour, m);
        p.minute = p.second = 0;
        break;
    case DateGridUnit::Day:
        p.hour = p.minute = p.second = 0;
        // The last position of a month is skipped when the one after it would fall into
        // the next month; the first of that month follows instead.
        if (!DateTimeValue::IsValidDate(p.year, p.month, Up1(Up1(p.day, m), m))) {
            p.month += 1;
            p.day = 1;
        } else {
            p.day = Up1(p.day, m);
        }
        break;
    case DateGridUnit::Month:
        p.day = 1;
        p.hour = p.minute = p.second = 0;
        p.month = Up1(p.month, m);
        break;
    case DateGridUnit::Year:
        p.year = Up1(p.year, m);
        p.month = p.day = 1;
        p.hour = p.minute = p.second = 0;
        break;
    case DateGridUnit::None:
        break;
    }

    // FromParts carries overflowing parts into the next larger unit.
    const int carriedYear = p.year + (p.month - 1) / 12;
    if (carriedYear > 9999)
        return DataFormSupport::DateHighest;
    const double next = DateTimeValue::FromParts(p);
    // The parts are rounded to the second, so a result not after t would repeat forever.
    if (!(next > t))
        return DataFormSupport::DateHighest;
    return next;
}

void DateViewInit(DateView& view, const DataSet& data)
{
    view = DateView{};
    if (data.sample_count >= 1) {
        view.first_date = data.set_date[1];
        view.last_date = data.set_date[static_cast<std::size_t>(data.sample_count)];
    }
    view.view_start = view.first_date;
    view.view_end = view.last_date > view.first_date ? view.last_date : view.upper_limit;
    view.center = (view.view_start + view.view_end) / 2.0;
}

} // namespace DataGraph
