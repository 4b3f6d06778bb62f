#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// Size and position of the main window as stored ("SizeW", "SizeH", "PosiT", "PosiL", in
// twips) and as placed on the screen.
namespace MainFormGeometry {

// The leading number of a stored text ("12345", "12345.5", "1.2E+04", "300abc"); none when
// the text does not start with one.
std::optional<double> LeadingNumber(const QString& text);

// First start: 90 % of the available area in each direction, centred.
QRect DefaultRect(const QRect& available);

// The stored values (pixels; a missing or unusable one is empty) over the default, then
// kept on the available area: a window larger than the area shrinks to it, one that lies
// partly or wholly outside moves in.
QRect Fit(std::optional<int> width, std::optional<int> height, std::optional<int> top,
          std::optional<int> left, const QRect& available);

// The part of the work area `area` that a new or arranged data window gets: of the parts
// beside, below and above the device panel, the largest that holds `least` (as far as the
// area itself does); the whole area when none does.
QRect FreeArea(const QRect& area, const std::optional<QRect>& panel, QSize least);

// A window that would be `wanted` large, `offset` from the free area's top left corner:
// no larger than the free area and wholly inside it.
QRect PlaceInside(QSize wanted, const QRect& free, QPoint offset = {});

// Cascaded windows in `free`: window i of `count` is `step` further right and down than
// the one before, all of one size that leaves every title bar visible (never below `least`
// while the area allows it).
QRect CascadeRect(int index, int count, const QRect& free, int step, QSize least);

// A new window in `free`: on the first step of a cascade (each `step` further right and
// down) whose top left corner no other window (`taken`) has, `wanted` large where that
// leaves it inside `free`, smaller where the step needs the room, never below `least` while
// `free` allows. Only a work area too small for another step puts it on a taken corner.
QRect NewWindowRect(QSize wanted, const QRect& free, QSize least, int step, const QList<QPoint>& taken);

// Tiled windows: `count` windows of at least `least` in columns of equal width over `area`,
// beside the panel (which keeps its place) or also below it, where a column that reaches
// into the panel starts. Of the grids that fit, the one whose smallest window is largest
// (with more windows side by side where that ties); none when no grid holds them all (they
// are cascaded then).
std::optional<QList<QRect>> TileRects(int count, const QRect& area, const std::optional<QRect>& panel, QSize least);

} // namespace MainFormGeometry
