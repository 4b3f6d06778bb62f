#pragma once

#include <QString>
#include <QStringList>

// File names in a message: a name too long for a message box is cut in its middle, and a
// long list shows its first few names and "and N more", so no message grows with what a
// user or another program handed in.
namespace FileNameList {

inline constexpr int ShownNames = 5;
inline constexpr int NameLength = 80;

// The names one per line ("\r\n" between them).
QString Shortened(const QStringList& names, int shown = ShownNames);

} // namespace FileNameList
