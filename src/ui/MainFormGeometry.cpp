/*
 * Reads stored sizes and fits them to the screen, and cascades, places or tiles child windows
 * around the device panel, using only rectangle arithmetic. FreeArea, CascadeRect and
 * NewWindowRect all end in PlaceInside, which keeps a rectangle inside a free area. FreeArea and
 * TileRects both split the work area with SideRegions into the strips right of, left of, below and
 * above the panel. No state is kept between calls: each function works from its arguments.
 */
#include "MainFormGeometry.h"

#include "NumberFormat.h"

#include <algorithm>
#include <limits>

namespace MainFormGeometry {
namespace {

// The parts of `area` right of, left of, below and above `panel`, each across the area.
QList<QRect> SideRegions(const QRect& area, const QRect& panel)
{
    // The panel is clipped to the area first, so a panel reaching past an edge leaves no strip on
    // that side. The order right, left, below, above settles ties in FreeArea, which keeps the
    // first of two equal areas.
    const QRect cut = panel.intersected(area);
    QList<QRect> sides{
        QRect(QPoint(cut.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(cut.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), cut.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), cut.top() - 1)),
    };
    // A panel flush with an edge leaves that strip with no width or height; it is dropped so no
    // caller picks it.
    sides.removeIf([](const QRect& side) { return side.isEmpty(); });
    return sides;
}

bool Holds(const QRect& rect, QSize least)
{
    // A least size of 0 still asks for one pixel, so an empty strip never holds a window.
    return rect.width() >= std::max(1, least.width()) && rect.height() >= std::max(1, least.height());
}

// The product is 64-bit, so comparing the areas of large rectangles cannot overflow int.
qint64 AreaOf(const QRect& rect)
{
    return qint64{rect.width()} * rect.height();
}

// One column of a tile grid: capacity is how many rows of the least height fit in rect, and rows
// is how many windows it gets. Every column starts with one.
struct TileColumn {
    QRect rect;
    int capacity = 0;
    int rows = 1;
};

// `columns` columns of equal width over `region`; one that reaches into the panel keeps
// the longer of its parts above and below it.
QList<TileColumn> ColumnsOf(const QRect& region, int columns, const std::optional<QRect>& panel, int leastHeight)
{
    QList<TileColumn> result;
    for (int j = 0; j < columns; ++j) {
        // Integer edges, so the widths add up to the whole region without a gap.
        const int left = region.left() + region.width() * j / columns;
        // Example: a region 1000 wide from 0 in 3 columns gives edges 0, 333, 666 and 1000, so
        // widths 333, 333 and 334.
        const int right = region.left() + region.width() * (j + 1) / columns;
        QRect column(left, region.top(), right - left, region.height());
        if (panel && panel->intersects(column)) {
            // When the panel starts above the column, above ends one pixel before the column's top
            // and has height 0; below does the same when the panel reaches past the column's
            // bottom. Ties keep the part above.
            const QRect above(column.topLeft(), QPoint(column.right(), std::max(column.top(), panel->top()) - 1));
            const QRect below(QPoint(column.left(), std::min(column.bottom(), panel->bottom()) + 1),
                              column.bottomRight());
            column = std::max(0, above.height()) >= std::max(0, below.height()) ? above : below;
        }
        // Capacity rounds down; a column left with no height gets 0, which makes TileRects reject
        // the grid.
        result.append({column, std::max(0, column.height()) / std::max(1, leastHeight)});
    }
    return result;
}

} // namespace

std::optional<double> LeadingNumber(const QString& text)
{
    const auto number = NumberFormat::LeadingNumber(text);
    // An out-of-range number counts as none, so such a stored text falls back like a missing one.
    if (!number || !number->inRange)
        return std::nullopt;
    return number->value;
}

