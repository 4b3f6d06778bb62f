#pragma once

#include <QString>
#include <QStringList>
#include <array>

// One slot of the device status record: the empty text, a number, a text or a date-time.
// The empty text is distinct from 0.
class StatusValue {
public:
    enum class Kind { Empty, Number, Text, DateTime };

    StatusValue() = default;
    static StatusValue number(double value);
    static StatusValue text(const QString& value);
    static StatusValue dateTime(double days);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    // Number or date-time value; 0 for the empty text, the leading number of a text.
    double toDouble() const;
    int toInt() const; // toDouble() truncated towards zero
    // Numbers in general form, date-times as "yyyy/mm/dd hh:nn:ss", texts as they are.
    QString toText() const;

    bool operator==(const StatusValue&) const = default;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0.0;
    QString m_text;
};

inline constexpr int HardStatusSlotCount = 31;
inline constexpr int HardStatusTextCount = 21;
using HardStatus = std::array<StatusValue, HardStatusSlotCount>;

// The 21 display texts of a status record, in the language in force; the alarm limits in
// Fahrenheit when tempMode is 1, else in Celsius.
QStringList HardStatusText(const HardStatus& status, int tempMode);
