/*
 * Holds the record start dialog's rules as free functions over plain values and the HardStatus
 * working copy. Times are doubles counted in days, split into parts and rebuilt through
 * DateTimeValue. Every reservation bound, step and typed part derives from EarliestReservable and
 * LatestReservable of the same `now`. Alarm limits live in Celsius and Fahrenheit together: a
 * change is made and clamped in the unit in force, then the other unit is recomputed from it.
 */
#include "RecordSetup.h"

#include "ApplicationCore.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "LangageSet.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RecordSetup {
namespace {

using DateTimeValue::Parts;

constexpr double PointCount = 15000.0;

// The upper's ceiling and the lower's floor. UpperLeastC and LowerHighestC are these moved inward
// by the 5 °C minimum width, so a clamped limit always leaves room for the other.
constexpr double UpperMostC = 3000.0;
constexpr double LowerMostC = -273.15;
constexpr double UpperLeastC = -268.15; // LowerMostC + UpperLowerMinWidthC
constexpr double LowerHighestC = 2995.0; // UpperMostC - UpperLowerMinWidthC

// \ / : * ? " < > | in the order the message lists them.
constexpr char16_t ForbiddenCharacters[] = {u'\\', u'/', u':', u'*', u'?',
                                            u'"',  u'<', u'>', u'|'};

double wholeMinuteOf(double value)
{
    Parts parts = DateTimeValue::ToParts(value);
    parts.second = 0;
    return DateTimeValue::FromParts(parts);
}

// Adds to the minute part alone and counts on FromParts to carry any overflow into hours, days and
// months; a negative count moves back.
double minutesAfter(double value, std::int64_t minutes)
{
    Parts parts = DateTimeValue::ToParts(value);
    parts.minute += static_cast<int>(minutes);
    return DateTimeValue::FromParts(parts);
}

// Days to whole seconds, rounded to the nearest: 0.5 day gives 43200.
std::int64_t wholeSeconds(double value)
{
    return std::llround(value * 86400.0);
}

double dateOnly(double value)
{
    Parts parts = DateTimeValue::ToParts(value);
    parts.hour = parts.minute = parts.second = 0;
    return DateTimeValue::FromParts(parts);
}

double upperMostF()
{
    return DataFormSupport::CelsiusToFahrenheit(UpperMostC);
}

double lowerMostF()
{
    return DataFormSupport::CelsiusToFahrenheit(LowerMostC);
}

// Recomputes both Fahrenheit limits from the Celsius ones (followFahrenheit is the reverse), so
// the two units stay in step after each change.
void followCelsius(AlarmLimits& limits)
{
    limits.upperF = DataFormSupport::CelsiusToFahrenheit(limits.upperC);
    limits.lowerF = DataFormSupport::CelsiusToFahrenheit(limits.lowerC);
}

void followFahrenheit(AlarmLimits& limits)
{
    limits.upperC = DataFormSupport::FahrenheitToCelsius(limits.upperF);
    limits.lowerC = DataFormSupport::FahrenheitToCelsius(limits.lowerF);
}

bool usableLimit(const StatusValue& value)
{
    return value.kind() == StatusValue::Kind::Number;
}

// Handles one alarm: its switch slot and its Celsius and Fahrenheit limit slots. An alarm with
// usable limits keeps them, and its switch, as read.
void applyDefault(HardStatus& working, StatusSlot switchSlot, StatusSlot celsiusSlot,
                  StatusSlot fahrenheitSlot, double celsius)
{
    constexpr double Off = 3;
    if (working[switchSlot].isEmpty())
        return; // the model has no alarm
    const StatusValue& c = working[celsiusSlot];
    const StatusValue& f = working[fahrenheitSlot];
    // Equal values mean nothing was read (both empty) or the logger's -40/-40 pair; a
    // single missing or non-numeric limit is just as unusable.
    if (c == f || !usableLimit(c) || !usableLimit(f)) {
        // All three slots are rewritten together: the alarm is off and both units hold the
        // default.
        working[switchSlot] = StatusValue::number(Off);
        working[celsiusSlot] = StatusValue::number(celsius);
        working[fahrenheitSlot] =
            StatusValue::number(DataFormSupport::CelsiusToFahrenheit(celsius));
    }
}

} // namespace

// Seconds are cut before the minute is added: at 10:19:30 and at 10:19:00 alike the result is
// 10:20:00.
double EarliestReservable(double now)
{
    return minutesAfter(wholeMinuteOf(now), 1);
}

