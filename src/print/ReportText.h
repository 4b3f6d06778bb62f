#pragma once

#include "RangeFigures.h"

#include <QString>
#include <QStringList>
#include <vector>

class DataSet;

// The texts of the report: its table of figures per channel, shared by the printed page and
// the command line's text output.
namespace ReportText {

// "yyyy/mm/dd hh:nn:ss".
QString Stamp(double value);
// Two decimals, as the program shows values.
QString Value(double value);
// "0:05:00", "26:00:00": hours, minutes and seconds.
QString Duration(double seconds);
// "Temperature [°C]" ... by channel kind.
QString ChannelTitle(int kind);
// "2.00 .. 8.00", ".. 8.00", "none".
QString LimitsText(const ChannelLimits& limits);

// One line of the table: a label and one cell per channel.
struct Row {
    QString label;
    QStringList cells;
    bool heading = false; // begins a group of rows
};

// The table of figures, one column per channel; a figure a channel does not have shows "-".
std::vector<Row> FigureRows(const std::vector<RangeFigures::Figures>& figures, double activationEnergy);

} // namespace ReportText
