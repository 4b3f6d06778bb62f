#include "DataListView.h"

#include "DataSet.h"
#include "DateTimeValue.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int Samples = 500000;

const DataSet& Data()
{
    static const DataSet data = [] {
        std::vector<double> stamps(Samples + 1, 0.0);
        std::vector<std::vector<double>> channels;
        for (double kind : {11.0, 13.0, 14.0}) {
            std::vector<double> values(Samples + 1, 0.0);
            values[0] = kind;
            for (int j = 1; j <= Samples; ++j)
                values[static_cast<std::size_t>(j)] = kind + (j % 1000) / 100.0;
            channels.push_back(std::move(values));
        }
        const double start = DateTimeValue::FromParts(2020, 1, 1, 0, 0, 0);
        for (int j = 1; j <= Samples; ++j)
            stamps[static_cast<std::size_t>(j)] = start + j * DateTimeValue::OneSecond;
        DataSet set;
        set.AllDataSet(channels, stamps, {0}, DataFormDownload, {});
        return set;
    }();
    return data;
}

// Painting into an image paints every visible row, whether or not a screen shows the window.
void Paint(DataListView& list)
{
    static QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.size() != list.size())
        image = QImage(list.size(), QImage::Format_ARGB32_Premultiplied);
    list.render(&image);
}


// The list as a data window shows it: 500,000 rows set in (a model reset) and painted.
void BM_ListFill500k(benchmark::State& state)
{
    const DataSet& data = Data();
    DataListView list;
    list.resize(900, 600);
    list.show();
    for (auto _ : state) {
        list.AllDataSet(data);
        Paint(list);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(list.model()->rowCount());
    }
}
BENCHMARK(BM_ListFill500k)->Unit(benchmark::kMillisecond);

// From the first row to the last one of 500,000 and painted there.
void BM_ListScrollToLast(benchmark::State& state)
{
    const DataSet& data = Data();
    DataListView list;
    list.resize(900, 600);
    list.show();
    list.AllDataSet(data);
    Paint(list);
    for (auto _ : state) {
        state.PauseTiming();
        list.scrollToTop();
        Paint(list);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        list.scrollToBottom();
        Paint(list);
        benchmark::DoNotOptimize(list.verticalScrollBar()->value());
    }
}
BENCHMARK(BM_ListScrollToLast)->Unit(benchmark::kMillisecond);

// A click on a channel's header with 500,000 rows, then one on "Number" back: the rows are
// ordered by value and painted, then by number again. A selected row follows its sample.
void BM_ListSortByValueAndBack(benchmark::State& state)
{
    const DataSet& data = Data();
    DataListView list;
    list.resize(900, 600);
    list.show();
    list.AllDataSet(data);
    list.selectRow(1000);
    Paint(list);
    for (auto _ : state) {
        list.sortByColumn(2, Qt::DescendingOrder);
        Paint(list);
        list.sortByColumn(0, Qt::AscendingOrder);
        Paint(list);
        benchmark::DoNotOptimize(list.currentIndex().row());
    }
}
BENCHMARK(BM_ListSortByValueAndBack)->Unit(benchmark::kMillisecond);

} // namespace
