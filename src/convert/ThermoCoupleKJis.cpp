/*
 * Converts thermocouple counts to microvolts, and microvolts to °C, through a type K table. For a
 * sample, it then adds the thermistor's cold-junction temperature. The table holds one row per
 * whole degree from -270 °C, each EMF rounded to whole microvolts from the reference polynomial,
 * plus a line per segment for interpolation. It is built once in a function-local static that
 * every lookup shares. Results outside the table's temperatures become OutOfTable, and samples are
 * capped at SampleCeiling.
 */
#include "ThermoCoupleKJis.h"

#include "ThermistorTdkNtcg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ThermoCouple_K_JIS_Module {

namespace {

constexpr int LowestTemperature = -270;

// ITS-90 type K reference function (EMF in mV, t in °C), NIST Monograph 175 / IEC 60584-1.
constexpr std::array<double, 11> BelowZero = {
    0.000000000000E+00,  0.394501280250E-01,  0.236223735980E-04,  -0.328589067840E-06,
    -0.499048287770E-08, -0.675090591730E-10, -0.574103274280E-12, -0.310888728940E-14,
    -0.104516093650E-16, -0.198892668780E-19, -0.163226974860E-22,
};
constexpr std::array<double, 10> AboveZero = {
    -0.176004136860E-01, 0.389212049750E-01,  0.185587700320E-04,  -0.994575928740E-07,
    0.318409457190E-09,  -0.560728448890E-12, 0.560750590590E-15,  -0.320207200030E-18,
    0.971511471520E-22,  -0.121047212750E-25,
};
constexpr double A0 = 0.118597600000E+00;
constexpr double A1 = -0.118343200000E-03;
constexpr double A2 = 0.126968600000E+03;

template <std::size_t N>
double polynomial(const std::array<double, N>& c, double t)
{
    double sum = 0.0;
    // Horner's rule, from the highest coefficient down: c0 + t(c1 + t(c2 + …)).
    for (std::size_t i = N; i-- > 0;)
        sum = sum * t + c[i];
    return sum;
}

double referenceMilliVolt(double t)
{
    if (t < 0.0)
        return polynomial(BelowZero, t);
    const double d = t - A2;
    // Above zero, the polynomial gets an added exponential term centred at A2 °C.
    return polynomial(AboveZero, t) + A0 * std::exp(A1 * d * d);
}

struct Table {
    std::array<int, TableRows> temperature {};
    std::array<int, TableRows> emf {};
    std::array<double, TableRows> emfValue {};
    // Segment k runs from row k-1 to row k: t = intercept[k] + e * slope[k]. Index 0 unused.
    std::array<double, TableRows> slope {};
    std::array<double, TableRows> intercept {};
    int stride = 1;
};

Table buildTable()
{
    Table t;
    for (int i = 0; i < TableRows; ++i) {
        t.temperature[i] = LowestTemperature + i;
        // The millivolts are multiplied by 1000 and rounded, so rows hold whole microvolts;
        // emfValue keeps the same numbers as doubles for the interpolation.
        t.emf[i] = static_cast<int>(std::lround(referenceMilliVolt(t.temperature[i]) * 1000.0));
        t.emfValue[i] = t.emf[i];
    }
    for (int k = 1; k < TableRows; ++k) {
        t.slope[k] = static_cast<double>(t.temperature[k] - t.temperature[k - 1])
            / (t.emfValue[k] - t.emfValue[k - 1]);
        t.intercept[k] = t.temperature[k] - t.emfValue[k] * t.slope[k];
    }
    // Coarse step for the lookup: round(√1643) = 41 rows.
    t.stride = static_cast<int>(std::lround(std::sqrt(static_cast<double>(TableRows))));
    return t;
}

const Table& table()
{
    static const Table t = buildTable();
    return t;
}

} // namespace

void ThermoCouple_TableInit()
{
    table();
}

int TableTemperature(int index)
{
    // Indices are clamped, so any out-of-range index reads the first or the last row.
    return table().temperature[std::clamp(index, 0, TableRows - 1)];
}

int TableEmf(int index)
{
    return table().emf[std::clamp(index, 0, TableRows - 1)];
}

double TC_CountToMicroVolt(double count)
{
    // Count 32768 gives 0 µV and count 0 gives 73125 µV, so a larger count means a smaller EMF.
    return ((32768.0 - count) / 32768.0 * 1.17 / 16.0) * 1000000.0;
}

double ThermoCouple_EmfToTemp(double microVolt)
{
    const Table& t = table();
    constexpr int last = TableRows - 1;

    // The first pass jumps a stride at a time to the last stride row whose EMF is not above the
    // input. The second pass walks on from there to the first row above it. Both passes assume the
    // EMF column rises with the rows.
    int start = 1;
    for (int i = t.stride; i <= last; i += t.stride) {
        if (microVolt < t.emfValue[i])
            break;
        start = i;
    }
    // If no row lies above the input, the last segment extrapolates upward. An input below row 1
    // uses segment 1 and extrapolates below -270 °C. Either way, the range check below then
    // decides.
    int k = last;
    for (int i = start; i <= last; ++i) {
        if (microVolt < t.emfValue[i]) {
            k = i;
            break;
        }
    }

    const double temperature = t.intercept[k] + microVolt * t.slope[k];
    // Negated so that a NaN EMF also gets the marker.
    if (!(temperature >= t.temperature[0] && temperature <= t.temperature[last]))
        return OutOfTable;
    return temperature;
}

double SampleTemperature(double thermocoupleCount, double thermistorCount)
{
    const double thermocouple = ThermoCouple_EmfToTemp(TC_CountToMicroVolt(thermocoupleCount));
    const double coldJunction = Thermistor_TDK_NTCG_Module::Thermistor_ResistanceToTemp(
        Thermistor_TDK_NTCG_Module::NTC_CountToOhm(thermistorCount));
    const double temperature = thermocouple + coldJunction;
    // Negated, so a NaN sum is capped too. An OutOfTable result of 2000 also ends here whenever
    // the cold junction is above -700 °C.
    if (!(temperature <= SampleCeiling))
        return SampleCeiling;
    return temperature;
}

bool SampleInTables(double thermocoupleCount, double thermistorCount)
{
    // An EMF between the ends of the table is looked up; any other gets the out-of-table marker.
    const Table& t = table();
    const double microVolt = TC_CountToMicroVolt(thermocoupleCount);
    return microVolt >= t.emfValue[0] && microVolt <= t.emfValue[TableRows - 1]
        && Thermistor_TDK_NTCG_Module::ResistanceInTable(
            Thermistor_TDK_NTCG_Module::NTC_CountToOhm(thermistorCount));
}

} // namespace ThermoCouple_K_JIS_Module
