#include "MainFormGeometry.h"

#include <QRegularExpression>
#include <algorithm>

namespace MainFormGeometry {

std::optional<double> LeadingNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QRect DefaultRect(const QRect& available)
{
    const int width = available.width() * 9 / 10;
    const int height = available.height() * 9 / 10;
    return QRect(available.left() + (available.width() - width) / 2,
                 available.top() + (available.height() - height) / 2, width, height);
}

QRect Fit(std::optional<int> width, std::optional<int> height, std::optional<int> top,
          std::optional<int> left, const QRect& available)
{
    const QRect fallback = DefaultRect(available);
    // A size of 0 or below is no window at all.
    const int w = std::min(width && *width > 0 ? *width : fallback.width(), available.width());
    const int h = std::min(height && *height > 0 ? *height : fallback.height(), available.height());
    int x = left ? *left : fallback.left();
    int y = top ? *top : fallback.top();
    x = std::clamp(x, available.left(), available.left() + available.width() - w);
    y = std::clamp(y, available.top(), available.top() + available.height() - h);
    return QRect(x, y, w, h);
}

} // namespace MainFormGeometry
