#include "CsvText.h"

#include "DateTimeValue.h"

#include <QString>
#include <cerrno>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace CsvText {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads 1 to `maxDigits` digits at `pos`; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (digits == maxDigits)
            return false;
        value = value * 10 + (text[pos] - '0');
        ++digits;
        ++pos;
    }
    return digits > 0;
}

bool EqualsNoCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

// "H:m" or "H:m:s", then optionally blanks and AM or PM.
bool ParseTime(std::string_view text, int& hour, int& minute, int& second)
{
    std::size_t pos = 0;
    int digits = 0;
    if (!ReadNumber(text, pos, 2, hour, digits))
        return false;
    if (pos >= text.size() || text[pos] != ':')
        return false;
    ++pos;
    if (!ReadNumber(text, pos, 2, minute, digits))
        return false;
    second = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadNumber(text, pos, 2, second, digits))
            return false;
    }
    const std::string_view suffix = Trimmed(text.substr(pos));
    if (!suffix.empty()) {
        const bool am = EqualsNoCase(suffix, "AM");
        const bool pm = EqualsNoCase(suffix, "PM");
        if (!am && !pm)
            return false;
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return hour <= 23 && minute <= 59 && second <= 59;
}

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The date part up to the first blank or "T"; `pos` ends after it.
bool ParseDate(std::string_view text, std::size_t& pos, DateFields& date)
{
    int first = 0;
    int firstDigits = 0;
    if (!ReadNumber(text, pos, 4, first, firstDigits) || pos >= text.size())
        return false;
    const char separator = text[pos];
    if (separator != '/' && separator != '-')
        return false;
    ++pos;
    int second = 0;
    int secondDigits = 0;
    if (!ReadNumber(text, pos, 2, second, secondDigits) || pos >= text.size() || text[pos] != separator)
        return false;
    ++pos;
    int third = 0;
    int thirdDigits = 0;
    if (!ReadNumber(text, pos, 4, third, thirdDigits))
        return false;

    if (firstDigits == 4 && thirdDigits <= 2) {
        date = {first, second, third}; // yyyy/M/d, yyyy-MM-dd
    } else if (separator == '/' && firstDigits <= 2 && thirdDigits == 4) {
        date = {third, first, second}; // M/d/yyyy
    } else {
        return false;
    }
    return date.year >= 100 && DateTimeValue::IsValidDate(date.year, date.month, date.day);
}

} // namespace

std::optional<double> DateTimeReader::Read(std::string_view text)
{
    text = Trimmed(text);
    std::size_t pos = 0;
    while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != 'T')
        ++pos;
    const std::string_view datePart = text.substr(0, pos);

    // Consecutive samples mostly share their date.
    if (!m_dateValid || datePart != m_dateText) {
        m_dateValid = false;
        std::size_t end = 0;
        DateFields date;
        if (!ParseDate(text, end, date) || end != pos)
            return std::nullopt;
        m_dateText.assign(datePart);
        m_days = DateTimeValue::FromParts(date.year, date.month, date.day);
        m_dateValid = true;
    }

    int hour = 0;
    int minute = 0;
    int second = 0;
    if (pos < text.size()) {
        const std::string_view rest = Trimmed(text.substr(pos + 1));
        if (!rest.empty() && !ParseTime(rest, hour, minute, second))
            return std::nullopt;
    }
    // The same sum as DateTimeValue::FromParts makes.
    return m_days + static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
}

std::optional<double> DateTimeFromText(std::string_view text)
{
    DateTimeReader reader;
    return reader.Read(text);
}

void AppendField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

const char* ReadQuotedField(const char* p, const char* end, std::string& text, std::size_t& lineBreaks)
{
    text.clear();
    std::size_t breaks = 0;
    const char* q = p + 1;
    while (true) {
        const auto* quote = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
        if (quote == nullptr)
            return nullptr;
        for (const char* c = q; c < quote; ++c) {
            if (*c == '\n' || (*c == '\r' && (c + 1 == quote || c[1] != '\n')))
                ++breaks;
        }
        text.append(q, static_cast<std::size_t>(quote - q));
        if (quote + 1 < end && quote[1] == '"') {
            text += '"';
            q = quote + 2;
            continue;
        }
        q = quote + 1;
        break;
    }
    const char* stop = q;
    while (stop < end && *stop != ',' && *stop != '\r' && *stop != '\n')
        ++stop;
    text.append(q, static_cast<std::size_t>(stop - q));
    lineBreaks += breaks;
    return stop;
}

