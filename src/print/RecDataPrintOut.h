#pragma once

#include "PageFooter.h"
#include "PrintLayout.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class DataSet;
struct DateView;
class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;

// The graph print and the list print of a data window onto any paged device: a printer
// chosen in the print dialog or a PDF file.
namespace RecDataPrintOut {

enum PrintKind : int {
    GraphPrint = 1, // the tab numbers of the data window
    ListPrint = 2,
};

// What one print puts on paper.
struct PrintJob {
    int kind = GraphPrint;
    bool print_info = true;
    QString info_text;               // lines separated by CR LF or LF
    std::vector<QImage> graph_image; // graph print: one per channel, null when not displayed
    // Graph print drawn as lines: the size each channel's graph is shown in, which gives its
    // proportions, empty when it is not displayed. Without it the pictures' sizes count.
    std::vector<QSize> graph_size;
    // Graph print: the window's time view. With it and `data` each displayed graph is drawn
    // as lines and text at the device's resolution (its picture only gives the proportions);
    // without it the pictures themselves are printed.
    const DateView* dates = nullptr;
    const DataSet* data = nullptr;   // list print: the samples
    int first = 1;                   // list print: sample numbers, both inclusive
    int last = 0;
    PageFooter::Content footer;      // at the foot of every page
};

// Told the percentage done, every 100 list rows and after every graph; the caller may let
// pending window events run from it.
using Progress = std::function<void(int percent)>;

struct PrintResult {
    bool ok = false;
    int pages = 0;
};

// Prints the job onto the device, starting on its current page. Graphs drawn as lines carry
// their channel's limit lines; list values beyond a channel's limit are bold with a mark.
// Every page ends with the footer and its number of the count. Fails, printing nothing,
// when the device cannot be painted on, and when a list range is outside the data.
PrintResult Print(QPagedPaintDevice& device, const PrintJob& job, const Progress& progress = {});

// The number of pages Print makes of a list job on a device of this layout; the same
// pagination runs without painting.
int ListPageCount(const PrintLayout& layout, const PrintJob& job);

// The channels a newly opened data window shows: all but the dew point.
std::vector<bool> WindowDisplay(const DataSet& data);

// The graph print of a data set as a newly opened data window shows it (the channels of
// WindowDisplay over the whole time range), each graph `size` logical pixels, drawn as
// lines from the samples. No picture is rendered, so the print takes memory for its
// samples, not for the number or the size of its graphs. `dates` gets the view and must
// live as long as the job.
void GraphsAsOpened(PrintJob& job, DataSet& data, DateView& dates, QSize size);

// The graphs of the channels whose display box is ticked: element i of `displayed` tells
// for channel i (missing elements count as displayed).
std::vector<QImage> DisplayedGraphs(const DataSet& data, const std::vector<bool>& displayed = {});

// A PDF file to print into: A4 portrait, the whole page printable. The file is written
// when printing begins.
std::unique_ptr<QPdfWriter> NewPdfWriter(const QString& path, const QString& title);
// The same into an open device, which must outlive the writer.
std::unique_ptr<QPdfWriter> NewPdfWriter(QIODevice& device, const QString& title);

} // namespace RecDataPrintOut
