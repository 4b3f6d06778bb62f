/*
 * Checks DataListModel, the table of samples. Its columns are Number, Date and one per channel
 * titled from the channel kind, and cells show the date format and two decimals. Tests sort on any
 * column in either order, check that persistent indexes follow their sample, insert real-time
 * samples where the current sort puts them, and take the progress ratio of rows. Each model reads
 * a DataSet through SetDataSet, and SampleOfRow maps a row back to its sample.
 */
#include "DataListModel.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "GrowingData.h"

#include <QPersistentModelIndex>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Sample j of a channel is kind + j/8 (14 + 2/8 = 14.25 for kind 14, sample 2) and stamps run 10 s
// apart; element 0 holds the kind or the placeholder stamp.
DataSet MakeData(int n, std::vector<double> kinds)
{
    std::vector<double> stamps(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<std::vector<double>> channels;
    for (double kind : kinds) {
        std::vector<double> values{kind};
        for (int j = 1; j <= n; ++j)
            values.push_back(kind + j / 8.0);
        channels.push_back(values);
    }
    const double start = DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0);
    for (int j = 1; j <= n; ++j)
        stamps[static_cast<std::size_t>(j)] = start + (j - 1) * 10 * DateTimeValue::OneSecond;
    DataSet data;
    data.AllDataSet(channels, stamps, {0}, DataFormDownload, {});
    return data;
}

QString Cell(const DataListModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

struct ColumnCase {
    std::vector<double> kinds;
    QStringList titles;
};

// gtest prints parameters through PrintTo, so a failure names its case.
void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.kinds.size() << " channel(s), first kind " << c.kinds[0];
}

class ListColumnsTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ListColumnsTest, OneColumnPerChannelAfterNumberAndDate)
{
    const DataSet data = MakeData(3, GetParam().kinds);
    DataListModel model;
    model.SetDataSet(&data);
    // Two fixed columns plus one per channel: three channels give five columns.
    ASSERT_EQ(model.columnCount(), GetParam().titles.size());
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), GetParam().titles[c]);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ListColumnsTest,
    ::testing::Values(
        ColumnCase{{11, 13, 14},
                   {"Number", "Date", "Temperature [°C]", "Humidity [%RH]", "Dew point [°C]"}},
        ColumnCase{{12, 13, 15},
                   {"Number", "Date", "Temperature [°F]", "Humidity [%RH]", "Dew point [°F]"}},
        ColumnCase{{11}, {"Number", "Date", "Temperature [°C]"}}));

TEST(DataListModelTest, RowTextsHaveNumberDateAndTwoDecimals)
{
    const DataSet made = MakeData(2, {11, 13, 14});
    // Arrays and stamps are taken out, two samples edited and the set loaded again before the
    // model sees it.
    std::vector<std::vector<double>> channels = made.ChannelArrays();
    channels[1][1] = 45.2;
    channels[0][2] = -0.5;
    DataSet data;
    data.AllDataSet(channels, made.StampsAsTaken(), {0}, made.data_form_type, made.hard_stat);
    DataListModel model;
    model.SetDataSet(&data);
    ASSERT_EQ(model.rowCount(), 2);
    // Row 0 is sample 1; column 2 is channel 0, column 3 channel 1 and column 4 channel 2.
    EXPECT_EQ(Cell(model, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("2009/01/05 14:30:00"));
    EXPECT_EQ(Cell(model, 0, 3), QStringLiteral("45.20"));
    EXPECT_EQ(Cell(model, 1, 1), QStringLiteral("2009/01/05 14:30:10"));
    EXPECT_EQ(Cell(model, 1, 2), QStringLiteral("-0.50"));
    EXPECT_EQ(Cell(model, 1, 4), QStringLiteral("14.25"));
}

// Six samples whose columns each give another order: a channel with a tie and one value that
// is no number, a channel falling with the sample number. (Stamps only go forward in a data set.)
DataSet MixedData()
{
    const double start = DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0);
    const double s = DateTimeValue::OneSecond;
    const double none = std::nan("");
    // Samples 3 and 4 share a stamp, giving the Date column a tie.
    std::vector<double> stamps{0, start, start + 10 * s, start + 20 * s, start + 20 * s, start + 30 * s, start + 40 * s};
    // Channel 0 ties 19.0 at samples 2 and 4 and holds NaN at sample 5; channel 1 falls, so it
    // sorts opposite to the sample numbers.
    std::vector<std::vector<double>> channels{{11, 21.5, 19.0, 23.0, 19.0, none, 20.0},
                                              {13, 60.0, 55.0, 50.0, 45.0, 40.0, 35.0}};
    DataSet data;
    data.AllDataSet(channels, stamps, {0}, DataFormFile, {});
    return data;
}

