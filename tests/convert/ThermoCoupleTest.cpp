#include "DataFormSupport.h"
#include "ThermistorTdkNtcg.h"
#include "ThermoCoupleKJis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ThermoCouple_K_JIS_Module;

namespace {

constexpr int RowOf(int celsius)
{
    return celsius + 270;
}

struct TableRow {
    int celsius;
    int microVolt;
};

// IEC 60584-1 / NIST Monograph 175 type K values.
constexpr TableRow ReferenceRows[] = {
    {-270, -6458}, {-269, -6457}, {-266, -6453}, {-265, -6452}, {-260, -6441}, {-250, -6404},
    {-240, -6344}, {-230, -6262}, {-220, -6158}, {-210, -6035}, {-201, -5907}, {-200, -5891},
    {-190, -5730}, {-180, -5550}, {-170, -5354}, {-160, -5141}, {-150, -4913}, {-140, -4669},
    {-100, -3554}, {-50, -1889},  {0, 0},        {10, 397},     {20, 798},     {25, 1000},
    {30, 1203},    {50, 2023},    {100, 4096},   {200, 8138},   {300, 12209},  {350, 14293},
    {400, 16397},  {500, 20644},  {600, 24905},  {700, 29129},  {800, 33275},  {900, 37326},
    {1000, 41276}, {1100, 45119}, {1200, 48838}, {1300, 52410}, {1372, 54886},
};

TEST(ThermoCoupleTable, MatchesReferenceValues)
{
    for (const auto& row : ReferenceRows) {
        EXPECT_EQ(TableTemperature(RowOf(row.celsius)), row.celsius);
        EXPECT_EQ(TableEmf(RowOf(row.celsius)), row.microVolt) << "at " << row.celsius << " °C";
    }
}

TEST(ThermoCoupleTable, WholeDegreesFromMinus270To1372)
{
    ASSERT_EQ(TableRows, 1643);
    for (int i = 0; i < TableRows; ++i)
        ASSERT_EQ(TableTemperature(i), -270 + i) << "row " << i;
}

TEST(ThermoCoupleTable, EmfStrictlyIncreasing)
{
    for (int i = 1; i < TableRows; ++i)
        ASSERT_LT(TableEmf(i - 1), TableEmf(i)) << "row " << i;
}

TEST(ThermoCoupleTable, LookupWorksBeforeAndAfterRepeatedInit)
{
    // Runs in a process of its own under ctest, so the first lookup builds the table.
    EXPECT_DOUBLE_EQ(ThermoCouple_EmfToTemp(4096.0), 100.0);
    ThermoCouple_TableInit();
    ThermoCouple_TableInit();
    EXPECT_DOUBLE_EQ(ThermoCouple_EmfToTemp(4096.0), 100.0);
    EXPECT_EQ(TableEmf(RowOf(500)), 20644);
}

struct CountCase {
    double count;
    double microVolt;
};

TEST(ThermoCoupleCount, CountToMicroVolt)
{
    const CountCase cases[] = {
        {32768.0, 0.0}, {0.0, 73125.0}, {16384.0, 36562.5}, {49152.0, -36562.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TC_CountToMicroVolt(c.count), c.microVolt) << "count " << c.count;
}

struct EmfCase {
    double microVolt;
    double celsius;
};

class ThermoCoupleLookup : public ::testing::TestWithParam<EmfCase> {};

TEST_P(ThermoCoupleLookup, EmfToTemperature)
{
    const EmfCase& c = GetParam();
    EXPECT_NEAR(ThermoCouple_EmfToTemp(c.microVolt), c.celsius, 1e-9);
}

constexpr double Huge = std::numeric_limits<double>::max();
constexpr double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ThermoCoupleLookup,
    ::testing::Values(EmfCase {0.0, 0.0}, EmfCase {1000.0, 25.0}, EmfCase {4096.0, 100.0},
                      EmfCase {500.0, 12.575}, EmfCase {-6458.0, -270.0},
                      EmfCase {-6459.0, OutOfTable}, EmfCase {54886.0, 1372.0},
                      EmfCase {54887.0, OutOfTable}, EmfCase {-6457.5, -269.5},
                      EmfCase {1e300, OutOfTable},
                      EmfCase {-1e300, OutOfTable}, EmfCase {Huge, OutOfTable},
                      EmfCase {-Huge, OutOfTable}, EmfCase {Inf, OutOfTable},
                      EmfCase {-Inf, OutOfTable},
                      EmfCase {std::numeric_limits<double>::quiet_NaN(), OutOfTable}));

TEST(ThermoCoupleLookup, EveryRowReturnsItsTemperature)
{
    for (int i = 0; i < TableRows; ++i)
        EXPECT_NEAR(ThermoCouple_EmfToTemp(TableEmf(i)), TableTemperature(i), 1e-9) << "row " << i;
}

// Straight search over the whole table, written the plain way.
double plainLookup(double e)
{
    int k = TableRows - 1;
    for (int i = 1; i < TableRows; ++i) {
        if (e < TableEmf(i)) {
            k = i;
            break;
        }
    }
    const double slope = static_cast<double>(TableTemperature(k) - TableTemperature(k - 1))
        / (static_cast<double>(TableEmf(k)) - TableEmf(k - 1));
    const double t = (TableTemperature(k) - TableEmf(k) * slope) + e * slope;
    return (t < TableTemperature(0) || t > TableTemperature(TableRows - 1)) ? OutOfTable : t;
}

TEST(ThermoCoupleLookup, TwoLevelSearchAgreesWithPlainSearch)
{
    for (double e = -7000.0; e <= 56000.0; e += 0.37)
        ASSERT_DOUBLE_EQ(ThermoCouple_EmfToTemp(e), plainLookup(e)) << "emf " << e;
    // Around every coarse step and every row, where an off-by-one would show.
    for (int i = 0; i < TableRows; ++i)
        for (double d : {-0.5, -1e-9, 0.0, 1e-9, 0.5})
            ASSERT_DOUBLE_EQ(ThermoCouple_EmfToTemp(TableEmf(i) + d), plainLookup(TableEmf(i) + d))
                << "row " << i << " offset " << d;
}

TEST(ThermoCoupleLookup, ResultInTableRangeOrMarker)
{
    for (double e = -1e6; e <= 1e6; e += 13.7) {
        const double t = ThermoCouple_EmfToTemp(e);
        EXPECT_TRUE(t == OutOfTable || (t >= -270.0 && t <= 1372.0)) << "emf " << e;
    }
}

double countForMicroVolt(double microVolt)
{
    return 32768.0 - microVolt / 1e6 * 16.0 / 1.17 * 32768.0;
}

double countForOhm(double ohm)
{
    return ohm / 0.3814697265625;
}

TEST(ThermoCoupleSample, ColdJunctionAtRoomTemperature)
{
    const double t = SampleTemperature(32768.0, countForOhm(10000.0));
    EXPECT_EQ(DataFormSupport::Round2(t), 25.0);
}

TEST(ThermoCoupleSample, AddsColdJunctionTemperature)
{
    for (double thermistorCount : {0.0, 10000.0, 26214.0, 40000.0, 65535.0})
        for (double microVolt : {-6457.0, -3554.0, 0.0, 500.0, 20644.0, 41276.0, 45000.0}) {
            const double count = countForMicroVolt(microVolt);
            const double expected = ThermoCouple_EmfToTemp(TC_CountToMicroVolt(count))
                + Thermistor_TDK_NTCG_Module::Thermistor_ResistanceToTemp(
                    Thermistor_TDK_NTCG_Module::NTC_CountToOhm(thermistorCount));
            ASSERT_LT(expected, SampleCeiling);
            EXPECT_EQ(SampleTemperature(count, thermistorCount), expected)
                << microVolt << " µV, thermistor count " << thermistorCount;
        }
}

TEST(ThermoCoupleSample, NoLowerClamp)
{
    // -269 °C at the junction with a cold junction below 0 °C reads below -270 °C.
    EXPECT_LT(SampleTemperature(countForMicroVolt(-6457.0), countForOhm(40000.0)), -270.0);
}

struct CeilingCase {
    double microVolt;
    double thermistorOhm;
};

TEST(ThermoCoupleSample, HotAndOutOfTableReadingsStopAt1300)
{
    const CeilingCase cases[] = {
        {52410.0, 10000.0}, // 1300 °C + 25 °C
        {52000.0, 10000.0}, // about 1313 °C with the cold junction
        {54886.0, 188500.0},
        {54887.0, 188500.0}, // out of table even with a -40 °C cold junction
        {73125.0, 10000.0},  // count 0
        {-6459.0, 0.0},      // below the table
        {-73122.0, 20000.0},
    };
    for (const auto& c : cases) {
        const double t = SampleTemperature(countForMicroVolt(c.microVolt), countForOhm(c.thermistorOhm));
        EXPECT_EQ(t, SampleCeiling) << c.microVolt << " µV";
        EXPECT_EQ(DataFormSupport::Round2(DataFormSupport::CelsiusToFahrenheit(t)), 2372.0);
    }
}

struct TablesCase {
    const char* name;
    double thermocoupleCount;
    double thermistorCount;
    bool inTables;
};

void PrintTo(const TablesCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThermoCoupleTables : public ::testing::TestWithParam<TablesCase> {};

TEST_P(ThermoCoupleTables, CountsWithinBothTables)
{
    EXPECT_EQ(SampleInTables(GetParam().thermocoupleCount, GetParam().thermistorCount), GetParam().inTables);
}

// Count 8174 is 54883.9 uV, 8173 54886.2 uV (beyond 54886); 35661 is -6456.0 uV, 35662
// -6458.2 uV (beyond -6458). Thermistor count 1400 is R/R25 0.05341, 1399 0.05337 (beyond 0.0534).
INSTANTIATE_TEST_SUITE_P(
    Counts, ThermoCoupleTables,
    ::testing::Values(TablesCase{"ZeroEmfRoomJunction", 32768, 26214, true},
                      TablesCase{"HotEnd", 8174, 26214, true},
                      TablesCase{"BeyondTheHotEnd", 8173, 26214, false},
                      TablesCase{"ColdEnd", 35661, 26214, true},
                      TablesCase{"BeyondTheColdEnd", 35662, 26214, false},
                      TablesCase{"ThermocoupleCountZero", 0, 26214, false},
                      TablesCase{"ThermocoupleAllBitsSet", 65535, 26214, false},
                      TablesCase{"JunctionAt125", 32768, 1400, true},
                      TablesCase{"JunctionBeyond125", 32768, 1399, false},
                      TablesCase{"JunctionCountZero", 32768, 0, false},
                      TablesCase{"JunctionAllBitsSet", 32768, 65535, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
