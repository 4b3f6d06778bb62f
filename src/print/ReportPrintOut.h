#pragma once

#include "ChannelSummary.h"
#include "RecDataPrintOut.h"

#include <QString>
#include <vector>

class DataSet;
class QPagedPaintDevice;

// The report: one page to file with the goods or the audit. The data information, a table
// of the figures per channel with its limits, the graphs with the limit lines, dark on
// white, and a footer with the file name and the print date.
namespace ReportPrintOut {

// The print kind beside the graph print (1) and the list print (2).
inline constexpr int ReportPrint = 3;

struct ReportJob {
    const DataSet* data = nullptr; // the channels' limits are the report's
    // The data information: the first line across the page, the others in two columns;
    // lines separated by CR LF or LF, empty ones left out.
    QString info_text;
    QString file_name;             // in the footer
    double print_date = 0.0;       // date-time, in the footer
    // The graphs printed: element i for channel i; missing elements count as displayed.
    std::vector<bool> displayed;
    double activation_energy = RangeFigures::DefaultActivationEnergy;
    // The figures of `data` with its limits and this activation energy when the caller has
    // them already (one per channel); null: the report computes them.
    const std::vector<RangeFigures::Figures>* figures = nullptr;
};

// Prints the report onto the device's current page. Fails, printing nothing, without data
// or when the device cannot be painted on.
RecDataPrintOut::PrintResult Print(QPagedPaintDevice& device, const ReportJob& job);

// The same for `data` (job.data is not read), whose channel views the report takes while it
// prints and puts back after: the samples of a large recording are not copied.
RecDataPrintOut::PrintResult Print(QPagedPaintDevice& device, const ReportJob& job, DataSet& data);

// The report's data information: the caption, then the seven data information items.
QString InfoText(const DataSet& data, const QString& caption);

} // namespace ReportPrintOut
