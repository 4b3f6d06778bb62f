#pragma once

#include <QTableView>
#include <vector>

class DataListModel;
class DataSet;

// The list page of a data window: a table over DataListModel, one row per sample. A click on
// a header sorts by that column (number, date or a channel's values), a second one reverses;
// the header's mark is on the column the rows are sorted by.
class DataListView : public QTableView {
    Q_OBJECT

public:
    explicit DataListView(QWidget* parent = nullptr);

    DataListModel* listModel() const { return m_model; }

    // Empties the list and forgets the columns.
    void ListInit();
    // Appends a column's width in twips; the model titles the columns from the channel kinds.
    void AddListColumn(int widthTwips);
    // Shows every sample of `data`, which must outlive the list or be replaced first.
    void ListFillAll(const DataSet& data);
    // The data set grew by one real-time sample up to `j`: rows are inserted, the list is
    // not reset.
    void ListAddRow(int j);
    // The channels changed their unit: new texts, and columns wide enough for them.
    void ValuesConverted();
    // Ascending order by number, with its mark on the "Number" header.
    void ListSortInit();

    // The list's part of a data window taking a whole data set: ListInit, the columns
    // (number, date, one per channel), ListFillAll and ListSortInit.
    void AllDataSet(const DataSet& data);

private:
    // Each column at least its designed width, and wide enough for its header and its
    // widest value at the current font.
    void applyColumnWidths();
    void widenFor(int sample);
    int cellWidth(const QString& text) const;

    DataListModel* m_model;
    std::vector<int> m_columnWidthsTwips;
};
