/*
 * Draws the page footer: a rule over three texts, with positions worked out in millimetres from
 * PrintLayout and converted to the painter's device dots.
 */
#include "PageFooter.h"

#include "PrintLayout.h"
#include "ReportText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace PageFooter {
namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double FooterPoints = 8.0;
constexpr double FooterHeight = 8.0; // mm
constexpr double Gap = 3.0;          // mm between the three texts

} // namespace

QString PageText(int page, int pages)
{
    return QStringLiteral("page %1 of %2").arg(page).arg(pages);
}

QString DateText(double printDate)
{
    return QStringLiteral("Printed ") + ReportText::Stamp(printDate);
}

void Paint(QPainter& painter, const PrintLayout& layout, const Content& content, int page, int pages)
{
    QPaintDevice* device = painter.device();
    // Without a device there is no resolution to convert millimetres with, so nothing is drawn.
    if (!device)
        return;
    const double dotsX = device->logicalDpiX() / MillimetresPerInch;
    const double dotsY = device->logicalDpiY() / MillimetresPerInch;
    // Centres the 8 mm strip in the bottom margin: page_height 297 and bottom 277 put its top at
    // 277 + (20 - 8) / 2 = 283 mm.
    const double top = layout.bottom + (layout.page_height - layout.bottom - FooterHeight) / 2;
    const QRectF area(layout.left * dotsX, top * dotsY, (layout.right - layout.left) * dotsX, FooterHeight * dotsY);

    QFont font = PrintLayout::PrintFont();
    font.setPointSizeF(FooterPoints);
    const QFontMetricsF metrics(font, device);
    const QString pageText = PageText(page, pages);
    const QString dateText = DateText(content.print_date);
    // A long name gives way to the page number and the date, never the other way round.
    const double nameRoom = area.width() / 2 - metrics.horizontalAdvance(pageText) / 2 - Gap * dotsX;
    const QString name = metrics.elidedText(content.name, Qt::ElideMiddle, std::max(0.0, nameRoom));

    painter.save();
    // A pen of width 0 draws a one-dot line whatever the resolution.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(area.topLeft(), area.topRight());
    painter.setFont(font);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // All three texts share the full area and differ only in alignment, so only the shortened name
    // keeps them apart.
    painter.drawText(area, flags | Qt::AlignLeft, name);
    painter.drawText(area, flags | Qt::AlignHCenter, pageText);
    painter.drawText(area, flags | Qt::AlignRight, dateText);
    painter.restore();
}

} // namespace PageFooter
