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

} // namespace MainFormGeometry