double DefaultReservation(double now)
{
    Parts parts = DateTimeValue::ToParts(EarliestReservable(now));
    // Rounds the minute down to a multiple of ten and adds ten. An earliest 10:20 or 10:27 gives
    // 10:30, and 10:55 gives minute 60, which FromParts carries to 11:00.
    parts.minute = 10 * (parts.minute / 10) + 10;
    return DateTimeValue::FromParts(parts);
}

double LatestReservable(double now)
{
    constexpr std::int64_t FirstCandidate = 37440; // 26 days in minutes
    constexpr std::int64_t LastCandidate = 44640;  // 31 days

    const Parts base = DateTimeValue::ToParts(wholeMinuteOf(now));
    // Kept only if neither rule below stops the search.
    double taken = minutesAfter(wholeMinuteOf(now), LastCandidate);
    // Walks minute by minute from 26 to 31 days ahead; the first candidate with today's day, hour
    // and minute is one month on. From 15 March 10:20 it stops at 15 April 10:20, giving 10:19.
    for (std::int64_t k = FirstCandidate; k <= LastCandidate; ++k) {
        Parts x = base;
        x.minute += static_cast<int>(k);
        const double candidate = DateTimeValue::FromParts(x);
        x = DateTimeValue::ToParts(candidate);
        // From December to January the difference is negative and only the same-day rule
        // can stop the search.
        if (x.month - base.month > 1) {
            // Reaching two months ahead means the next month lacks today's day. The candidate is
            // then the first minute of the month after, e.g. 1 March 00:00 from 31 January, giving
            // 23:59 on February's last day.
            x.hour = x.minute = x.second = 0;
            taken = DateTimeValue::FromParts(x);
            break;
        }
        if (x.day == base.day && x.hour == base.hour && x.minute == base.minute) {
            taken = candidate;
            break;
        }
    }
    // One minute back, so the same time a month on is itself not reservable.
    return minutesAfter(taken, -1);
}

bool IsReservable(double reservation, double now)
{
    // Inclusive at both ends, compared after rounding each side to whole seconds.
    const std::int64_t r = wholeSeconds(reservation);
    return wholeSeconds(EarliestReservable(now)) <= r && r <= wholeSeconds(LatestReservable(now));
}

QString ReservationRangeMessage(double now)
{
    const QChar cr(u'\r');
    return LangageSet::GetMessageText(Msg::ReservableDates) + cr
        + DateTimeValue::Format(EarliestReservable(now),
                                LangageSet::GetMessageText(Msg::ReservableFromPattern))
        + cr
        + DateTimeValue::Format(LatestReservable(now), LangageSet::GetMessageText(Msg::ReservableToPattern));
}

double StepReservation(double reservation, ReservePart part, int delta, double now)
{
    Parts parts = DateTimeValue::ToParts(reservation);
    switch (part) {
    case ReservePart::Date: {
        // Moves the day at midnight and clamps it between the first and last reservable dates.
        // Only the date parts are then copied back, so the time of day stays.
        double date = DateTimeValue::FromParts(parts.year, parts.month, parts.day + delta);
        date = std::min(date, dateOnly(LatestReservable(now)));
        date = std::max(date, dateOnly(EarliestReservable(now)));
        const Parts day = DateTimeValue::ToParts(date);
        parts.year = day.year;
        parts.month = day.month;
        parts.day = day.day;
        break;
    }
    case ReservePart::Hour:
        // The double modulo wraps negative sums too: hour 0 with delta -1 gives 23, and hour 23
        // with +1 gives 0. The date never changes.
        parts.hour = ((parts.hour + delta) % 24 + 24) % 24;
        break;
    case ReservePart::None:
    case ReservePart::Minute:
        parts.minute = ((parts.minute + delta) % 60 + 60) % 60;
        break;
    }
    return DateTimeValue::FromParts(parts);
}

std::optional<double> TypedReservation(double reservation, ReservePart part, int value, double now)
{
    Parts parts = DateTimeValue::ToParts(reservation);
    switch (part) {
    case ReservePart::Date: {
        const double last = dateOnly(LatestReservable(now));
        // Takes the first reservable date whose day matches. With now on 15 March, day 10 gives 10
        // April and day 20 gives 20 March; a day found on no date gives nullopt. The half-day
        // slack lets the last date match without relying on exact equality of doubles.
        for (double date = dateOnly(EarliestReservable(now)); date <= last + 0.5; date += 1.0) {
            const Parts day = DateTimeValue::ToParts(date);
            if (day.day == value) {
                parts.year = day.year;
                parts.month = day.month;
                parts.day = day.day;
                return DateTimeValue::FromParts(parts);
            }
        }
        return std::nullopt;
    }
    case ReservePart::Hour:
        if (value < 0 || value > 23)
            return std::nullopt;
        parts.hour = value;
        break;
    case ReservePart::None:
    case ReservePart::Minute:
        if (value < 0 || value > 59)
            return std::nullopt;
        parts.minute = value;
        break;
    }
    return DateTimeValue::FromParts(parts);
}