void AppendGeneral(std::string& out, double value)
{
    if (value == 0.0) {
        out += '0'; // also for -0
        return;
    }
    char buffer[32];
    // Samples mostly carry two decimals. When the value is exactly the double nearest to
    // hundredths/100 (at most 15 digits), those digits are its 15-digit general text.
    const double hundredths = std::round(value * 100.0);
    if (std::fabs(hundredths) < 1e15 && hundredths / 100.0 == value) {
        auto whole = static_cast<std::int64_t>(std::fabs(hundredths));
        char* p = buffer + sizeof buffer;
        int fraction = static_cast<int>(whole % 100);
        whole /= 100;
        if (fraction != 0) {
            if (fraction % 10 == 0) {
                *--p = static_cast<char>('0' + fraction / 10);
            } else {
                *--p = static_cast<char>('0' + fraction % 10);
                *--p = static_cast<char>('0' + fraction / 10);
            }
            *--p = '.';
        }
        do {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (value < 0)
            *--p = '-';
        out.append(p, buffer + sizeof buffer);
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 15);
    out.append(buffer, result.ptr);
}

void AppendStamp(std::string& out, double stamp)
{
    const DateTimeValue::Parts parts = DateTimeValue::ToParts(stamp);
    char buffer[24];
    auto two = [](char* at, int value) {
        at[0] = static_cast<char>('0' + value / 10);
        at[1] = static_cast<char>('0' + value % 10);
    };
    const int year = parts.year;
    buffer[0] = static_cast<char>('0' + year / 1000 % 10);
    buffer[1] = static_cast<char>('0' + year / 100 % 10);
    buffer[2] = static_cast<char>('0' + year / 10 % 10);
    buffer[3] = static_cast<char>('0' + year % 10);
    buffer[4] = '/';
    two(buffer + 5, parts.month);
    buffer[7] = '/';
    two(buffer + 8, parts.day);
    std::size_t length = 10;
    if (parts.hour != 0 || parts.minute != 0 || parts.second != 0) {
        buffer[length++] = ' ';
        if (parts.hour >= 10)
            buffer[length++] = static_cast<char>('0' + parts.hour / 10);
        buffer[length++] = static_cast<char>('0' + parts.hour % 10);
        buffer[length++] = ':';
        two(buffer + length, parts.minute);
        length += 2;
        buffer[length++] = ':';
        two(buffer + length, parts.second);
        length += 2;
    }
    out.append(buffer, length);
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII 32, then eight bytes at a time.
        while (end - p >= 32) {
            std::uint64_t words[4];
            std::memcpy(words, p, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0)
                break;
            p += 32;
        }
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

namespace {

// Whole-buffer conversion with glibc's iconv; empty when a byte sequence is invalid.
std::optional<QByteArray> ConvertToUtf8(const QByteArray& raw, const char* encoding)
{
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out;
    // One byte of CP932 or CP1252 never takes more than three bytes of UTF-8.
    out.resize(raw.size() * 3 + 4);
    char* in = const_cast<char*>(raw.constData());
    std::size_t inLeft = static_cast<std::size_t>(raw.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    const bool ok = result != static_cast<std::size_t>(-1)
        && iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!ok)
        return std::nullopt;
    out.resize(outPtr - out.data());
    return out;
}

} // namespace

QByteArray DecodeToUtf8(const QByteArray& raw)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    if (raw.startsWith(Bom))
        return raw.mid(3);
    if (IsValidUtf8(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size()))))
        return raw;

    if (const auto japanese = ConvertToUtf8(raw, "CP932")) {
        if (japanese->contains("番号") && japanese->contains("日時"))
            return *japanese;
    }
    if (const auto western = ConvertToUtf8(raw, "CP1252"))
        return *western;
    // Bytes that CP1252 leaves undefined stand for themselves, as on Windows.
    return QString::fromLatin1(raw).toUtf8();
}

} // namespace CsvText
