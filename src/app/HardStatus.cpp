#include "HardStatus.h"

#include "DateTimeValue.h"
#include "LangageSet.h"
#include "NumberFormat.h"

#include <cmath>
#include <limits>
#include <optional>

StatusValue StatusValue::number(double value)
{
    StatusValue v;
    v.m_kind = Kind::Number;
    v.m_number = value;
    return v;
}

StatusValue StatusValue::text(const QString& value)
{
    StatusValue v;
    v.m_kind = Kind::Text;
    v.m_text = value;
    return v;
}

StatusValue StatusValue::dateTime(double days)
{
    StatusValue v;
    v.m_kind = Kind::DateTime;
    v.m_number = days;
    return v;
}

double StatusValue::toDouble() const
{
    switch (m_kind) {
    case Kind::Empty:
        return 0.0;
    case Kind::Number:
    case Kind::DateTime:
        return m_number;
    case Kind::Text: {
        const auto number = NumberFormat::LeadingNumber(m_text);
        return number ? number->value : 0.0;
    }
    }
    return 0.0;
}

int StatusValue::toInt() const
{
    const double value = std::trunc(toDouble());
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString StatusValue::toText() const
{
    switch (m_kind) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return NumberFormat::General(m_number);
    case Kind::DateTime:
        return DateTimeValue::Format(m_number, u"yyyy/mm/dd hh:nn:ss");
    case Kind::Text:
        return m_text;
    }
    return {};
}

namespace {

// The status code a slot holds; a text counts when it is a whole number.
std::optional<int> codeOf(const StatusValue& value)
{
    switch (value.kind()) {
    case StatusValue::Kind::Empty:
        return std::nullopt;
    case StatusValue::Kind::Text: {
        bool ok = false;
        const int code = value.toText().trimmed().toInt(&ok);
        if (ok)
            return code;
        return std::numeric_limits<int>::min(); // selects no word
    }
    case StatusValue::Kind::Number:
    case StatusValue::Kind::DateTime:
        break;
    }
    const double number = value.toDouble();
    if (number != std::trunc(number))
        return std::numeric_limits<int>::min();
    return value.toInt();
}

bool holdsCode(const StatusValue& value, int code)
{
    const auto held = codeOf(value);
    return held && *held == code;
}

QString statusWord(const StatusValue& value)
{
    return LangageSet::GetStatusText(codeOf(value));
}

QString statusWord(int code)
{
    return LangageSet::GetStatusText(code);
}

QString message(int index)
{
    return LangageSet::GetMessageText(index);
}

QString generalText(const StatusValue& value)
{
    return value.isNumber() || value.kind() == StatusValue::Kind::DateTime
        ? NumberFormat::General(value.toDouble())
        : value.toText();
}

// Empty slots show nothing and texts show as they are; numbers and date-times go through
// `format`.
template <typename Format>
QString formattedText(const StatusValue& value, Format format)
{
    switch (value.kind()) {
    case StatusValue::Kind::Empty:
        return {};
    case StatusValue::Kind::Text:
        return value.toText();
    case StatusValue::Kind::Number:
    case StatusValue::Kind::DateTime:
        break;
    }
    return format(value.toDouble());
}

QString dateTimeText(const StatusValue& value, int patternIndex)
{
    return formattedText(value, [patternIndex](double v) {
        return DateTimeValue::Format(v, message(patternIndex));
    });
}

QString patternText(const StatusValue& value, int patternIndex)
{
    return formattedText(value, [patternIndex](double v) {
        return NumberFormat::Pattern(v, message(patternIndex));
    });
}

QString alarmText(const StatusValue& alarmSwitch, const StatusValue& limitF,
                  const StatusValue& limitC, bool fahrenheit)
{
    if (holdsCode(alarmSwitch, StatusWord::Off))
        return statusWord(StatusWord::Off);
    return fahrenheit ? generalText(limitF) + message(Msg::FahrenheitSign)
                      : generalText(limitC) + message(Msg::CelsiusSign);
}

} // namespace

QStringList HardStatusText(const HardStatus& s, int tempMode)
{
    const bool fahrenheit = tempMode == 1;

    QString model = s[StatusSlot::Model].toText();
    if (model == QLatin1String("QY-810TK"))
        model = QStringLiteral("QY-810K");

    QStringList texts;
    texts.reserve(HardStatusTextCount);
    // One entry per display text, in the order of the status frame.
    texts << s[StatusSlot::RecognitionName].toText()
          << dateTimeText(s[StatusSlot::FirstRecordTime], Msg::DateTimePattern)
          << dateTimeText(s[StatusSlot::LastRecordTime], Msg::DateTimePattern)
          << generalText(s[StatusSlot::IntervalValue]) + statusWord(s[StatusSlot::IntervalUnit])
          << generalText(s[StatusSlot::RecordCount]) + statusWord(StatusWord::Points)
          << model
          << s[StatusSlot::Firmware].toText()
          << (holdsCode(s[StatusSlot::ReservationState], StatusWord::Reserved)
                  ? statusWord(StatusWord::Reserved)
                  : statusWord(s[StatusSlot::RecordingState]))
          << patternText(s[StatusSlot::BatteryVoltage], Msg::OneDecimal) + QStringLiteral("V")
          << (s[StatusSlot::RecordingStart].isEmpty()
                  ? message(Msg::NoRecord)
                  : dateTimeText(s[StatusSlot::RecordingStart], Msg::DateTimePattern))
          << statusWord(s[StatusSlot::NextRecordMode])
          << QString() << QString() << QString() // 11..13 are not used
          << alarmText(s[StatusSlot::UpperAlarmSwitch], s[StatusSlot::UpperLimitF],
                       s[StatusSlot::UpperLimitC], fahrenheit)
          << alarmText(s[StatusSlot::LowerAlarmSwitch], s[StatusSlot::LowerLimitF],
                       s[StatusSlot::LowerLimitC], fahrenheit)
          << generalText(s[StatusSlot::LoopWrapCount]) + message(Msg::TimesWord)
          << (s[StatusSlot::ReservedStart].isEmpty()
                  ? message(Msg::NoRegistration)
                  : dateTimeText(s[StatusSlot::ReservedStart], Msg::ReservationDayPattern))
          << generalText(s[StatusSlot::ReservedIntervalValue])
                 + statusWord(s[StatusSlot::ReservedIntervalUnit])
          << QString() << QString(); // 19 and 20 are not used
    return texts;
}
