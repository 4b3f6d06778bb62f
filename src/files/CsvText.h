#pragma once

#include "LeadingNumber.h"

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

// Field and text conversions of the CSV file, independent of the user's locale.
namespace CsvText {

// Leading number of a text: optional sign, digits, "." and an exponent, stopping at the
// first other character; blanks are skipped; no number gives 0. Empty when the number
// does not fit a double. Inline, as it reads every field of a file.
inline std::optional<double> LeadingNumber(std::string_view text)
{
    const auto number = ::LeadingNumber::Read(text, ::LeadingNumber::Form::Real, ::LeadingNumber::Blanks::Anywhere);
    if (!number)
        return 0.0;
    if (!number->inRange)
        return std::nullopt;
    return number->value;
}

// A time stamp as written by this program or the Windows build: "yyyy/M/d H:m:s",
// "M/d/yyyy h:m:s AM|PM", "yyyy-MM-dd HH:mm:ss" (or "T"), each with or without the time
// and the seconds. Empty when the text is none of them or names no real date and time.
std::optional<double> DateTimeFromText(std::string_view text);

// The same for a column of stamps: the day of the previous stamp is remembered.
class DateTimeReader {
public:
    std::optional<double> Read(std::string_view text);
    // The stamp of the commonest text, "<the previous stamp's date> H:mm:ss" (or "T", or two
    // digits of hour) and nothing more, without the date parsed again; the same value Read
    // gives it. Empty for any other text, which Read then has to take. Inline, as it reads
    // every row.
    std::optional<double> ReadOnSameDay(std::string_view text) const
    {
        const std::size_t dateLength = m_dateText.size();
        // The date, its separator, then "H:mm:ss" or "HH:mm:ss".
        if (!m_dateValid || text.size() < dateLength + 8 || text.size() > dateLength + 9)
            return std::nullopt;
        for (std::size_t i = 0; i < dateLength; ++i) {
            if (text[i] != m_dateText[i])
                return std::nullopt;
        }
        const char separator = text[dateLength];
        if (separator != ' ' && separator != 'T')
            return std::nullopt;
        const char* t = text.data() + dateLength + 1;
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        int hour = 0;
        if (text.size() == dateLength + 9) {
            if (!digit(*t))
                return std::nullopt;
            hour = *t++ - '0';
        }
        if (!digit(t[0]) || t[1] != ':' || !digit(t[2]) || !digit(t[3]) || t[4] != ':' || !digit(t[5])
            || !digit(t[6]))
            return std::nullopt;
        hour = hour * 10 + (t[0] - '0');
        const int minute = (t[2] - '0') * 10 + (t[3] - '0');
        const int second = (t[5] - '0') * 10 + (t[6] - '0');
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        // The same sum as Read makes.
        return m_days + static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
    }

private:
    std::string m_dateText;
    double m_days = 0.0;
    bool m_dateValid = false;
};

// Appends a text field as RFC 4180 writes it: in double quotes, each quote doubled, when it
// holds a comma, a double quote or a line break; as it stands otherwise, so that files
// without such texts stay byte for byte as they always were.
void AppendField(std::string& out, std::string_view text);

// The field that starts with the double quote at `p`, as RFC 4180 reads it: its text without
// the quotes and with doubled quotes made single replaces `text`, line breaks inside it are
// added to `lineBreaks`, and the result is where the field ends (the comma or line end after
// it, or `end`). Characters between the closing quote and that end are kept as they stand.
// Null when no closing quote follows: the quote then stands for itself, as in files written
// before fields were quoted.
const char* ReadQuotedField(const char* p, const char* end, std::string& text, std::size_t& lineBreaks);

// Appends the general number text (up to 15 significant digits, "." as point).
void AppendGeneral(std::string& out, double value);
// Appends "yyyy/MM/dd H:mm:ss", or the date alone at 00:00:00.
void AppendStamp(std::string& out, double stamp);

bool IsValidUtf8(std::string_view bytes);

// Text of a file in UTF-8 without byte-order mark. UTF-8 stays as it is; anything else is
// read as Japanese (CP932) when that gives the Japanese head row, else as Western (CP1252).
QByteArray DecodeToUtf8(const QByteArray& raw);

} // namespace CsvText
