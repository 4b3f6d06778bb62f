#include "ChannelSummary.h"
#include "DataListModel.h"
#include "DataSet.h"
#include "DateView.h"
#include "File.h"
#include "GraphDraw.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// What a data window does with a file, short of the widgets: read it, load the data set,
// draw every graph, compute the figures and fill the list's first and last rows. Any byte
// string either is refused by the reader or goes the whole way without a crash.
namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

const QSize GraphSize(320, 120);

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Fonts and QImage painting need a GUI application; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    File::CsvData file;
    if (!File::CsvDataParse(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)),
                            QStringLiteral("fuzz.csv"), file))
        return 0;

    DataSet data;
    data.AllDataSet(file.channels, file.set_date, file.data_type, file.data_form_type, file.hard_stat);
    Require(data.sample_count >= 1);
    Require(data.set_date.size() == static_cast<std::size_t>(data.sample_count) + 1);
    for (std::size_t j = 2; j < data.set_date.size(); ++j)
        Require(data.set_date[j] >= data.set_date[j - 1]);
    Require(!data.DataInfoTexts().isEmpty());

    DateView dates;
    DataGraph::DateViewInit(dates, data);
    DataGraph::GraphDrawAll(data, dates, std::vector<bool>(data.channels.size(), true), GraphSize);
    for (int channel = 0; channel < static_cast<int>(data.channels.size()); ++channel)
        Require(!DataGraph::StatisticsText(data, dates, channel).isEmpty());

    std::vector<ChannelLimits> limits(data.channels.size());
    const std::vector<RangeFigures::Figures> figures = ChannelSummary::ComputeAll(data, limits);
    Require(figures.size() == data.channels.size());

    DataListModel list;
    list.SetDataSet(&data);
    Require(list.rowCount() == data.sample_count);
    for (const int row : {0, list.rowCount() - 1}) {
        for (int column = 0; column < list.columnCount(); ++column)
            Require(list.data(list.index(row, column)).isValid());
    }
    return 0;
}
