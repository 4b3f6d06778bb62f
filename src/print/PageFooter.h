#pragma once

#include <QString>

class QPainter;
struct PrintLayout;

// The line at the foot of every printed page: what was printed, when, and which page of
// how many, so that loose pages can be put back together.
namespace PageFooter {

struct Content {
    QString name;            // the file's name, or the window's for data never saved
    double print_date = 0.0; // date-time
};

// "page 2 of 5".
QString PageText(int page, int pages);
// "Printed 2024/03/05 14:30:00".
QString DateText(double printDate);

// Draws the footer into the bottom margin of `layout`'s page: a rule, the name at the left,
// the page in the middle, the print date at the right. `painter` paints in device dots.
void Paint(QPainter& painter, const PrintLayout& layout, const Content& content, int page, int pages);

} // namespace PageFooter
