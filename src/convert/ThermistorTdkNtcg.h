#pragma once

// Cold-junction thermistor (TDK NTCG, 10 kOhm at 25 °C) of the thermocouple loggers.
namespace Thermistor_TDK_NTCG_Module {

// Builds the ratio table; lookups build it on first use as well.
void Thermistor_TableInit();
double NTC_CountToOhm(double count);
double Thermistor_ResistanceToTemp(double ohm);
// Whether the resistance lies within the table (-40 °C to 125 °C) rather than on an
// extrapolated end.
bool ResistanceInTable(double ohm);

} // namespace Thermistor_TDK_NTCG_Module