QRect DefaultRect(const QRect& available)
{
    // Example: an available area of 1920 x 1040 at the origin gives 1728 x 936 at (96, 52).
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
    // Because w is never wider than the area, the clamp range is never inverted. Example: an area
    // from 0 to 1920, a stored left of 1500 and w 800 put x at 1120.
    x = std::clamp(x, available.left(), available.left() + available.width() - w);
    y = std::clamp(y, available.top(), available.top() + available.height() - h);
    return QRect(x, y, w, h);
}

QRect FreeArea(const QRect& area, const std::optional<QRect>& panel, QSize least)
{
    // With no panel, or a panel outside the area, the panel takes nothing from it.
    if (!panel || !panel->intersects(area))
        return area;
    // A window larger than the whole area scrolls wherever it goes: it needs the room the
    // area has.
    const QSize need = least.boundedTo(area.size());
    std::optional<QRect> best;
    // Strict > keeps the earlier of two strips of equal area, in the order SideRegions gives.
    for (const QRect& side : SideRegions(area, *panel)) {
        if (Holds(side, need) && (!best || AreaOf(side) > AreaOf(*best)))
            best = side;
    }
    return best.value_or(area);
}

QRect PlaceInside(QSize wanted, const QRect& free, QPoint offset)
{
    // Example: wanted 800 x 600 in a free area of 500 x 400 at (100, 0) with offset (50, 50)
    // becomes 500 x 400 at (100, 0). A window that fills the area loses its offset.
    const int w = std::clamp(wanted.width(), 1, std::max(1, free.width()));
    const int h = std::clamp(wanted.height(), 1, std::max(1, free.height()));
    const int x = std::clamp(free.left() + offset.x(), free.left(), free.left() + free.width() - w);
    const int y = std::clamp(free.top() + offset.y(), free.top(), free.top() + free.height() - h);
    return QRect(x, y, w, h);
}

QRect CascadeRect(int index, int count, const QRect& free, int step, QSize least)
{
    // A count of 0 or below is treated as one window.
    const int n = std::max(1, count);
    // Fewer steps when all of them would squeeze a window below its least size: the
    // cascade then starts again at the top left.
    const int roomX = std::max(0, free.width() - least.width());
    const int roomY = std::max(0, free.height() - least.height());
    // Example: free 1000 x 700, least 400 x 300, step 30 and count 20. The room allows 21 steps
    // across and 14 down, so there are 14 steps. Each window is 610 x 310, window 15 sits at
    // offset (30, 30), and the last step ends exactly at the free area's bottom right.
    const int steps = std::max(1, std::min({n, roomX / std::max(1, step) + 1, roomY / std::max(1, step) + 1}));
    const QSize size(free.width() - (steps - 1) * step, free.height() - (steps - 1) * step);
    const int k = index % steps;
    return PlaceInside(size, free, QPoint(k * step, k * step));
}


QRect NewWindowRect(QSize wanted, const QRect& free, QSize least, int step, const QList<QPoint>& taken)
{
    const int s = std::max(1, step);
    const QSize floor = least.boundedTo(free.size());
    // stepsX and stepsY count how many steps fit before a window of floor size would leave the
    // free area.
    const int stepsX = std::max(0, free.width() - floor.width()) / s;
    const int stepsY = std::max(0, free.height() - floor.height()) / s;
    const auto at = [&](int a, int b) {
        const QSize room(free.width() - a * s, free.height() - b * s);
        // a and b never exceed stepsX and stepsY, so room is at least floor. The size therefore
        // lies between floor and room, and the top left lands exactly a and b steps in.
        return PlaceInside(wanted.expandedTo(floor).boundedTo(room), free, QPoint(a * s, b * s));
    };
    // The cascade's own diagonal first, then the diagonals beside it, right and below by turns.
    for (int shift = 0; shift <= std::max(stepsX, stepsY); ++shift) {
        for (const QPoint side : {QPoint(shift, 0), QPoint(0, shift)}) {
            // Example: with 20 steps across and 13 down, the main diagonal has 14 corners, the
            // diagonal shifted right by one has 14 and the one shifted down by one has 13. Shift 0
            // runs once, since both of its sides are the same diagonal.
            for (int k = 0; k + side.x() <= stepsX && k + side.y() <= stepsY; ++k) {
                const QRect rect = at(k + side.x(), k + side.y());
                if (!taken.contains(rect.topLeft()))
                    return rect;
            }
            if (shift == 0)
                break;
        }
    }
    // Every corner is taken, so the number of windows walks the main diagonal again and repeated
    // calls still spread out.
    const int k = static_cast<int>(taken.size()) % (std::min(stepsX, stepsY) + 1);
    return at(k, k);
}

