#pragma once

#include "HardStatus.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// Rules of the record start dialog that the command-line tool shares: reservation range,
// alarm arrows and defaults, recognition-name characters and the estimated end.
namespace RecordSetup {

// The next whole minute after now (at exactly hh:mm:00 it is hh:mm+1).
double EarliestReservable(double now);
// The first multiple of ten minutes strictly after the earliest reservable minute.
double DefaultReservation(double now);
// One month after now (seconds cut off) less one minute; 23:59 on the last day of the next
// month when that month lacks today's day.
double LatestReservable(double now);
// Earliest <= reservation <= latest, compared in whole seconds.
bool IsReservable(double reservation, double now);
// Message 119, CR, the earliest time in message 29's pattern, CR, the latest in message 30's.
QString ReservationRangeMessage(double now);

// Selected part of the reservation display.
enum class ReservePart { None = 0, Minute = 1, Hour = 2, Date = 3 };
// One arrow click on the reservation: the date moves by days within the reservable dates,
// the hour and the minute wrap without touching the larger parts. Nothing selected moves
// the minute.
double StepReservation(double reservation, ReservePart part, int delta, double now);

// A part of the reservation typed: the hour (0..23) or the minute (0..59) within the same
// day and hour, or the day of the month, the first reservable date with that day (the time
// of day stays). Nothing selected types the minute. nullopt when no such time exists.
std::optional<double> TypedReservation(double reservation, ReservePart part, int value, double now);
// Why a typed part cannot be set; for a day, with the reservable range.
QString TypedReservationRefusal(ReservePart part, int value, double now);

inline constexpr double UpperLowerMinWidthC = 5.0;
inline constexpr double UPPER_LOWER_MIN_WIDTH_F = 9.0;

struct AlarmLimits {
    double upperC = 0.0;
    double lowerC = 0.0;
    double upperF = 0.0;
    double lowerF = 0.0;
};

// An arrow click of +1 or -1 in the unit in force (tempMode 1 Fahrenheit, else Celsius);
// the other unit follows. A delta of 0 changes nothing.
void StepUpper(AlarmLimits& limits, int delta, int tempMode);
void StepLower(AlarmLimits& limits, int delta, int tempMode);

// Whether the arrows can lead to these limits in the unit in force: each inside its range
// and the upper at least the minimum width above the lower.
bool AlarmLimitsReachable(const AlarmLimits& limits, int tempMode);

// The bounds the arrows keep the limits in, in the unit in force.
struct AlarmBounds {
    double upperLeast = 0.0;
    double upperMost = 0.0;
    double lowerLeast = 0.0;
    double lowerMost = 0.0;
    double minWidth = 0.0; // the upper at least this far above the lower
};
AlarmBounds AlarmBoundsOf(int tempMode);

// A limit as typed: a number, optionally followed by the unit sign ("35", "-12.5°C"); nullopt
// for anything else.
std::optional<double> TypedAlarmLimit(const QString& text);
// Why a typed limit cannot be set, for the message: `title` names the alarm, `typed` is the
// text; the bounds of the unit in force follow.
QString TypedAlarmRefusal(const QString& title, const QString& typed, int tempMode);

// The alarm limit slots of a working copy; empty slots read as 0.
AlarmLimits AlarmLimitsOf(const HardStatus& working);
void StoreAlarmLimits(HardStatus& working, const AlarmLimits& limits);

// An alarm that has a switch but no usable limits (none read, or the -40/-40 pair the
// logger reports) becomes OFF with 35 °C upper and 15 °C lower.
void ApplyAlarmDefaults(HardStatus& working);

// The first of \ / : * ? " < > | in the name, if any.
std::optional<QChar> ForbiddenNameCharacter(const QString& name);
// Message 110, two CRs, then the nine characters separated by single spaces.
QString ForbiddenNameMessage();

// End of a 15000-point recording: now + 15000 intervals, or the reservation + 14999.
// unit 1 is minutes, anything else seconds.
double EstimatedEnd(double now, std::optional<double> reservation, int intervalValue, int unit);

// What the record start dialog, or one of its single-setting forms, sends to the logger.
enum class Setting { StartNow = 0, Reserve = 1, ClockSet = 2, RecoNameSet = 3, RecModeSet = 4 };
// The core's command mode that sends it, after the working copy was handed over.
quint16 CommandMode(Setting setting);

// A reservation: its start, with the recording's interval as the reserved interval.
void StoreReservation(HardStatus& working, double start);

inline constexpr int RecognitionNameLength = 4;
enum class NameFault { None, Forbidden, NotPrintable, TooLong };
// Forbidden characters first, then characters beyond printable ASCII, then the length.
NameFault RecognitionNameFault(const QString& name);

// The record mode the dialog shows and sends: StatusWord::Loop when the working copy holds
// it, else StatusWord::OneTime.
int ShownRecordMode(const HardStatus& working);

struct Interval {
    int value = 0;
    int unit = StatusWord::Seconds; // StatusWord::Seconds or Minutes
    bool operator==(const Interval&) const = default;
};
// Whether the interval lists offer `value` of `unit` to this logger (its shortest interval).
bool IntervalOffered(const HardStatus& status, int value, int unit);
// An interval as typed: a whole number of the unit chosen beside it; nullopt for anything else
// (a fraction, a sign, text).
std::optional<int> TypedInterval(const QString& text);
// Why the logger cannot take a typed interval of `unit`, with the intervals it takes.
QString TypedIntervalRefusal(const HardStatus& status, const QString& typed, int unit);
// The few intervals of `unit` an interval list offers before typing: common values this
// logger takes.
QList<int> CommonIntervals(const HardStatus& status, int unit);

// The interval the dialog shows for the working copy: minutes for any unit code but
// seconds; a value the list does not offer becomes 10.
Interval ShownInterval(const HardStatus& working);

// An alarm switched on or off.
void SetAlarmSwitch(HardStatus& working, bool upper, bool on);
// Limits given in the unit in force (tempMode 1 Fahrenheit, else Celsius); the other unit
// follows. A limit not given stays.
void SetAlarmLimits(AlarmLimits& limits, std::optional<double> upper, std::optional<double> lower, int tempMode);

} // namespace RecordSetup
