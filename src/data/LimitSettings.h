#pragma once

#include "ChannelLimits.h"

#include <QString>
#include <optional>
#include <vector>

class DataSet;

// Limits remembered per recognition name, so the next download of the same logger shows
// them. Temperatures are kept in °C, so they hold whichever unit the data come in.
namespace LimitSettings {

// The limits a data window starts with, one per channel: those remembered for its
// recognition name; otherwise, for downloaded data, the logger's temperature alarms that
// were on, for the temperature channel.
std::vector<ChannelLimits> Initial(const DataSet& data);
// The same for the channels shown in the unit of `tempMode` (1 Fahrenheit, else Celsius).
std::vector<ChannelLimits> Initial(const DataSet& data, int tempMode);

// Remembers the limits for the data's recognition name (nothing without a name).
void Remember(const DataSet& data, const std::vector<ChannelLimits>& limits);

// The activation energy of the mean kinetic temperature in kJ/mol that the windows use:
// the user's last choice, else the default.
double ActivationEnergy();
void SetActivationEnergy(double kilojoulesPerMole);

// "LOW:HIGH" with either side empty, numbers with a point.
QString ToText(const ChannelLimits& limits);
// Nothing for a text that is not of that form or whose low end lies above its high end.
std::optional<ChannelLimits> FromText(const QString& text);

} // namespace LimitSettings
