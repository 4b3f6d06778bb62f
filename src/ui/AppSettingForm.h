#pragma once

#include <QDialog>

class QRadioButton;

// The temperature unit dialog: Celsius or Fahrenheit, stored as "TempMode" on OK.
class AppSettingForm : public QDialog {
    Q_OBJECT

public:
    explicit AppSettingForm(QWidget* owner);

    // 0 Celsius, 1 Fahrenheit.
    int selectedUnit() const { return m_unit; }

signals:
    // OK stored a unit other than the one in force: open windows are to show it.
    void tempModeChanged(int tempMode);

private:
    void store();

    QRadioButton* m_options[2];
    int m_unit = 0;
    int m_unitInForce = 0;
};
