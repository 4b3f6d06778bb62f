#pragma once

#include <QDialog>
#include <functional>

class ApplicationCore;
class QComboBox;
class QRadioButton;

// Asks for the interval of a real-time recording and hands the chosen list item to the core,
// which opens the data window that records.
class RealStartForm : public QDialog {
    Q_OBJECT

public:
    RealStartForm(ApplicationCore& core, QWidget* owner);
    // Opens the dialog modal to its owner without waiting; it deletes itself when closed.
    // `refused` runs when the core started nothing (the logger is gone; it has said so).
    static RealStartForm* Open(ApplicationCore& core, QWidget* owner,
                               std::function<void()> refused = {});

private:
    void ShowInterval();
    void Start();

    ApplicationCore& m_core;
    std::function<void()> m_refused;
    int m_unit = 0;
    // The last interval started (10 at first); choosing or typing another does not change
    // it, so a change of unit shows this value again.
    int m_value = 10;
    QRadioButton* m_secondOption;
    QRadioButton* m_minuteOption;
    QComboBox* m_combo;
};
