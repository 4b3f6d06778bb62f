#include "DataFormSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace DataFormSupport;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct UnitCase {
    double in;
    double out;
};

TEST(DataFormSupportUnits, CelsiusToFahrenheit)
{
    const UnitCase cases[] = {
        {35.0, 95.0}, {15.0, 59.0}, {-40.0, -40.0}, {3000.0, 5432.0}, {-273.15, -459.66999999999996},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CelsiusToFahrenheit(c.in), c.out) << "celsius " << c.in;
}

TEST(DataFormSupportUnits, FahrenheitToCelsius)
{
    const UnitCase cases[] = {
        {96.0, 35.55555555555556}, {-40.0, -40.0}, {32.0, 0.0}, {212.0, 100.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FahrenheitToCelsius(c.in), c.out) << "fahrenheit " << c.in;
}

TEST(DataFormSupportUnits, Round2HalvesGoUp)
{
    const UnitCase cases[] = {
        {0.125, 0.13},     {-0.125, -0.12}, {1300.0, 1300.0}, {25.375, 25.38},
        {-25.375, -25.37}, {0.0, 0.0},      {2372.0, 2372.0}, {77.711, 77.71},
        {-100.615782, -100.62},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round2(c.in), c.out) << "value " << c.in;
}

struct KindCase {
    double kind;
    double celsius;
    double fahrenheit;
};

TEST(DataFormSupportUnits, KindInEitherUnit)
{
    const KindCase cases[] = {
        {KindTemperatureC, KindTemperatureC, KindTemperatureF}, {KindTemperatureF, KindTemperatureC, KindTemperatureF},
        {KindDewPointC, KindDewPointC, KindDewPointF},          {KindDewPointF, KindDewPointC, KindDewPointF},
        {KindHumidity, KindHumidity, KindHumidity},             {16.0, 16.0, 16.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindInTempMode(c.kind, 0), c.celsius) << "kind " << c.kind;
        EXPECT_EQ(KindInTempMode(c.kind, 1), c.fahrenheit) << "kind " << c.kind;
        EXPECT_EQ(KindInTempMode(c.kind, 7), c.celsius) << "kind " << c.kind;
    }
}

struct SampleCase {
    double value;
    double from;
    double to;
    double out;
};

TEST(DataFormSupportUnits, SampleAsConvertsOnceBetweenUnitsOfOneQuantity)
{
    const SampleCase cases[] = {
        {-12.34, KindTemperatureC, KindTemperatureF, 9.79}, {50.01, KindTemperatureF, KindTemperatureC, 10.01},
        {-45.01, KindDewPointC, KindDewPointF, -49.02},     {20.125, KindTemperatureC, KindTemperatureC, 20.125},
        {55.5, KindHumidity, KindTemperatureF, 55.5},       {8.0, KindTemperatureC, KindDewPointF, 8.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleAs(c.value, c.from, c.to), c.out) << c.value << " from kind " << c.from << " to " << c.to;
}

struct LimitCase {
    int kind;
    std::optional<double> lower;
    std::optional<double> upper;
};

TEST(DataFormSupportLimits, RangePerChannelKind)
{
    const LimitCase cases[] = {
        {KindTemperatureC, -273.15, 3000.0},
        {KindTemperatureF, -459.66999999999996, 5432.0},
        {KindHumidity, 0.0, 100.0},
        {KindDewPointC, -273.15, 3000.0},
        {KindDewPointF, -459.66999999999996, 5432.0},
        {16, std::nullopt, std::nullopt},
        {10, std::nullopt, std::nullopt},
        {0, std::nullopt, std::nullopt},
        {-11, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataLowerLimit(c.kind), c.lower) << "kind " << c.kind;
        EXPECT_EQ(DataUpperLimit(c.kind), c.upper) << "kind " << c.kind;
    }
}

TEST(DataFormSupportDates, ValueCheckClampsIntoRange)
{
    const UnitCase cases[] = {
        {-1.0, DateLowest},   {-0.0000001, DateLowest}, {0.0, 0.0},
        {45000.5, 45000.5},   {73051.0, 73051.0},       {73051.0000001, DateHighest},
        {1e300, DateHighest}, {Inf, DateHighest},       {-Inf, DateLowest},
        {NaN, DateLowest},
    };
    for (const auto& c : cases) {
        double stamp = c.in;
        DateValueCheck(stamp);
        EXPECT_EQ(stamp, c.out) << "stamp " << c.in;
    }
}

struct SeriesCase {
    std::vector<double> in;
    std::vector<double> out;
};

TEST(DataFormSupportDates, SeriesBecomesNonDecreasingAndInRange)
{
    // Element 0 carries no sample and is left alone.
    const SeriesCase cases[] = {
        {{-9.0, 5, 3, 7, -2, 80000}, {-9.0, 5, 5, 7, 7, 73051}},
        {{0.0, -3, 2}, {0.0, 0, 2}},
        {{0.0, 80000, 10}, {0.0, 73051, 73051}},
        {{0.0, NaN, 4, 1}, {0.0, 0, 4, 4}},
        {{0.0, 4, NaN, 6}, {0.0, 4, 4, 6}},
        {{0.0, 1, 1, 1}, {0.0, 1, 1, 1}},
        {{7.0, 100}, {7.0, 100}},
        {{7.0}, {7.0}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> stamps = c.in;
        DateSeriesCheck(stamps);
        EXPECT_EQ(stamps, c.out);
    }
}

std::vector<double> randomSeries(std::mt19937& rng, std::size_t size)
{
    std::uniform_real_distribution<double> value(-100.0, 73200.0);
    std::uniform_real_distribution<double> step(-30.0, 60.0);
    std::vector<double> stamps(size);
    double current = value(rng);
    for (auto& s : stamps) {
        // Mostly rising like real time stamps, with occasional jumps out of range or back.
        current += step(rng);
        s = (rng() % 17 == 0) ? value(rng) * 2.0 - 73000.0 : current;
    }
    return stamps;
}

TEST(DataFormSupportDates, AppendCheckMatchesFullCheck)
{
    std::mt19937 rng(20240611);
    for (int round = 0; round < 40; ++round) {
        const std::vector<double> raw = randomSeries(rng, 2 + rng() % 60);
        std::vector<double> whole = raw;
        DateSeriesCheck(whole);

        for (std::size_t first = 0; first <= raw.size() + 1; ++first) {
            // As in real time: the first part was checked when it arrived, the rest is new.
            std::vector<double> prefix(raw.begin(), raw.begin() + std::min(first, raw.size()));
            DateSeriesCheck(prefix);
            std::vector<double> appended = prefix;
            appended.insert(appended.end(), raw.begin() + prefix.size(), raw.end());

            DateSeriesCheckFrom(appended, first);
            EXPECT_EQ(appended, whole) << "round " << round << " first " << first;
        }
    }
}

TEST(DataFormSupportDates, AppendCheckLeavesCheckedPartAlone)
{
    std::vector<double> stamps = {0.0, 10.0, 20.0, 30.0, 5.0, 40.0, -1.0};
    DateSeriesCheckFrom(stamps, 4);
    const std::vector<double> expected = {0.0, 10.0, 20.0, 30.0, 30.0, 40.0, 40.0};
    EXPECT_EQ(stamps, expected);
}

// Those who report what the check changed see each change as it happens, and the same series
// as DateSeriesCheck makes.
TEST(DataFormSupportDates, TheStepSaysWhatItChanged)
{
    using Change = DateSeriesStep::Change;
    const std::vector<double> given{5, 3, 7, -2, 80000, NaN, 73052, 1};
    const std::vector<Change> expected{Change::None,  Change::Raised, Change::None,   Change::Raised,
                                       Change::Clamped, Change::Raised, Change::Clamped, Change::Raised};
    std::vector<double> stepped = given;
    DateSeriesStep step;
    DateSeriesMoves moves;
    for (std::size_t i = 0; i < stepped.size(); ++i) {
        const Change change = step.Take(stepped[i]);
        EXPECT_EQ(change, expected[i]) << "stamp " << i;
        moves.Count(i + 1, change);
    }
    std::vector<double> whole{0.0};
    whole.insert(whole.end(), given.begin(), given.end());
    DateSeriesCheck(whole);
    EXPECT_EQ(std::vector<double>(whole.begin() + 1, whole.end()), stepped);
    EXPECT_EQ(moves.firstRaised, 2u);
    EXPECT_EQ(moves.raised, 4u);
    EXPECT_EQ(moves.firstClamped, 5u);
    EXPECT_EQ(moves.clamped, 2u);
}

TEST(DataFormSupportDates, AStepGoesOnAfterACheckedStamp)
{
    DateSeriesStep step(90000.0);
    double back = 73000.0;
    EXPECT_EQ(step.Take(back), DateSeriesStep::Change::Raised);
    EXPECT_EQ(back, DateHighest);
}

} // namespace
