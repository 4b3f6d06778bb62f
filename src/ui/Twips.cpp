#include "Twips.h"

#include <QPaintDevice>
#include <cmath>

namespace Twips {
namespace {

constexpr double PerInch = 1440.0;

} // namespace

int ToPixelsX(double twips, const QPaintDevice& device)
{
    return static_cast<int>(std::lround(twips * device.logicalDpiX() / PerInch));
}

int ToPixelsY(double twips, const QPaintDevice& device)
{
    return static_cast<int>(std::lround(twips * device.logicalDpiY() / PerInch));
}

double FromPixelsX(int pixels, const QPaintDevice& device)
{
    return pixels * PerInch / device.logicalDpiX();
}

double FromPixelsY(int pixels, const QPaintDevice& device)
{
    return pixels * PerInch / device.logicalDpiY();
}

} // namespace Twips
