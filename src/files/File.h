#pragma once

#include "HardStatus.h"
#include "Recording.h"

#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMimeData;

// The CSV data file: save a data set, read one back, and the remembered folder.
namespace File {

// What the reader hands over: a recording of origin File, not completed yet, whose
// `data_type` holds element 0 only (the file keeps no marks) and whose notices say what the
// reader changed or left out ("line 20 is incomplete and was left out", where time goes
// back); empty for a file read as it stands. Recording::Share() completes and shares it
// without copying the arrays.
using CsvData = Recording;

// Files with more lines than this are refused.
inline constexpr int MaxLineCount = 1000001;
// Larger files are refused before a byte is read: the widest row this program writes
// (number, time stamp and three 15-digit values, about 100 bytes) on every line, with room
// to spare for rows written elsewhere.
inline constexpr qint64 MaxRowBytes = 128;
inline constexpr qint64 MaxFileBytes = MaxLineCount * MaxRowBytes;
// No logger records more channels; a file with more channel columns is refused.
inline constexpr std::size_t MaxChannels = 3;

// Writes the file, replacing any earlier one only when the whole file is on disk; the
// earlier file stays as it was otherwise. `why` gets the system's reason for a failure.
bool CsvFileSave(const QString& path,
                 const std::vector<std::vector<double>>& add_data,
                 const std::vector<double>& set_date,
                 int data_form_type,
                 const HardStatus& hard_stat,
                 QString* why = nullptr);

// The file's bytes as CsvFileSave writes them.
QByteArray CsvFileBytes(const std::vector<std::vector<double>>& add_data,
                        const std::vector<double>& set_date,
                        int data_form_type,
                        const HardStatus& hard_stat);

// Called before the lines are split and after every 1000 lines, so a window can let
// pending events run during a long read.
using ReadYield = std::function<void()>;

// Reads a data file. `out` changes only when the result is true; otherwise `why` says why
// the file was refused ("line 12: the value "1e309" is out of range"). Only a regular file
// of at most MaxFileBytes is read, into memory; a file that changes while it is read is
// refused ("the file changed while it was read").
bool CsvFileRead(const QString& path, CsvData& out, const ReadYield& yield = {},
                 QString* why = nullptr);
// The same for bytes already in memory; `fileName` goes to the status record's source file slot.
bool CsvDataParse(const QByteArray& bytes, const QString& fileName, CsvData& out,
                  const ReadYield& yield = {}, QString* why = nullptr);

// The text with each control character shown as "?", so that a file's bytes reach no terminal
// or message box as commands.
QString MaskControls(QString text);

// The part of a path after its last separator. Both "\" (paths written on Windows) and
// "/" count.
QString FileNameOfPath(const QString& path);

struct DropActions {
    std::function<void()> progressStart;
    std::function<bool(const QString&)> open;
    std::function<void()> progressEnd;
};
// Opens every dropped file in list order inside one progress bracket; results are
// ignored. A drop without files does nothing.
void CsvDropFiles(const QStringList& paths, const DropActions& actions);
void CsvDropFiles(const QMimeData* drop, const DropActions& actions);
QStringList DroppedFilePaths(const QMimeData* drop);

// "DirPath": the file last chosen in the open or save dialog; the program's folder when unset.
QString DirPathGet();
void DirPathSet(const QString& path);

} // namespace File