// Joins the Number column from top to bottom, the order in which the model shows the samples.
QString Numbers(const DataListModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << Cell(model, row, 0);
    return list.join(u',');
}

struct SortCase {
    int column;
    Qt::SortOrder order;
    const char* numbers;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << "column " << c.column << (c.order == Qt::AscendingOrder ? " ascending" : " descending");
}

class ListSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(ListSortTest, EveryColumnSortsBothWays)
{
    const DataSet data = MixedData();
    DataListModel model;
    model.SetDataSet(&data);
    ASSERT_EQ(Numbers(model), QStringLiteral("1,2,3,4,5,6"));
    model.sort(GetParam().column, GetParam().order);
    EXPECT_EQ(model.SortColumn(), GetParam().column);
    EXPECT_EQ(model.SortOrder(), GetParam().order);
    EXPECT_EQ(Numbers(model), QString::fromLatin1(GetParam().numbers));
    // Each row shows its own sample in every column.
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto j = static_cast<std::size_t>(model.SampleOfRow(row));
        // Column 3 is channel 1, so each row's text must equal that channel's value for the sample
        // SampleOfRow gives, showing cells move with their row.
        EXPECT_EQ(Cell(model, row, 3), DataListModel::ValueText(data.channels[1].values[j]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListSortTest,
    ::testing::Values(SortCase{0, Qt::DescendingOrder, "6,5,4,3,2,1"},
                      SortCase{1, Qt::AscendingOrder, "1,2,3,4,5,6"},
                      SortCase{1, Qt::DescendingOrder, "6,5,4,3,2,1"},
                      SortCase{2, Qt::AscendingOrder, "5,2,4,6,1,3"},
                      SortCase{2, Qt::DescendingOrder, "3,1,6,4,2,5"},
                      SortCase{3, Qt::AscendingOrder, "6,5,4,3,2,1"},
                      SortCase{3, Qt::DescendingOrder, "1,2,3,4,5,6"}));

TEST(DataListModelTest, AColumnBeyondTheListDoesNotSort)
{
    const DataSet data = MixedData();
    DataListModel model;
    model.SetDataSet(&data);
    model.sort(2, Qt::DescendingOrder);
    // Columns run 0 to 3, so column 4 is ignored and the earlier sort by column 2 stays.
    model.sort(4, Qt::AscendingOrder);
    EXPECT_EQ(model.SortColumn(), 2);
    EXPECT_EQ(model.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Numbers(model), QStringLiteral("3,1,6,4,2,5"));
}

TEST(DataListModelTest, SortKeepsPersistentIndexesOnTheirSample)
{
    const DataSet data = MakeData(5, {11});
    DataListModel model;
    model.SetDataSet(&data);
    const QPersistentModelIndex second(model.index(1, 2));
    model.sort(0, Qt::DescendingOrder);
    // Descending by number puts samples 5, 4, 3, 2, 1 in rows 0-4, so sample 2 moves to row 3.
    EXPECT_EQ(second.row(), 3);
    EXPECT_EQ(model.data(second).toString(), Cell(model, 3, 2));
    EXPECT_EQ(model.SampleOfRow(second.row()), 2);

    const DataSet mixed = MixedData();
    model.SetDataSet(&mixed);
    model.sort(0, Qt::AscendingOrder);
    const QPersistentModelIndex fourth(model.index(3, 1));
    // Row 3 in number order is sample 4; sorted by channel 0 ascending (5,2,4,6,1,3) it is row 2,
    // and by channel 1 descending (1 to 6) row 3 again.
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(fourth.row(), 2);
    EXPECT_EQ(model.SampleOfRow(fourth.row()), 4);
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(fourth.row(), 3);
    EXPECT_EQ(model.SampleOfRow(fourth.row()), 4);
    EXPECT_EQ(fourth.column(), 1);
}

struct AppendCase {
    Qt::SortOrder order;
    int insertedRow;
};

void PrintTo(const AppendCase& c, std::ostream* os)
{
    *os << (c.order == Qt::AscendingOrder ? "ascending" : "descending");
}

class ListAppendTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(ListAppendTest, NewSampleAppearsAtTheNewestEnd)
{
    DataSet data;
    // The set starts with one sample; element 1 of each channel vector handed to OneDataSet is the
    // value.
    data.AllDataSet({{11, 1.0}}, {0.0, 1.0}, {0, 1}, DataFormRealtime, {});
    GrowingData growing(data);
    DataListModel model;
    model.SetDataSet(&data);
    model.sort(0, GetParam().order);

    std::vector<std::pair<int, int>> inserted;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    // The new sample has the higher number, so it goes last when ascending and first when
    // descending.
    ASSERT_TRUE(growing.OneDataSet({{0.0, 2.0}}, 1.5, MarkContinue));
    // The model takes new samples only when RowsAppended is called, and then signals each inserted
    // row.
    model.RowsAppended();
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0], std::make_pair(GetParam().insertedRow, GetParam().insertedRow));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Cell(model, GetParam().insertedRow, 0), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(model.DataSettingProgressRatio(), 100.0);
}

