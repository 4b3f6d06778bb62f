#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class DataSet;

// The list page of a data window: one row per sample (number, date-time, one column per
// channel), texts made on demand so that 500,000 rows cost no objects. The order follows
// the sample number, ascending or descending; no other column sorts.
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

    Qt::SortOrder NumberOrder() const { return m_order; }
    // Header click: only the number column reacts, switching between the two orders.
    void ColumnClicked(int column);

    // Sample index shown in a row.
    int SampleOfRow(int row) const;
    double DataSettingProgressRatio() const;

    static QString ValueText(double value);

    // The texts of column `column` among which its widest is (the largest number, the
    // first and last stamps, a channel's lowest and highest values): the list measures
    // these instead of every row.
    QStringList WidestTexts(int column) const;

private:
    // Red above a channel's limit, blue below it, as the values show.
    QVariant LimitForeground(const QModelIndex& index) const;

    const DataSet* m_data = nullptr;
    int m_rows = 0;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
