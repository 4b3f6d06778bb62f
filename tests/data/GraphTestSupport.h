#pragma once

#include "DataSet.h"
#include "DateTimeValue.h"
#include "DateView.h"
#include "GraphDraw.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <initializer_list>
#include <vector>

namespace GraphTest {

inline const QColor Black{0, 0, 0};
inline const QColor Grid{80, 80, 80};
inline const QColor Cyan{0, 255, 255};
inline const QColor White{255, 255, 255};
inline const QColor Red{255, 0, 0};

// A data set of one channel of `kind`; marks default to 1 for the first sample and 0 after.
inline DataSet MakeData(const std::vector<double>& stamps, const std::vector<double>& values, int kind = 11,
                        std::vector<int> marks = {})
{
    std::vector<double> dates{0.0};
    dates.insert(dates.end(), stamps.begin(), stamps.end());
    std::vector<double> channel{static_cast<double>(kind)};
    channel.insert(channel.end(), values.begin(), values.end());
    if (marks.empty()) {
        marks.assign(stamps.size(), 0);
        if (!marks.empty())
            marks[0] = 1;
    }
    marks.insert(marks.begin(), 0);
    DataSet data;
    data.AllDataSet({channel}, dates, marks, DataFormFile, {});
    return data;
}

// Stamps `count` samples `step` days apart from `start`.
inline std::vector<double> EvenStamps(double start, int count, double step)
{
    std::vector<double> stamps;
    for (int i = 0; i < count; ++i)
        stamps.push_back(start + i * step);
    return stamps;
}

inline QColor PixelAt(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return QColor();
    return QColor(image.pixel(x, y)).toRgb();
}

// Keeps a picture a test drew in the build folder, for a person to look at.
inline void SavePicture(const QImage& image, const QString& name)
{
    const QDir dir(QStringLiteral(KELVARIN_TEST_PICTURES));
    dir.mkpath(QStringLiteral("."));
    image.save(dir.filePath(name + QStringLiteral(".png")));
}

inline int CountPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    const QRect box = area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += PixelAt(image, x, y) == colour ? 1 : 0;
    return count;
}

// Pixels of drawn text: text is smoothed, so its pixels are light rather than all white.
inline int CountTextPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect box = area.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += qGray(image.pixel(x, y)) > 128 && qRed(image.pixel(x, y)) == qBlue(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace GraphTest