// Sorted by a channel, a new real-time sample goes in where its value belongs.
TEST(DataListModelTest, NewSampleGoesToItsPlaceWhenSortedByAValue)
{
    DataSet data;
    data.AllDataSet({{11, 20.0, 25.0, 22.0}}, {0.0, 1.0, 2.0, 3.0}, {0, 1, 0, 0}, DataFormRealtime, {});
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        DataSet grown = data;
        GrowingData growing(grown);
        DataListModel model;
        model.SetDataSet(&grown);
        model.sort(2, order);
        std::vector<int> inserted;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [&](const QModelIndex&, int first, int) { inserted.push_back(first); });
        ASSERT_TRUE(growing.OneDataSet({{0.0, 22.0}}, 4.0, MarkContinue));
        ASSERT_TRUE(growing.OneDataSet({{0.0, 30.0}}, 5.0, MarkContinue));
        model.RowsAppended();
        const bool up = order == Qt::AscendingOrder;
        // Ascending, the new 22 of sample 4 goes after the equal 22 of sample 3 to row 2, then 30
        // to the end at row 4; descending mirrors this with row 1, then row 0, and ties reverse as
        // in the sort table.
        EXPECT_EQ(inserted, up ? std::vector<int>({2, 4}) : std::vector<int>({1, 0}));
        EXPECT_EQ(Numbers(model), up ? QStringLiteral("1,3,4,2,5") : QStringLiteral("5,2,4,3,1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ListAppendTest,
                         ::testing::Values(AppendCase{Qt::AscendingOrder, 1},
                                           AppendCase{Qt::DescendingOrder, 0}));

TEST(DataListModelTest, HalfARowCountIsFiftyPercent)
{
    DataSet data = MakeData(4, {11});
    DataListModel model;
    model.SetDataSet(&data);
    // Four rows taken of eight samples: 4 / 8 = 50 percent.
    data.sample_count = 8; // the set grew by four samples the list has not taken yet
    EXPECT_DOUBLE_EQ(model.DataSettingProgressRatio(), 50.0);
}

} // namespace
