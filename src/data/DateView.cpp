/*
 * Chooses and places the time grid of a window's graphs. A fixed table of steps is built once;
 * NextDateGrid walks from one grid position to the next for a step, DateGridPositions collects the
 * positions over a range, and DateLabels turns them into two-line texts. ChooseDateGridStep tries
 * the steps from shortest to longest until one gives few enough labels and the caller's fit
 * accepts them. Every walk ends at the calendar's highest date, so the loops stop.
 */
#include "DateView.h"

#include "DataSet.h"
#include "DateTimeValue.h"

#include <cmath>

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
    // None gives 0, and ChooseDateGridStep skips None before it divides by Days().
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
        {0, DateGridUnit::Second, {1, 2, 5, 10, 15, 30}},
        {10, DateGridUnit::Minute, {1, 2, 5, 10, 15, 30}},
        {20, DateGridUnit::Hour, {1, 2, 3, 6, 12}},
        {30, DateGridUnit::Day, {1, 2, 3, 7, 14}},
        {40, DateGridUnit::Month, {1, 2, 3, 6}},
        {50, DateGridUnit::Year, {1, 2, 5, 10, 20, 50, 100, 200, 500}},
        {60, DateGridUnit::Year, {1000, 2000, 5000, 10000}},
    };
    // Slots no row names stay None with multiplier 0; for example, the seconds row fills slots 0-5
    // and slots 6-9 stay empty.
    DateGridStepTable table{};
    for (const Row& row : rows) {
        int index = row.first;
        for (int multiplier : row.multipliers)
            table[static_cast<std::size_t>(index++)] = {row.unit, multiplier};
    }
    return table;
}

// 1900-01-01, the first Monday of the calendar: weeks start there.
constexpr double FirstMonday = 2.0;

// The next day-grid position strictly after t: whole days a multiple of m after the anchor.
double NextDay(double t, int m)
{
    // Multiples of 7 count from the first Monday and other steps from day 0. For t = 10.5 and m =
    // 7, floor((10.5 - 2) / 7) = 1, so next = 2 + 2 × 7 = 16.
    const double anchor = m % 7 == 0 ? FirstMonday : 0.0;
    double next = anchor + (std::floor((t - anchor) / m) + 1.0) * m;
    // Guards against rounding that leaves next at or before t.
    if (!(next > t))
        next += m;
    return next < DataFormSupport::DateHighest ? next : DataFormSupport::DateHighest;
}

struct LabelPatterns {
    const char16_t* first;
    const char16_t* second; // nullptr: no second line
};

LabelPatterns PatternsOf(DateGridUnit unit)
{
    switch (unit) {
    case DateGridUnit::Second:
        return {u"hh:nn:ss", u"yyyy/mm/dd"};
    case DateGridUnit::Minute:
    case DateGridUnit::Hour:
        return {u"hh:nn", u"yyyy/mm/dd"};
    case DateGridUnit::Day:
    case DateGridUnit::Month:
        return {u"mm/dd", u"yyyy"};
    case DateGridUnit::Year:
    case DateGridUnit::None:
        break;
    }
    // Year steps, and None, show the year alone.
    return {u"yyyy", nullptr};
}

// The next multiple of m strictly above x.
int Up(int x, int m)
{
    // For example, Up(17, 5) = 20 and Up(20, 5) = 25, so a position already on the grid still
    // advances. The result may pass the unit's range, as with 60 seconds.
    return x - x % m + m;
}

// The next value of the form 1 + k*m strictly above x.
int Up1(int x, int m)
{
    // Months and years count from 1: Up1(3, 3) = 4 and Up1(4, 3) = 7, so quarterly steps land on
    // months 1, 4, 7 and 10.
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
    // Built on the first call and reused after that.
    static const DateGridStepTable table = MakeTable();
    return table;
}

std::vector<double> DateGridPositions(double from, double to, DateGridStep step, int limit)
{
    std::vector<double> positions;
    // Each position is computed from the one before, and the loop stops at `to`, at the highest
    // date or after `limit` positions.
    for (double t = NextDateGrid(from, step);
         t < to && t < DataFormSupport::DateHighest && static_cast<int>(positions.size()) < limit;
         t = NextDateGrid(t, step))
        positions.push_back(t);
    return positions;
}

std::vector<DateLabel> DateLabels(const std::vector<double>& positions, DateGridStep step)
{
    const LabelPatterns patterns = PatternsOf(step.unit);
    std::vector<DateLabel> labels;
    labels.reserve(positions.size());
    QString shownSecond;
    for (double t : positions) {
        DateLabel label{t, DateTimeValue::Format(t, patterns.first), {}};
        if (patterns.second != nullptr) {
            const QString second = DateTimeValue::Format(t, patterns.second);
            // The second line shows on the first label and where its text differs from the label
            // just before; hourly labels across midnight, for example, show the date at the first
            // label and again at 00:00.
            if (labels.empty() || second != shownSecond)
                label.second_line = second;
            // Updated on every label, so the comparison is always with the label just before.
            shownSecond = second;
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

DateGridStep ChooseDateGridStep(double from, double to,
                                const std::function<bool(const std::vector<DateLabel>&)>& fit)
{
    const DateGridStepTable& table = DateGridSteps();
    const double span = to - from;
    for (const DateGridStep& step : table) {
        // Far too many positions are not counted one by one (months are 28 to 31 days).
        if (step.unit == DateGridUnit::None || span / step.Days() > MostDateLabels + 2)
            continue;
        // Positions are walked only for steps that pass the estimate above: a one-day span with
        // one-hour steps estimates 24 > 12 and is skipped. Asking for one position more than
        // allowed is enough to show that a step gives too many.
        const std::vector<double> positions = DateGridPositions(from, to, step, MostDateLabels + 1);
        if (static_cast<int>(positions.size()) <= MostDateLabels && fit(DateLabels(positions, step)))
            return step;
    }
    // table.back() is slot 63, the 10000-year step.
    return table.back();
}

double NextDateGrid(double t, DateGridStep step)
{
    const int m = step.multiplier;
    // None, or a multiplier below 1, has no next position; the highest date ends any walk.
    if (step.unit == DateGridUnit::None || m < 1)
        return DataFormSupport::DateHighest;
    if (step.unit == DateGridUnit::Day)
        return NextDay(t, m);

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
    case DateGridUnit::Day:
    case DateGridUnit::None:
        break;
    }

    // FromParts carries overflowing parts into the next larger unit.
    const int carriedYear = p.year + (p.month - 1) / 12;
    // A carried year past 9999 would leave the calendar; year 9999 with month 13, for example,
    // carries to 10000.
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
    // With no samples, one sample or all stamps equal, the view runs to the upper limit so that it
    // has some width.
    view.view_end = view.last_date > view.first_date ? view.last_date : view.upper_limit;
    view.center = (view.view_start + view.view_end) / 2.0;
}

} // namespace DataGraph
