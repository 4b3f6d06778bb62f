#pragma once

#include <QString>

class DataWindow;

// What the progress display shows while a data window fills with a recording, whoever
// brackets the work: a logger's download or the program opening a file.
namespace FillProgress {

// The window's own ratio, kept to 0..100.
double Percent(const DataWindow& window);
// Its caption over "Data is progressing".
QString Message(const DataWindow& window);

} // namespace FillProgress
