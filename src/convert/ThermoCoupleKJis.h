#pragma once

// Type K thermocouple reference table (IEC 60584-1, ITS-90) and the sample rule of the
// thermocouple loggers.
namespace ThermoCouple_K_JIS_Module {

inline constexpr int TableRows = 1643;           // -270 .. 1372 °C
inline constexpr double OutOfTable = 2000.0;     // returned by ThermoCouple_EmfToTemp
inline constexpr double SampleCeiling = 1300.0;  // highest sample temperature kept

// Builds the table; lookups build it on first use as well.
void ThermoCouple_TableInit();
int TableTemperature(int index);
int TableEmf(int index);

double TC_CountToMicroVolt(double count);
double ThermoCouple_EmfToTemp(double microVolt);

// Cold-junction compensated temperature in °C of one sample, clamped to SampleCeiling;
// not rounded.
double SampleTemperature(double thermocoupleCount, double thermistorCount);
// Whether both counts fall within their tables: the thermocouple's EMF within this one, the
// thermistor's resistance within the cold-junction table.
bool SampleInTables(double thermocoupleCount, double thermistorCount);

} // namespace ThermoCouple_K_JIS_Module
