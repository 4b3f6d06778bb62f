#pragma once

#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// What the tests read back from printed pages.
namespace PrintTest {

// Every page ends with the footer: the name, "page N of M" and the print date.
inline void ExpectFooters(const QStringList& pages, const QString& name, const QString& printed)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList lines = PdfText::Lines(pages[i]);
        ASSERT_FALSE(lines.isEmpty()) << "page " << i + 1;
        const QString footer = lines.back();
        const QString page = QStringLiteral("page %1 of %2").arg(i + 1).arg(pages.size());
        EXPECT_TRUE(footer.contains(page)) << "page " << i + 1 << ": " << footer.toStdString();
        EXPECT_TRUE(footer.contains(QStringLiteral("Printed ") + printed)) << footer.toStdString();
        EXPECT_TRUE(footer.startsWith(name)) << footer.toStdString();
    }
}

// The lines of a page that are rows of the list: a sample number, then its time stamp.
inline QStringList ListRows(const QString& page)
{
    static const QRegularExpression row(QStringLiteral("^\\d+\\s+\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    QStringList rows;
    for (const QString& line : PdfText::Lines(page)) {
        if (row.match(line).hasMatch())
            rows << line;
    }
    return rows;
}

// The row of sample `sample` with its stamp is printed.
inline bool HasRow(const QStringList& rows, int sample, const QString& stamp)
{
    const QRegularExpression form(QStringLiteral("^%1\\s+%2(\\s|$)").arg(sample).arg(QRegularExpression::escape(stamp)));
    return std::any_of(rows.begin(), rows.end(), [&](const QString& line) { return form.match(line).hasMatch(); });
}

// The names of the fonts a PDF file uses (pdffonts).
inline QStringList FontNames(const QString& pdfPath)
{
    QProcess tool;
    tool.start(QStringLiteral("pdffonts"), {pdfPath});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    QStringList names;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

inline bool UsesBoldFont(const QString& pdfPath)
{
    const QStringList names = FontNames(pdfPath);
    return std::any_of(names.begin(), names.end(), [](const QString& name) { return name.contains(QStringLiteral("Bold")); });
}

} // namespace PrintTest
