#include "MainFormGeometry.h"

#include "NumberFormat.h"

#include <algorithm>

namespace MainFormGeometry {

std::optional<double> LeadingNumber(const QString& text)
{
    const auto number = NumberFormat::LeadingNumber(text);
    if (!number || !number->inRange)
        return std::nullopt;
    return number->value;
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

QRect FreeArea(const QRect& area, const std::optional<QRect>& panel, int leastWidth)
{
    if (!panel || !panel->intersects(area))
        return area;
    const QRect left(area.left(), area.top(), panel->left() - area.left(), area.height());
    const QRect right(panel->right() + 1, area.top(), area.right() - panel->right(), area.height());
    const QRect wider = right.width() >= left.width() ? right : left;
    return wider.width() >= std::max(1, leastWidth) ? wider : area;
}

QRect PlaceInside(QSize wanted, const QRect& free, QPoint offset)
{
    const int w = std::clamp(wanted.width(), 1, std::max(1, free.width()));
    const int h = std::clamp(wanted.height(), 1, std::max(1, free.height()));
    const int x = std::clamp(free.left() + offset.x(), free.left(), free.left() + free.width() - w);
    const int y = std::clamp(free.top() + offset.y(), free.top(), free.top() + free.height() - h);
    return QRect(x, y, w, h);
}

QRect CascadeRect(int index, int count, const QRect& free, int step, QSize least)
{
    const int n = std::max(1, count);
    // Fewer steps when all of them would squeeze a window below its least size: the
    // cascade then starts again at the top left.
    const int roomX = std::max(0, free.width() - least.width());
    const int roomY = std::max(0, free.height() - least.height());
    const int steps = std::max(1, std::min({n, roomX / std::max(1, step) + 1, roomY / std::max(1, step) + 1}));
    const QSize size(free.width() - (steps - 1) * step, free.height() - (steps - 1) * step);
    const int k = index % steps;
    return PlaceInside(size, free, QPoint(k * step, k * step));
}

} // namespace MainFormGeometry
