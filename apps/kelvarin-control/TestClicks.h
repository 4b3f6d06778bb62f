#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// For tests that run the real program, which no test can click from outside: when the
// environment variable KELVARIN_CONTROL_TEST_CLICKS holds steps separated by commas, each
// is done in turn as soon as its control is visible and enabled, and reported on stderr
// ("kelvarin-control: clicked NAME"). A step "NAME" clicks the button, or chooses the menu
// item, of that object name;
// "NAME=TEXT" chooses the item TEXT (blanks around it ignored) in the combo box of that
// name, as a user picks it. Example: "RealCommand,IntervalCombo=1,ActionCommand_0".
// A step "NAME~TEXT" clicks nothing: it waits until the control of that name is visible and
// its accessible description holds TEXT, checking often so that a benchmark can time it,
// and reports "kelvarin-control: saw NAME~TEXT".
// Without the variable nothing happens.
class TestClicks : public QObject {
public:
    static constexpr char Variable[] = "KELVARIN_CONTROL_TEST_CLICKS";

    explicit TestClicks(QObject* parent = nullptr);

private:
    void DoNext();
    // Starts the timer at the pace the next step needs.
    void Pace();
    void Done(const QString& step, const char* verb = "clicked");

    QStringList m_steps;
    QTimer m_timer;
};
