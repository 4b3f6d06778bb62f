/*
 * Converts the cold-junction thermistor's count to ohms, and ohms to °C. A table of resistance
 * ratios every 5 °C is built once into a function-local static. Each segment gets a line in the
 * log of the ratio, so between two rows the temperature is linear in ln(R/R25). Lookups
 * extrapolate past either end of the table.
 */
#include "ThermistorTdkNtcg.h"

#include <array>
#include <cmath>

namespace Thermistor_TDK_NTCG_Module {

namespace {

constexpr int Rows = 34;
constexpr double NominalOhm = 10000.0;

// R/R25 from -40 °C to 125 °C in 5 °C steps.
constexpr std::array<double, Rows> Ratios = {
    18.85, 14.429, 11.133, 8.656, 6.779, 5.346, 4.245, 3.393, 2.728,  2.207,  1.796,  1.47,
    1.209, 1.0,    0.831,  0.694, 0.583, 0.491, 0.416, 0.354, 0.302,  0.259,  0.223,  0.192,
    0.167, 0.145,  0.127,  0.111, 0.0975, 0.086, 0.076, 0.0674, 0.0599, 0.0534,
};

struct Table {
    std::array<double, Rows> temperature {};
    std::array<double, Rows> ratio {};
    // Segment k runs from row k-1 to row k; index 0 is unused.
    std::array<double, Rows> slope {};
    std::array<double, Rows> base {};
};

Table buildTable()
{
    Table t;
    for (int i = 0; i < Rows; ++i) {
        t.temperature[i] = -40.0 + 5.0 * i;
        t.ratio[i] = Ratios[i];
    }
    for (int k = 1; k < Rows; ++k) {
        t.slope[k] = (t.temperature[k] - t.temperature[k - 1])
            / (std::log(t.ratio[k]) - std::log(t.ratio[k - 1]));
        t.base[k] = t.temperature[k] - std::log(t.ratio[k]) * t.slope[k];
    }
    return t;
}

const Table& table()
{
    static const Table t = buildTable();
    return t;
}

} // namespace

void Thermistor_TableInit()
{
    table();
}

double NTC_CountToOhm(double count)
{
    // Count 65536 gives 25000 Ω; count 26214.4 gives 10000 Ω.
    return ((count / 65536.0) * 1.0 / 4.0) / 0.00001;
}

double Thermistor_ResistanceToTemp(double ohm)
{
    const Table& t = table();
    double x = ohm / NominalOhm;
    // ln is undefined at zero or below, so such a ratio is read as the 125 °C row.
    if (x <= 0.0)
        x = t.ratio[Rows - 1];

    int k = 1;
    // Ratios fall down the table, so k becomes the first row below x; a ratio above row 1 stops at
    // k = 1. If no row is below x, k stays at the last segment and the line extrapolates. Example:
    // 10000 Ω gives x = 1.0 and k = 14, which yields 25 °C.
    for (int i = 1; i < Rows; ++i) {
        k = i;
        if (x > t.ratio[i])
            break;
    }
    return t.base[k] + std::log(x) * t.slope[k];
}

bool ResistanceInTable(double ohm)
{
    const Table& t = table();
    const double x = ohm / NominalOhm;
    return x >= t.ratio[Rows - 1] && x <= t.ratio[0];
}

} // namespace Thermistor_TDK_NTCG_Module
