#pragma once

#include <QSpinBox>

class DataSet;

// Chooses one sample of a data set by number, showing it as "12 - 2009/01/05 14:31:50".
// Typing a number picks that sample, so half a million samples need no list of items.
class SampleSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit SampleSpinBox(QWidget* parent = nullptr);

    // The data set must outlive the box or be replaced before it goes.
    void SetDataSet(const DataSet* data);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    const DataSet* m_data = nullptr;
};
