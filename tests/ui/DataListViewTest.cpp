/*
 * Exercises DataListView on synthetic data sets built by MakeData. Each test loads one with
 * AllDataSet, drives the view through header clicks, ListAddRow or ListInit, and reads cells back
 * through the model. The fixture shows a 600 by 300 view before each test, so header sections have
 * real positions for simulated clicks. Sorting is checked twice after every click: on the header's
 * indicator and on the list model's SortColumn and SortOrder, which must agree. Real-time data
 * grows through GrowingData and must arrive as row insertions rather than model resets.
 */
#include "AccessibilityCheck.h"
#include "DataListView.h"
#include "GrowingData.h"
#include "TestPrinters.h"

#include "DataListModel.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "Twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Index 0 of every channel holds its kind and index 0 of the stamps stays 0, so the samples sit at
// indices 1 to n. Sample j reads 20 + j/4 on every channel, so j = 1 gives 20.25. Stamps step ten
// seconds from the start time.
DataSet MakeData(int n, const std::vector<double>& kinds, int dataFormType = DataFormDownload)
{
    std::vector<double> stamps(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<std::vector<double>> channels;
    for (double kind : kinds) {
        std::vector<double> values{kind};
        for (int j = 1; j <= n; ++j)
            values.push_back(20.0 + j / 4.0);
        channels.push_back(values);
    }
    const double start = DateTimeValue::FromParts(2009, 1, 5, 14, 30, 0);
    for (int j = 1; j <= n; ++j)
        stamps[static_cast<std::size_t>(j)] = start + (j - 1) * 10 * DateTimeValue::OneSecond;
    DataSet data;
    data.AllDataSet(channels, stamps, {0}, dataFormType, {});
    return data;
}


// Reads through the view's model, so the text follows whatever sorted order the view shows.
QString Cell(const DataListView& list, int row, int column)
{
    return list.model()->index(row, column).data().toString();
}

// Clicks the horizontal centre of the section's visible part, so the view must be shown and the
// section must be within the viewport.
void ClickHeader(DataListView& list, int column)
{
    QHeaderView* header = list.horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

class DataListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed visible size gives header sections positions that ClickHeader can hit.
        list.resize(600, 300);
        list.show();
    }
    DataListView list;
};

TEST_F(DataListViewTest, AHeaderClickSortsByItsColumnAndASecondReverses)
{
    // The first channel rises and falls, the second falls: each column gives another order.
    const DataSet made = MakeData(12, {11, 13, 14});
    // The channels are copied so they can be overwritten. The set is then rebuilt with the
    // original stamps, form type and hard status, so only the values differ.
    std::vector<std::vector<double>> channels = made.ChannelArrays();
    for (std::size_t j = 1; j <= 12; ++j) {
        // Channel 0 becomes (5j) mod 12, so j = 1 to 12 give 5,10,3,8,1,6,11,4,9,2,7,0. Sorting it
        // ascending therefore lists samples 12,5,10,3 and so on. Channel 1 becomes 100 - j, which
        // falls.
        channels[0][j] = static_cast<double>((j * 5) % 12);
        channels[1][j] = 100.0 - static_cast<double>(j);
    }
    DataSet data;
    data.AllDataSet(channels, made.StampsAsTaken(), {0}, made.data_form_type, made.hard_stat);
    list.AllDataSet(data);
    ASSERT_EQ(list.model()->rowCount(), 12);
    QHeaderView* header = list.horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const auto numbers = [&] {
        QStringList shown;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            shown << Cell(list, row, 0);
        return shown.join(u',');
    };
    // A fresh data set starts sorted ascending by the number column.
    EXPECT_EQ(numbers(), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));

    struct Step {
        int column;
        Qt::SortOrder order;
        const char* numbers;
    };
    // Clicking the column already sorted reverses it, and clicking another column starts
    // ascending. Column 1 holds the rising stamps and column 4 the unchanged rising channel, so
    // both ascend as 1 to 12. The last click returns to column 0 ascending, because column 4 was
    // sorted before it.
    const Step steps[] = {
        {0, Qt::DescendingOrder, "12,11,10,9,8,7,6,5,4,3,2,1"},
        {2, Qt::AscendingOrder, "12,5,10,3,8,1,6,11,4,9,2,7"},
        {2, Qt::DescendingOrder, "7,2,9,4,11,6,1,8,3,10,5,12"},
        {3, Qt::AscendingOrder, "12,11,10,9,8,7,6,5,4,3,2,1"},
        {1, Qt::AscendingOrder, "1,2,3,4,5,6,7,8,9,10,11,12"},
        {1, Qt::DescendingOrder, "12,11,10,9,8,7,6,5,4,3,2,1"},
        {4, Qt::AscendingOrder, "1,2,3,4,5,6,7,8,9,10,11,12"},
        {0, Qt::AscendingOrder, "1,2,3,4,5,6,7,8,9,10,11,12"},
    };
    for (const Step& step : steps) {
        ClickHeader(list, step.column);
        EXPECT_EQ(numbers(), QString::fromLatin1(step.numbers)) << "after column " << step.column;
        // The mark is where the order is, and nowhere else.
        EXPECT_EQ(header->sortIndicatorSection(), step.column);
        EXPECT_EQ(header->sortIndicatorOrder(), step.order) << "after column " << step.column;
        EXPECT_EQ(list.listModel()->SortColumn(), step.column);
        EXPECT_EQ(list.listModel()->SortOrder(), step.order) << "after column " << step.column;
    }
}

