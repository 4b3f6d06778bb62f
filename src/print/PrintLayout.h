#pragma once

#include <QFont>

class QPaintDevice;

// Where the printed lines go on a page. Lengths in millimetres from the top left corner
// of the device's printable area.
struct PrintLayout {
    double left = 20.0;
    double right = 0.0;
    double top = 20.0;
    double bottom = 0.0;
    double cursor_y = 20.0;
    double line_height = 0.0; // a row of the list
    double date_width = 50.0;
    double value_width = 30.0;
    double table_left = 20.0;

    double page_width = 0.0;  // printable width
    double page_height = 0.0; // printable height
    double text_height = 0.0; // advance of one line of the information block
    double list_text_height = 0.0;

    // Gap left between the information block and what follows it.
    static constexpr double BlockGap = 5.0;
    static constexpr double FontPointSize = 10.5;
    // Small enough for 60 rows on an A4 page, large enough to read.
    static constexpr double ListPointSize = 8.0;

    static QFont PrintFont();
    static QFont ListFont();
    // Measures the device and the print font on it; cursor_y = top.
    static PrintLayout For(QPaintDevice& device);
};
