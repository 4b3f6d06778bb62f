#pragma once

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

// The part of the work area `area` that a new or arranged data window gets: the wider side
// beside the device panel when it is at least `leastWidth` wide, else the whole area.
QRect FreeArea(const QRect& area, const std::optional<QRect>& panel, int leastWidth);

// A window that would be `wanted` large, `offset` from the free area's top left corner:
// no larger than the free area and wholly inside it.
QRect PlaceInside(QSize wanted, const QRect& free, QPoint offset = {});

// Cascaded windows in `free`: window i of `count` is `step` further right and down than
// the one before, all of one size that leaves every title bar visible (never below `least`
// while the area allows it).
QRect CascadeRect(int index, int count, const QRect& free, int step, QSize least);

} // namespace MainFormGeometry
