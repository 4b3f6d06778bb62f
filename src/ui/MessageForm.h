#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The bar of the progress dialog: the rate as a filled box and as a whole percentage.
class RatePicture : public QWidget {
    Q_OBJECT

public:
    explicit RatePicture(QWidget* parent = nullptr);
    void setRate(double rate);
    double rate() const { return m_rate; }
    QString rateText() const;

    static QColor BarColour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_rate = 0.0;
};

// The progress dialog of a download or a file load: a tool window of the main window that
// the core updates and closes. The user cannot close it; while the core offers it, Cancel
// asks the core to stop the work.
class MessageForm : public QDialog {
    Q_OBJECT

public:
    explicit MessageForm(QWidget* owner);

    void Disp_ProgressRatio(double rate, const QString& message, const QString& msgTitle);
    // Closed by the program; the next use lays the window out again.
    void ProgressClose();
    // Shows "CancelCommand" calling `cancel` while it is set; an empty function hides it.
    void SetCancel(std::function<void()> cancel);

    bool laidOut() const { return m_laidOut; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Disp_ProgressRatio_FirstTime();
    // The designed size, taller where the Cancel button needs the room.
    void fitSize();

    QLabel* m_messageLabel;
    RatePicture* m_ratePicture;
    QPushButton* m_cancelCommand;
    std::function<void()> m_cancel;
    bool m_laidOut = false;
    bool m_closingByProgram = false;
};