std::optional<QList<QRect>> TileRects(int count, const QRect& area, const std::optional<QRect>& panel, QSize least)
{
    // No windows gives an empty grid, not a failure.
    if (count < 1)
        return QList<QRect>{};
    const QSize need = least.expandedTo(QSize(1, 1));
    QList<QRect> regions{area};
    // In the whole area, ColumnsOf cuts the columns that reach into the panel. The side strips lie
    // outside the panel, so their columns stay whole.
    if (panel && panel->intersects(area))
        regions += SideRegions(area, *panel);

    std::optional<QList<QRect>> best;
    qint64 bestShare = 0;
    qint64 bestUsed = 0;
    for (const QRect& region : regions) {
        // More columns than width / least width would be too narrow, and more than count would
        // leave columns empty.
        const int widest = std::min(count, region.width() / need.width());
        for (int columns = 1; columns <= widest; ++columns) {
            QList<TileColumn> grid = ColumnsOf(region, columns, panel, need.height());
            int capacity = 0;
            for (const TileColumn& column : grid)
                capacity += column.capacity;
            const bool eachHoldsOne = std::all_of(grid.begin(), grid.end(),
                                                  [](const TileColumn& column) { return column.capacity > 0; });
            if (!eachHoldsOne || capacity < count)
                continue;
            // Each further window goes where it leaves the tallest windows.
            for (int placed = columns; placed < count; ++placed) {
                // Row heights are compared as height / (rows + 1) by cross-multiplying, so no
                // division is needed; ties keep the leftmost column. Example: columns 600 and 400
                // high, holding 4 and 2 rows, with 4 windows. The third window goes left (300
                // against 200) and the fourth goes left again (a tie at 200), giving 3 rows of 200
                // and 1 of 400.
                TileColumn* taller = nullptr;
                for (TileColumn& column : grid) {
                    if (column.rows < column.capacity
                        && (taller == nullptr
                            || qint64{column.rect.height()} * (taller->rows + 1)
                                   > qint64{taller->rect.height()} * (column.rows + 1)))
                        taller = &column;
                }
                // taller is never null here, because capacity was checked to reach count.
                ++taller->rows;
            }
            qint64 share = std::numeric_limits<qint64>::max();
            qint64 used = 0;
            for (const TileColumn& column : grid) {
                // share is the area of the smallest window, with its row height rounded down.
                share = std::min(share, qint64{column.rect.width()} * (column.rect.height() / column.rows));
                used += AreaOf(column.rect);
            }
            // Between equal shares, the one that uses more of the area, then the one with
            // more windows side by side.
            if (best && (share < bestShare || (share == bestShare && used < bestUsed)))
                continue;
            // Rows are split with integer edges, as the columns are, so a column's windows cover
            // it with no gap.
            QList<QRect> rects;
            for (const TileColumn& column : grid) {
                const QRect& r = column.rect;
                for (int i = 0; i < column.rows; ++i) {
                    const int top = r.top() + r.height() * i / column.rows;
                    const int bottom = r.top() + r.height() * (i + 1) / column.rows;
                    rects.append(QRect(r.left(), top, r.width(), bottom - top));
                }
            }
            // Equal share and equal use replace the earlier grid, so the later one is kept: more
            // columns within a region, or a later strip.
            best = rects;
            bestShare = share;
            bestUsed = used;
        }
    }
    // This stays empty when no region has a column count whose columns each hold a window and
    // together hold count.
    return best;
}

} // namespace MainFormGeometry
