#pragma once

#include <QColor>
#include <QImage>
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

// A rendered pixel is near the colour that was printed (images are compressed in the file).
bool NearColour(QRgb pixel, QColor expected);

} // namespace PdfText