TEST_F(DataListViewTest, AnEmptyListShowsNoSortMark)
{
    const DataSet data = MakeData(5, {11});
    list.AllDataSet(data);
    ClickHeader(list, 2);
    // After a click on column 2, clearing the list must drop the indicator, and the reload below
    // must not keep column 2.
    list.ListInit();
    EXPECT_FALSE(list.horizontalHeader()->isSortIndicatorShown());
    list.AllDataSet(data);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 0) << "a new data set starts by number";
    EXPECT_EQ(list.listModel()->SortColumn(), 0);
}

TEST_F(DataListViewTest, ColumnsAndWidthsFollowTheChannels)
{
    const DataSet data = MakeData(3, {11, 13, 14});
    list.AllDataSet(data);
    // Three channels give five columns: the number, the stamp and one per channel.
    ASSERT_EQ(list.model()->columnCount(), 5);
    EXPECT_EQ(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Temperature [°C]"));
    // The designed widths are the least; headers and values may need more.
    EXPECT_GE(list.columnWidth(0), Twips::ToPixelsX(1000, list));
    EXPECT_GE(list.columnWidth(1), Twips::ToPixelsX(2000, list));
    EXPECT_GE(list.columnWidth(4), Twips::ToPixelsX(1000, list));
    // The first sample of the first channel is 20 + 1/4, shown with two decimals.
    EXPECT_EQ(Cell(list, 0, 2), QStringLiteral("20.25"));

    const DataSet thermocouple = MakeData(3, {11});
    list.AllDataSet(thermocouple);
    // Reloading with one channel drops the two extra channel columns.
    EXPECT_EQ(list.model()->columnCount(), 3);
}

TEST_F(DataListViewTest, RealTimeRowsAreInsertedWithoutAReset)
{
    // Starts with no samples, so every row comes from ListAddRow.
    DataSet data = MakeData(0, {11, 13, 14}, DataFormRealtime);
    GrowingData growing(data);
    list.AllDataSet(data);
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    list.selectRow(-1);
    for (int j = 1; j <= 3; ++j) {
        growing.OneDataSet({{11, 20.0 + j}, {13, 50.0}, {14, 9.0}},
                           DateTimeValue::FromParts(2009, 1, 5, 14, 30, j), MarkContinue);
        // Each sample is appended to the data before its row is added, with j as the new row
        // count.
        list.ListAddRow(j);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 3);
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(Cell(list, 2, 0), QStringLiteral("3"));
    // Sample 3 reads 20 + 3, with two decimals.
    EXPECT_EQ(Cell(list, 2, 2), QStringLiteral("23.00"));

    // A selected row stays on its sample while rows come in.
    list.selectRow(1);
    growing.OneDataSet({{11, 30.0}, {13, 50.0}, {14, 9.0}}, DateTimeValue::FromParts(2009, 1, 5, 14, 30, 4), MarkContinue);
    list.ListAddRow(4);
    // Column 0 was sorted ascending, so this click reverses it and moves sample 2 to another row;
    // the selection must follow the sample.
    ClickHeader(list, 0);
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("2"));
}

TEST_F(DataListViewTest, ListInitEmptiesTheList)
{
    const DataSet data = MakeData(5, {11});
    list.AllDataSet(data);
    list.ListInit();
    // The emptied list has neither rows nor columns.
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_EQ(list.model()->columnCount(), 0);
}

TEST_F(DataListViewTest, ListIsNamedAndTakesTheKeyboard)
{
    list.AllDataSet(MakeData(3, {11, 13}));
    ExpectAccessible(&list);
}

} // namespace