QString TypedReservationRefusal(ReservePart part, int value, double now)
{
    switch (part) {
    case ReservePart::Date:
        return QStringLiteral("No date with the day %1 can be reserved.\r").arg(value) + ReservationRangeMessage(now);
    case ReservePart::Hour:
        return QStringLiteral("%1 is no hour: the hour is 0 to 23.").arg(value);
    case ReservePart::None:
    case ReservePart::Minute:
        break;
    }
    return QStringLiteral("%1 is no minute: the minute is 0 to 59.").arg(value);
}

// The upper moves and is clamped to its own bounds; a lower closer than the minimum width is
// pushed down with it, never the reverse. In Celsius, upper 20 and lower 16 with delta -1 give
// upper 19 and lower 14.
void StepUpper(AlarmLimits& limits, int delta, int tempMode)
{
    if (delta == 0)
        return;
    if (tempMode == 1) {
        limits.upperF += delta;
        limits.upperF = std::min(limits.upperF, upperMostF());
        limits.upperF = std::max(limits.upperF, lowerMostF() + UPPER_LOWER_MIN_WIDTH_F);
        if (limits.lowerF > limits.upperF - UPPER_LOWER_MIN_WIDTH_F)
            limits.lowerF = limits.upperF - UPPER_LOWER_MIN_WIDTH_F;
        followFahrenheit(limits);
    } else {
        limits.upperC += delta;
        limits.upperC = std::min(limits.upperC, UpperMostC);
        limits.upperC = std::max(limits.upperC, UpperLeastC);
        // As the upper stays at least UpperLeastC, the pushed lower never drops below LowerMostC:
        // an upper of -268.15 pushes it to -273.15.
        if (limits.lowerC > limits.upperC - UpperLowerMinWidthC)
            limits.lowerC = limits.upperC - UpperLowerMinWidthC;
        followCelsius(limits);
    }
}

// Mirrors StepUpper: the lower moves and is clamped, and an upper closer than the minimum width is
// pushed up. A lower of 2995 °C with +1 stays 2995.
void StepLower(AlarmLimits& limits, int delta, int tempMode)
{
    if (delta == 0)
        return;
    if (tempMode == 1) {
        limits.lowerF += delta;
        limits.lowerF = std::max(limits.lowerF, lowerMostF());
        limits.lowerF = std::min(limits.lowerF, upperMostF() - UPPER_LOWER_MIN_WIDTH_F);
        if (limits.upperF < limits.lowerF + UPPER_LOWER_MIN_WIDTH_F)
            limits.upperF = limits.lowerF + UPPER_LOWER_MIN_WIDTH_F;
        followFahrenheit(limits);
    } else {
        limits.lowerC += delta;
        limits.lowerC = std::max(limits.lowerC, LowerMostC);
        limits.lowerC = std::min(limits.lowerC, LowerHighestC);
        if (limits.upperC < limits.lowerC + UpperLowerMinWidthC)
            limits.upperC = limits.lowerC + UpperLowerMinWidthC;
        followCelsius(limits);
    }
}

AlarmBounds AlarmBoundsOf(int tempMode)
{
    if (tempMode == 1) {
        return {lowerMostF() + UPPER_LOWER_MIN_WIDTH_F, upperMostF(), lowerMostF(),
                upperMostF() - UPPER_LOWER_MIN_WIDTH_F, UPPER_LOWER_MIN_WIDTH_F};
    }
    return {UpperLeastC, UpperMostC, LowerMostC, LowerHighestC, UpperLowerMinWidthC};
}

