/*
 * Turns a list of names into message lines: long names are cut in the middle, and names past the
 * shown count are summed up in one last line.
 */
#include "FileNameList.h"

namespace FileNameList {

namespace {

QString ShortName(const QString& name)
{
    if (name.size() <= NameLength)
        return name;
    // With NameLength 80, the result is 39 head characters, the ellipsis and 40 tail characters,
    // 80 in all.
    const qsizetype head = (NameLength - 1) / 2;
    return name.left(head) + QChar(0x2026) + name.right(NameLength - 1 - head);
}

} // namespace

QString Shortened(const QStringList& names, int shown)
{
    QStringList lines;
    for (qsizetype i = 0; i < names.size() && i < shown; ++i)
        lines << ShortName(names.at(i));
    if (names.size() > shown)
        lines << QStringLiteral("and %1 more").arg(names.size() - shown);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace FileNameList
