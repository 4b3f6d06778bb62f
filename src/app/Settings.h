#pragma once

#include <QString>
#include <QVariant>

// Every key of the per-user settings store, spelled once.
namespace SettingsKey {
inline constexpr char AppSection[] = "Kelvarin Control";
inline constexpr char TempMode[] = "TempMode";
inline constexpr char DirPath[] = "DirPath";
inline constexpr char MainFormSection[] = "MainForm";
inline constexpr char DataFormSection[] = "DataForm";
inline constexpr char SizeW[] = "SizeW";
inline constexpr char SizeH[] = "SizeH";
inline constexpr char PosiT[] = "PosiT";
inline constexpr char PosiL[] = "PosiL";
// The interval of the last real-time recording started: its value and unit (0 s, 1 min).
inline constexpr char RealStartFormSection[] = "RealStartForm";
inline constexpr char RealInterval[] = "Interval";
inline constexpr char RealIntervalUnit[] = "IntervalUnit";
} // namespace SettingsKey

// Per-user store (INI format under the user's configuration folder, application name
// "Kelvarin Control"). Values are text.
namespace Settings {

// Tests and the simulator point the store at a folder of their own.
void SetStorageFolder(const QString& folder);
QString FilePath();

QString Read(const QString& section, const QString& key, const QString& fallback = {});
void Write(const QString& section, const QString& key, const QString& value);

} // namespace Settings
