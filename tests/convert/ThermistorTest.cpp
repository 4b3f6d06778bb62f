#include "ThermistorTdkNtcg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace Thermistor_TDK_NTCG_Module;

namespace {

struct OhmCase {
    double count;
    double ohm;
    double tolerance;
};

TEST(ThermistorCount, CountToOhm)
{
    const OhmCase cases[] = {
        {0.0, 0.0, 0.0},
        {26214.0, 9999.85, 0.005},
        {65535.0, 24999.62, 0.005},
        {65536.0, 25000.0, 1e-9},
        {1.0, 0.3814697265625, 1e-12},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NTC_CountToOhm(c.count), c.ohm, c.tolerance) << "count " << c.count;
}

TEST(ThermistorCount, ProportionalToCount)
{
    for (int n = 0; n <= 65535; n += 7)
        EXPECT_DOUBLE_EQ(NTC_CountToOhm(n), n * 0.3814697265625) << "count " << n;
}

struct TempCase {
    double ohm;
    double celsius;
    double tolerance;
};

class ThermistorLookup : public ::testing::TestWithParam<TempCase> {};

TEST_P(ThermistorLookup, ResistanceToTemperature)
{
    const TempCase& c = GetParam();
    EXPECT_NEAR(Thermistor_ResistanceToTemp(c.ohm), c.celsius, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ThermistorLookup,
    ::testing::Values(TempCase {10000.0, 25.0, 1e-12}, TempCase {27280.0, 0.0, 1e-12},
                      TempCase {188500.0, -40.0, 1e-12}, TempCase {5000.0, 44.47, 0.005},
                      TempCase {1000.0, 99.02, 0.005}, TempCase {20000.0, 7.39, 0.005},
                      TempCase {200000.0, -41.11, 0.005}, TempCase {1000000.0, -71.22, 0.005},
                      TempCase {0.0, 125.0, 0.0}, TempCase {-0.0, 125.0, 0.0},
                      TempCase {-1.0, 125.0, 0.0}, TempCase {-1e300, 125.0, 0.0},
                      TempCase {-std::numeric_limits<double>::max(), 125.0, 0.0}));

// R/R25 per 5 °C from -40 °C, as the thermistor's data sheet gives them.
constexpr double DataSheetRatios[] = {
    18.85, 14.429, 11.133, 8.656, 6.779, 5.346, 4.245, 3.393, 2.728,  2.207,  1.796,  1.47,
    1.209, 1.0,    0.831,  0.694, 0.583, 0.491, 0.416, 0.354, 0.302,  0.259,  0.223,  0.192,
    0.167, 0.145,  0.127,  0.111, 0.0975, 0.086, 0.076, 0.0674, 0.0599, 0.0534,
};

TEST(ThermistorTable, EveryRowReturnsItsTemperature)
{
    for (int i = 0; i < 34; ++i) {
        const double expected = -40.0 + 5.0 * i;
        EXPECT_NEAR(Thermistor_ResistanceToTemp(DataSheetRatios[i] * 10000.0), expected, 1e-9)
            << "row " << i;
    }
}

TEST(ThermistorTable, InterpolatesLinearlyInLogRatio)
{
    // Halfway between two rows in log(ratio) is halfway in temperature.
    for (int i = 1; i < 34; ++i) {
        const double ratio = std::sqrt(DataSheetRatios[i - 1] * DataSheetRatios[i]);
        EXPECT_NEAR(Thermistor_ResistanceToTemp(ratio * 10000.0), -40.0 + 5.0 * i - 2.5, 1e-9)
            << "segment " << i;
    }
}

TEST(ThermistorTable, FallsAsResistanceRises)
{
    double previous = Thermistor_ResistanceToTemp(1.0);
    for (double ohm = 2.0; ohm < 5e6; ohm *= 1.01) {
        const double t = Thermistor_ResistanceToTemp(ohm);
        EXPECT_LT(t, previous) << "ohm " << ohm;
        previous = t;
    }
}

TEST(ThermistorTable, ExtremeResistancesStayFinite)
{
    const double inputs[] = {
        std::numeric_limits<double>::max(),        1e300, 1e30, 1e-30,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
    };
    for (double ohm : inputs)
        EXPECT_TRUE(std::isfinite(Thermistor_ResistanceToTemp(ohm))) << "ohm " << ohm;
    EXPECT_LT(Thermistor_ResistanceToTemp(1e300), -1000.0);
    EXPECT_GT(Thermistor_ResistanceToTemp(1e-30), 1000.0);
}

TEST(ThermistorTable, CountNearNominalGivesRoomTemperature)
{
    EXPECT_NEAR(Thermistor_ResistanceToTemp(NTC_CountToOhm(26214.0)), 25.0004, 0.0001);
}

TEST(ThermistorTable, LookupWorksBeforeAndAfterRepeatedInit)
{
    // Runs in a process of its own under ctest, so the first lookup builds the table.
    const double before = Thermistor_ResistanceToTemp(5000.0);
    EXPECT_NEAR(before, 44.47, 0.005);
    Thermistor_TableInit();
    Thermistor_TableInit();
    EXPECT_EQ(Thermistor_ResistanceToTemp(5000.0), before);
}

TEST(ThermistorTable, ResistanceInTableBetweenItsEnds)
{
    const std::pair<double, bool> cases[] = {
        {10000.0, true}, {534.0, true}, {533.9, false}, {188500.0, true},
        {188501.0, false}, {0.0, false}, {-1.0, false},
    };
    for (const auto& [ohm, inTable] : cases)
        EXPECT_EQ(ResistanceInTable(ohm), inTable) << ohm << " Ohm";
}

} // namespace
