/*
 * Formats doubles as text. General gives up to 15 significant digits. Pattern rounds half up to as
 * many decimals as the pattern has characters after its point. LeadingNumber hands Latin-1 text to
 * LeadingNumber::Read.
 */
#include "NumberFormat.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace NumberFormat {

QString General(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // 0.1 gives "0.1" and 1e20 gives "1e+20"; -0 never gets here because it compares equal to 0.
    return QString::number(value, 'g', 15);
}

QString Pattern(double value, QStringView pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    // Only the point's position counts: "0.00" gives 2 decimals, and a pattern without a point
    // gives 0.
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    if (!std::isfinite(value))
        return QString::number(value);

    // 15 significant digits as "d.dddddddddddddde±x".
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(e);
    digits.remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();

    // Digits of the integer part and of the decimals, as a plain digit string with
    // `integerDigits` digits before the point.
    int integerDigits = exponent + 1;
    // Values below 1 get zeros in front. For 0.004 the exponent is -3, so three zeros are
    // prepended to the digits and one integer digit remains.
    if (integerDigits < 1) {
        digits.prepend(QString(1 - integerDigits, u'0'));
        integerDigits = 1;
    }
    const int keep = integerDigits + decimals;
    if (digits.size() < keep)
        digits.append(QString(keep - digits.size(), u'0'));

    // The first dropped digit decides the rounding; when no digits were dropped, there is no
    // rounding.
    const bool roundUp = digits.size() > keep && digits.at(keep) >= u'5';
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry through all nines adds a digit: 9.995 with "0.00" becomes digits 1000 and
        // "10.00".
        if (i < 0) {
            digits.prepend(u'1');
            ++integerDigits;
        }
    }

    QString out = digits.left(integerDigits);
    // Leading zeros beyond the one before the point go.
    while (out.size() > 1 && out.front() == u'0')
        out.remove(0, 1);
    if (decimals > 0)
        out += u'.' + digits.mid(integerDigits);

    // A value that rounds to all zeros loses its sign: -0.001 with "0.00" gives "0.00", not
    // "-0.00".
    const bool allZero = std::all_of(digits.cbegin(), digits.cend(),
                                     [](QChar c) { return c == u'0'; });
    if (value < 0 && !allZero)
        out.prepend(u'-');
    return out;
}

std::optional<::LeadingNumber::Number> LeadingNumber(QStringView text, ::LeadingNumber::Form form,
                                                    ::LeadingNumber::Blanks blanks)
{
    // Characters outside Latin-1 do not survive this conversion, so only Latin-1 text is read
    // faithfully.
    const QByteArray latin1 = text.toLatin1();
    return ::LeadingNumber::Read(std::string_view(latin1.constData(), static_cast<std::size_t>(latin1.size())),
                                 form, blanks);
}

} // namespace NumberFormat
