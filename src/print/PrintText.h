#pragma once

#include <QString>

class DataSet;

// The texts a data window hands to printing, and the texts of the print dialog.
namespace PrintText {

// The data window's title: for download and real-time data the data kind, the recognition
// name and the first record date; for file data the data kind and the file name.
QString DataFormCaption(const DataSet& data);

// The information block printed above graphs or a list (`data_info`): the caption, then
// what the window's information panel shows: the labelled items from the recognition name
// to the firmware version, and the notices on how the data were taken.
QString DataInfo(const DataSet& data, const QString& caption);

// The name at the foot of every printed page: the file the data were read from, else the
// window's caption.
QString FooterName(const DataSet& data, const QString& caption);

// `data_info` followed by, for every channel, the highest, lowest and average value of
// samples first..last (sample numbers, both inclusive).
QString RangeInfo(const QString& dataInfo, const DataSet& data, int first, int last);

// One entry of the range choice: "12 - 2009/01/05 14:31:50".
QString RangeItemText(const DataSet& data, int sample);

// "Some 3 Page".
QString PageEstimateText(int pages);

// "Be printing  40%".
QString ProgressText(int percent);

// Lines of the information block as they are printed.
QStringList InfoLines(const QString& text);

} // namespace PrintText
