#pragma once

#include <QString>

class DialogBackend;
class QWidget;

// The open and save choosers of the data files and of printed PDF files.
namespace Module_Dialog {

// The backend every chooser and question goes through; nullptr puts Qt's dialogs back.
void SetBackend(DialogBackend* backend);
DialogBackend& Backend();

// "The file is opened": an existing .csv file; empty when cancelled. Remembers the choice
// in "DirPath".
QString OpenFileSelect(QWidget* owner);

// "The file is saved", proposing `defaultName` + ".csv". A chosen name without ".csv" gets
// it appended, and the question about replacing concerns that file; answering No shows
// the chooser again. Empty when cancelled. Remembers the choice in "DirPath".
QString SaveFileSelect(QWidget* owner, const QString& defaultName);

// The same for a PDF file to print into.
QString PdfFileSelect(QWidget* owner, const QString& defaultName);

// Where the choosers start: the folder of the remembered file (or the remembered folder);
// the user's Documents folder when nothing is remembered or it is gone.
QString StartFolder(const QString& dirPath);
QString StartFolder();

// `name` with every character that a file name cannot hold (a path separator, : * ? " < > |,
// control characters) replaced by "_".
QString SafeFileName(const QString& name);

} // namespace Module_Dialog
