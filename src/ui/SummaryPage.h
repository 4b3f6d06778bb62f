#pragma once

#include "ChannelLimits.h"

#include <QWidget>
#include <vector>

class DataSet;
class QCheckBox;
struct DateView;
class QGridLayout;
class QLabel;
class QDoubleSpinBox;
class QLineEdit;
class QTableWidget;

// The "Summary" tab of a data window: the limits of each channel, to be typed in (either
// may stay empty), and the figures of every channel over all its samples: extremes with
// their moments, average, mean kinetic temperature and the excursions beyond the limits;
// or over the samples in the graphs' time view.
// Limits are remembered per recognition name.
class SummaryPage : public QWidget {
    Q_OBJECT

public:
    // The data set and time view are the window's; the page writes the channels' limits
    // into the data set.
    SummaryPage(DataSet& data, const DateView& dates, QWidget* parent = nullptr);

    // After the window took a whole data set: the limits it starts with, and the figures.
    void DataLoaded();
    // After a real-time sample: the figures, when the page is in view.
    void DataGrew();
    // After the channels changed their unit: the limits and titles, and the figures.
    void UnitChanged();

signals:
    void LimitsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct LimitRow {
        QLabel* title = nullptr;
        QLineEdit* low = nullptr;
        QLineEdit* high = nullptr;
    };

    void BuildLimitRows();
    void LimitEdited(std::size_t channel);
    void ShowLimits(std::size_t channel);
    void RefreshFigures();

    DataSet& m_data;
    const DateView& m_dates;
    QCheckBox* m_viewOnly = nullptr;
    QGridLayout* m_limitGrid = nullptr;
    QLabel* m_message = nullptr;
    QDoubleSpinBox* m_energy = nullptr;
    QTableWidget* m_table = nullptr;
    std::vector<LimitRow> m_rows;
    bool m_stale = true;
};
