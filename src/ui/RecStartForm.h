#pragma once

#include "HardStatus.h"
#include "RecordSetup.h"

#include <QDialog>
#include <QTimer>

class ApplicationCore;
class ArrowControl;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The reservation time as drawn in the record start dialog, with the selected part marked.
// A mouse press picks the date, the hour or the minute; Left and Right do the same from the
// keyboard, and digits type the selected part.
class ReserveCheckPicture : public QWidget {
    Q_OBJECT

public:
    explicit ReserveCheckPicture(QWidget* parent = nullptr);
    void SetTime(double reservation, RecordSetup::ReservePart selected);
    // The part under x (strictly inside its span), or None.
    RecordSetup::ReservePart PartAt(int x) const;
    // Start and end of a part's span, in pixels.
    QPair<int, int> SpanOf(RecordSetup::ReservePart part) const;
    QSize sizeHint() const override;

signals:
    void partChosen(RecordSetup::ReservePart part);
    void digitTyped(int digit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int WidthOf(int patternText) const;
    double m_time = 0.0;
    RecordSetup::ReservePart m_selected = RecordSetup::ReservePart::None;
};

// The record start dialog, in full (start now or reserve) or reduced to the clock, the
// recognition name or the record mode. It edits a copy of the device status and hands it to
// the core with the command mode that writes it; it never talks to the logger itself.
class RecStartForm : public QDialog {
    Q_OBJECT

public:
    using Mode = RecordSetup::Setting;

    // Reads the logger's status from `core` and hands the setting back to it.
    RecStartForm(ApplicationCore& core, QWidget* owner);

    // Each opens a dialog modal to its owner without waiting; it deletes itself when closed.
    static RecStartForm* RecordStart(ApplicationCore& core, QWidget* owner);
    static RecStartForm* ClockSet(ApplicationCore& core, QWidget* owner);
    static RecStartForm* RecoNameSet(ApplicationCore& core, QWidget* owner);
    static RecStartForm* RecModeSet(ApplicationCore& core, QWidget* owner);

    Mode mode() const { return m_mode; }
    const HardStatus& workingCopy() const { return m_work; }
    double reservation() const { return m_reservation; }
    RecordSetup::ReservePart selectedPart() const { return m_part; }
    const QTimer& clockTimer() const { return m_clockTimer; }

private:
    static RecStartForm* OpenSingle(ApplicationCore& core, QWidget* owner, Mode mode);
    void ShowClock();
    void ShowInterval();
    void NameEdited(const QString& name);
    void AlarmDisplay();
    void StepAlarm(bool upper, int delta);
    // The limits with what is typed for the alarms that are on; `faulty` is the box whose
    // text the logger cannot take, with the message why.
    struct TypedAlarms {
        RecordSetup::AlarmLimits limits;
        QLineEdit* faulty = nullptr;
        QString refusal;
    };
    TypedAlarms ReadTypedAlarms() const;
    // Takes what is typed into the alarm boxes when the logger can take it.
    void TakeTypedAlarms();
    // The typed alarms and interval before OK hands them over: false, with the message and
    // the focus on the box, when the logger cannot take one.
    bool CheckTypedValues();
    void ApplyReserveCheck();
    void StepReservation(int delta);
    // A digit typed on the reservation: one or two make the selected part's value.
    void TypeReservation(int digit);
    void ShowReservation();
    void Ok();

    ApplicationCore& m_core;
    // The unit of the alarm limits, taken when the dialog opens and kept while it is open.
    const int m_tempMode;
    HardStatus m_work;
    Mode m_mode = Mode::StartNow;
    double m_reservation = 0.0;
    RecordSetup::ReservePart m_part = RecordSetup::ReservePart::None;
    // The digits typed so far for the selected part, and the reservation before the first.
    QString m_typedDigits;
    double m_beforeTyping = 0.0;
    QTimer m_clockTimer;

    QGroupBox* m_clockFrame;
    QLabel* m_clockLabel;
    QGroupBox* m_nameFrame;
    QLineEdit* m_nameText;
    QGroupBox* m_recModeFrame;
    QRadioButton* m_oneTimeOption;
    QRadioButton* m_loopOption;
    QGroupBox* m_alarmFrame;
    struct AlarmControls {
        QGroupBox* frame;
        QRadioButton* off;
        QRadioButton* on;
        QLineEdit* label; // the limit, typed or stepped by the arrows
        ArrowControl* arrows;
    } m_alarm[2];
    QGroupBox* m_reserveFrame;
    QCheckBox* m_reserveCheck;
    ReserveCheckPicture* m_reservePicture;
    ArrowControl* m_reserveArrows;
    QGroupBox* m_intervalFrame;
    QRadioButton* m_secondOption;
    QRadioButton* m_minuteOption;
    QComboBox* m_intervalCombo;
    QLabel* m_endLabel;
    QWidget* m_commandPicture;
    QVBoxLayout* m_leftColumn;
    QVBoxLayout* m_rightColumn;
    QPushButton* m_okCommand;
};
