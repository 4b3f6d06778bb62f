#pragma once

#include <QWidget>

class QToolButton;

// A pair of small up/down arrows. A click on the upper arrow, or the Up key while the control
// has the focus, steps +1; the lower arrow or the Down key steps -1.
class ArrowControl : public QWidget {
    Q_OBJECT

public:
    // `what` names what the arrows change, for their accessible names ("Raise the upper alarm").
    ArrowControl(const QString& objectName, const QString& what, QWidget* parent = nullptr);

signals:
    void stepped(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
