#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What a PDF file says and shows, read with poppler's pdftotext and pdftoppm.
namespace PdfText {

// One text per page; empty when the file cannot be read.
QStringList Pages(const QString& pdfPath);

// The page's lines with surrounding blanks removed, empty lines left out.
QStringList Lines(const QString& pageText);

// Page `page` (1 for the first) rendered at `dpi`; null when it cannot be rendered.
QImage PageImage(const QString& pdfPath, int page, int dpi);

// A word of a page and its box in points from the page's top left corner.
struct Word {
    QString text;
    QRectF box;
};

// The words of page `page` (1 for the first), read with pdftotext -bbox.
QList<Word> Words(const QString& pdfPath, int page);

// How many raster images the file holds (pdfimages -list); -1 when it cannot be read.
int ImageCount(const QString& pdfPath);

// A rendered pixel is near the colour that was printed (images are compressed in the file).
bool NearColour(QRgb pixel, QColor expected);

// Some pixel of a rendered page is near `colour`.
bool HasColour(const QImage& page, const QColor& colour);

// Rows of a rendered page that a dark line crosses for more than half its width: frames
// and rules.
QList<int> DarkRows(const QImage& page);

} // namespace PdfText
