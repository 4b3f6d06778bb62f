#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <span>
#include <vector>

class DataSet;

// The list page of a data window: one row per sample (number, date-time, one column per
// channel), texts made on demand so that 500,000 rows cost no objects. Any column sorts,
// ascending or descending: by the sample number the rows need nothing, by the date or a
// channel they are an order of sample numbers kept beside the data, which stay untouched.
class DataListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataListModel(QObject* parent = nullptr);

    // The data set must outlive the model or be replaced before it goes.
    void SetDataSet(const DataSet* data);
    // Call after the data set grew by OneDataSet.
    void RowsAppended();
    // Call after the channels changed their unit: every value and channel title is new.
    void ValuesConverted();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_order; }

    // Sample index shown in a row.
    int SampleOfRow(int row) const;
    // The text of sample j in a column.
    QString CellText(int j, int column) const;
    double DataSettingProgressRatio() const;

    static QString ValueText(double value);

    // The texts of column `column` among which its widest is (the largest number, the
    // first and last stamps, a channel's lowest and highest values): the list measures
    // these instead of every row.
    QStringList WidestTexts(int column) const;

private:
    // Red above a channel's limit, blue below it, as the values show.
    QVariant LimitForeground(const QModelIndex& index) const;
    // The ascending order of a date or channel column puts equal keys in sample order, so
    // every order is total and the descending one its exact reversal.
    std::span<const double> SortKeys() const;
    // The row order for the sort column and order.
    void Arrange();
    // The row where a sample not yet listed goes in the current order.
    int RowForNewSample(int sample) const;

    const DataSet* m_data = nullptr;
    int m_rows = 0;
    int m_sortColumn = 0;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    // The sample of each row when the list is sorted by anything but the number; empty then.
    std::vector<int> m_rowSamples;
};
