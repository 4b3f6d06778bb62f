/*
 * Measures a paint device in millimetres and derives the page edges, the text heights and the list
 * row height used for printing.
 */
#include "PrintLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace {

constexpr double Margin = 20.0;
constexpr double MillimetresPerInch = 25.4;
constexpr double RowHeightPerTextHeight = 1.2;

} // namespace

QFont PrintLayout::PrintFont()
{
    QFont font;
    font.setPointSizeF(FontPointSize);
    return font;
}

QFont PrintLayout::ListFont()
{
    QFont font;
    font.setPointSizeF(ListPointSize);
    return font;
}

PrintLayout PrintLayout::For(QPaintDevice& device)
{
    PrintLayout layout;
    const double dotsPerMmX = device.logicalDpiX() / MillimetresPerInch;
    const double dotsPerMmY = device.logicalDpiY() / MillimetresPerInch;
    // Dots divided by dots per millimetre give millimetres; at 600 dpi one millimetre is about
    // 23.6 dots.
    layout.page_width = device.width() / dotsPerMmX;
    layout.page_height = device.height() / dotsPerMmY;
    // The right and bottom edges leave a 20 mm margin, as left and top do by default.
    layout.right = layout.page_width - Margin;
    layout.bottom = layout.page_height - Margin;

    const QFontMetricsF metrics(PrintFont(), &device);
    layout.text_height = metrics.height() / dotsPerMmY;
    layout.list_text_height = QFontMetricsF(ListFont(), &device).height() / dotsPerMmY;
    // List rows are 1.2 list-text heights tall, which leaves room above and below the text.
    layout.line_height = RowHeightPerTextHeight * layout.list_text_height;
    layout.cursor_y = layout.top;
    return layout;
}
