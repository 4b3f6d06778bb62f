#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

// Asks for the interval of a real-time recording and hands the chosen list item to the core,
// which opens the data window that records.
class RealStartForm : public QDialog {
    Q_OBJECT

public:
    explicit RealStartForm(QWidget* owner);
    // Opens the dialog modal to its owner without waiting; it deletes itself when closed.
    static RealStartForm* Open(QWidget* owner);

signals:
    // The core started nothing (the logger is gone); it has said so.
    void startRefused();

private:
    void ShowInterval();
    void Start();

    int m_unit = 0;
    // Choosing an item does not change it, so a change of unit always selects 10.
    int m_value = 10;
    QRadioButton* m_secondOption;
    QRadioButton* m_minuteOption;
    QComboBox* m_combo;
};
