#pragma once

class QPaintDevice;

// The window sizes of the design are in twips (1/1440 inch); the screen's logical
// resolution turns them into pixels.
namespace Twips {

int ToPixelsX(double twips, const QPaintDevice& device);
int ToPixelsY(double twips, const QPaintDevice& device);
double FromPixelsX(int pixels, const QPaintDevice& device);
double FromPixelsY(int pixels, const QPaintDevice& device);

} // namespace Twips
