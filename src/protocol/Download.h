#pragma once

#include <QStringList>
#include <QtGlobal>
#include <vector>

// The download: stop and status (mode 4), the "21" blocks (mode 5), the records back into
// time order and converted, a data window opened with them, then the downloaded mark
// (mode 15). The record arrays are those of StatusRead.h, sized by the status read.
namespace CommandZEQ02001 {

inline constexpr quint16 ModeStopDownload = 4;
inline constexpr quint16 ModeDownload = 5;
inline constexpr quint16 ModeDownloadMark = 15;
inline constexpr int DownloadBlockRecords = 1000;

// "21" parameters for `recordCount` records: first and last record number of each block
// of 1000 as hex words ("000103E8", "03E907D0", ...).
QStringList DataReadParameters(int recordCount);
// One "21" per block of status slot 10.
void Command_DataRead();

// Fills the raw arrays from the "21" replies of the run and restores their time order.
// Fails when a reply lacks "21 " or its CR, when a record is not eight hexadecimal digits,
// or when the record count differs from status slot 10.
bool Reply_DataRead(const QStringList& replies);
// A wrapped loop memory (slot 16 above 0, write position slot 11 below 15000) in time
// order: the record after the write position becomes record 1.
void LoopData_Sort(std::vector<qint32>& records);

// Per-record conversion into the record arrays, each value rounded with Round2.
void DataConvert_TH();
void DataConvert_TK();
// Conversion, the channel list by the unit setting, the data window, arrays freed. False
// when the window has not secured the data (DataWindow::DownloadSecured).
bool DataSet_TH();
bool DataSet_TK();

void Mode_StopDownload();
void Result_StopDownload(const QStringList& replies);
void Mode_Download();
void Result_Download(const QStringList& replies);
void Mode_DownloadMark();
void Result_DownloadMark(const QStringList& replies);

void RegisterDownloadModes();

} // namespace CommandZEQ02001