std::optional<double> TypedAlarmLimit(const QString& text)
{
    // At most one unit sign is stripped, with the Celsius sign tried first. Either sign is
    // accepted in either mode, and neither converts the number.
    QString number = text.trimmed();
    for (const int sign : {Msg::CelsiusSign, Msg::FahrenheitSign}) {
        const QString unit = LangageSet::GetMessageText(sign);
        if (number.endsWith(unit, Qt::CaseInsensitive)) {
            number.chop(unit.size());
            break;
        }
    }
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale. The second trim
    // allows a space before the sign, as in "35 °C", and infinity and NaN are refused.
    const double value = QLocale::c().toDouble(number.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString TypedAlarmRefusal(const QString& title, const QString& typed, int tempMode)
{
    const AlarmBounds b = AlarmBoundsOf(tempMode);
    const QString sign = LangageSet::GetMessageText(tempMode == 1 ? Msg::FahrenheitSign : Msg::CelsiusSign);
    const auto n = [](double value) { return QString::number(value, 'g', 15); };
    // One multi-argument arg() fills %1 to %8 in order; %8, the unit sign, appears three times.
    return QStringLiteral("%1: \"%2\" cannot be set.\r"
                          "The upper alarm takes %3 to %4%8, the lower alarm %5 to %6%8, "
                          "and the upper must be at least %7%8 above the lower.")
        .arg(title, typed.trimmed(), n(b.upperLeast), n(b.upperMost), n(b.lowerLeast), n(b.lowerMost),
             n(b.minWidth), sign);
}

bool AlarmLimitsReachable(const AlarmLimits& limits, int tempMode)
{
    if (tempMode == 1) {
        const double width = UPPER_LOWER_MIN_WIDTH_F;
        return limits.upperF <= upperMostF() && limits.upperF >= lowerMostF() + width
            && limits.lowerF >= lowerMostF() && limits.lowerF <= upperMostF() - width
            && limits.upperF - limits.lowerF >= width;
    }
    return limits.upperC <= UpperMostC && limits.upperC >= UpperLeastC
        && limits.lowerC >= LowerMostC && limits.lowerC <= LowerHighestC
        && limits.upperC - limits.lowerC >= UpperLowerMinWidthC;
}

AlarmLimits AlarmLimitsOf(const HardStatus& working)
{
    return {working[StatusSlot::UpperLimitC].toDouble(), working[StatusSlot::LowerLimitC].toDouble(),
            working[StatusSlot::UpperLimitF].toDouble(), working[StatusSlot::LowerLimitF].toDouble()};
}

void StoreAlarmLimits(HardStatus& working, const AlarmLimits& limits)
{
    working[StatusSlot::UpperLimitC] = StatusValue::number(limits.upperC);
    working[StatusSlot::LowerLimitC] = StatusValue::number(limits.lowerC);
    working[StatusSlot::UpperLimitF] = StatusValue::number(limits.upperF);
    working[StatusSlot::LowerLimitF] = StatusValue::number(limits.lowerF);
}

void ApplyAlarmDefaults(HardStatus& working)
{
    // Each alarm is checked on its own, so one can fall back to its default while the other keeps
    // the limits read.
    applyDefault(working, StatusSlot::UpperAlarmSwitch, StatusSlot::UpperLimitC, StatusSlot::UpperLimitF,
                 35.0);
    applyDefault(working, StatusSlot::LowerAlarmSwitch, StatusSlot::LowerLimitC, StatusSlot::LowerLimitF,
                 15.0);
}

std::optional<QChar> ForbiddenNameCharacter(const QString& name)
{
    // Returns the first forbidden character in the name's order, not the list's: "a:b*" gives ':'.
    for (const QChar c : name) {
        if (std::find(std::begin(ForbiddenCharacters), std::end(ForbiddenCharacters),
                      c.unicode())
            != std::end(ForbiddenCharacters))
            return c;
    }
    return std::nullopt;
}

QString ForbiddenNameMessage()
{
    QString list;
    for (const char16_t c : ForbiddenCharacters) {
        if (!list.isEmpty())
            list += u' ';
        list += QChar(c);
    }
    return LangageSet::GetMessageText(Msg::ForbiddenNameCharacters) + QStringLiteral("\r\r") + list;
}

double EstimatedEnd(double now, std::optional<double> reservation, int intervalValue, int unit)
{
    const double step =
        intervalValue * (unit == 1 ? DateTimeValue::OneMinute : DateTimeValue::OneSecond);
    // Counts 14999 intervals from the reservation, as from a first point taken there; a recording
    // started now counts 15000. A 10-second interval from now ends 150000 s later, about 1.74
    // days.
    if (reservation)
        return *reservation + (PointCount - 1) * step;
    return now + PointCount * step;
}

quint16 CommandMode(Setting setting)
{
    constexpr quint16 ModeRecStart = 3;
    constexpr quint16 ModeReserve = 7;
    constexpr quint16 ModeClockSet = 9;
    constexpr quint16 ModeRecoNameSet = 10;
    constexpr quint16 ModeRecModeSet = 11;
    switch (setting) {
    case Setting::StartNow:
        return ModeRecStart;
    case Setting::Reserve:
        return ModeReserve;
    case Setting::ClockSet:
        return ModeClockSet;
    case Setting::RecoNameSet:
        return ModeRecoNameSet;
    case Setting::RecModeSet:
        return ModeRecModeSet;
    }
    return ModeRecStart;
}

void StoreReservation(HardStatus& working, double start)
{
    working[StatusSlot::ReservedStart] = StatusValue::dateTime(start);
    // The interval already in the working copy becomes the reserved one, so it must be set before
    // this call.
    working[StatusSlot::ReservedIntervalValue] = working[StatusSlot::IntervalValue];
    working[StatusSlot::ReservedIntervalUnit] = working[StatusSlot::IntervalUnit];
}

NameFault RecognitionNameFault(const QString& name)
{
    // Checked in this order, so a name with both faults, like "é:", reports Forbidden. An empty
    // name gives None. Length counts UTF-16 units, and more than four is TooLong.
    if (ForbiddenNameCharacter(name))
        return NameFault::Forbidden;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return NameFault::NotPrintable;
    }
    return name.size() > RecognitionNameLength ? NameFault::TooLong : NameFault::None;
}

int ShownRecordMode(const HardStatus& working)
{
    const StatusValue& mode = working[StatusSlot::NextRecordMode];
    return !mode.isEmpty() && mode.toDouble() == StatusWord::Loop ? StatusWord::Loop : StatusWord::OneTime;
}

bool IntervalOffered(const HardStatus& status, int value, int unit)
{
    // Matches by text: the number followed by the unit's status text must be an entry of the
    // core's interval list for this status and unit.
    return ApplicationCore::IntervalComboSet(status, unit).contains(QString::number(value) + LangageSet::GetStatusText(unit));
}

std::optional<int> TypedInterval(const QString& text)
{
    // Accepts one to four digits only, so signs, points, inner spaces and text fail; surrounding
    // spaces are trimmed. "0" passes as 0 and "0007" as 7, with no range check here.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,4}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

QString TypedIntervalRefusal(const HardStatus& status, const QString& typed, int unit)
{
    // Any shortest interval below 1 is shown as 1.
    const int shortest = std::max(1, status[StatusSlot::ShortestInterval].toInt());
    // The first arg() fills %1 and %2, and the second fills the lowest remaining marker, %3.
    return QStringLiteral("\"%1\" %2 cannot be set as the record interval.\r"
                          "The logger takes whole seconds from %3 to 59 or whole minutes from 1 to 240.")
        .arg(typed.trimmed(), unit == StatusWord::Seconds ? QStringLiteral("seconds") : QStringLiteral("minutes"))
        .arg(shortest);
}

QList<int> CommonIntervals(const HardStatus& status, int unit)
{
    static const QList<int> seconds{1, 2, 5, 10, 15, 20, 30};
    static const QList<int> minutes{1, 2, 5, 10, 15, 30, 60, 120, 240};
    QList<int> offered;
    // Kept in list order, and empty when the logger takes none of these values.
    for (const int value : unit == StatusWord::Seconds ? seconds : minutes) {
        if (IntervalOffered(status, value, unit))
            offered << value;
    }
    return offered;
}

Interval ShownInterval(const HardStatus& working)
{
    constexpr int Fallback = 10;
    Interval shown;
    shown.unit = working[StatusSlot::IntervalUnit].toInt() == StatusWord::Seconds ? StatusWord::Seconds
                                                                                  : StatusWord::Minutes;
    shown.value = working[StatusSlot::IntervalValue].toInt();
    // The fallback keeps the unit: an unoffered 3 seconds shows as 10 seconds.
    if (!IntervalOffered(working, shown.value, shown.unit))
        shown.value = Fallback;
    return shown;
}

void SetAlarmSwitch(HardStatus& working, bool upper, bool on)
{
    working[upper ? StatusSlot::UpperAlarmSwitch : StatusSlot::LowerAlarmSwitch] =
        StatusValue::number(on ? StatusWord::On : StatusWord::Off);
}

// No clamping: given limits are taken as they are. Both limits of the other unit are recomputed,
// including a limit not given.
void SetAlarmLimits(AlarmLimits& limits, std::optional<double> upper, std::optional<double> lower, int tempMode)
{
    if (tempMode == 1) {
        limits.upperF = upper.value_or(limits.upperF);
        limits.lowerF = lower.value_or(limits.lowerF);
        followFahrenheit(limits);
    } else {
        limits.upperC = upper.value_or(limits.upperC);
        limits.lowerC = lower.value_or(limits.lowerC);
        followCelsius(limits);
    }
}

} // namespace RecordSetup
