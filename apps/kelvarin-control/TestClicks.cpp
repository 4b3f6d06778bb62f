/*
 * Works through the steps from the test-click environment variable one at a time on a timer. On
 * each tick, DoNext looks for the first step's control and acts only when that control is ready.
 * Done removes the step, calls Pace and reports the step on stderr. Pace restarts the timer at the
 * rate the new first step needs, or stops it when no steps remain.
 */
#include "TestClicks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int PollMs = 100;
// A wait is timed by benchmarks: a few milliseconds at most between the change and its report.
constexpr int WatchMs = 2;
constexpr QChar WatchMark = QLatin1Char('~');

QWidget* Ready(const QString& name)
{
    // Returns the first match in allWidgets order, so of several widgets with one name, only the
    // first that is visible and enabled is used.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible() && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

// A menu item of that name that a user could choose now: its menu bar is not switched off.
QAction* ReadyAction(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* action = window->findChild<QAction*>(name);
        if (action == nullptr || !window->isVisible() || !action->isVisible() || !action->isEnabled())
            continue;
        bool reachable = true;
        // An action shown in a menu or toolbar counts only if every widget up its parent chain is
        // enabled. An action with no associated objects stays reachable.
        for (QObject* shown : action->associatedObjects()) {
            for (auto* widget = qobject_cast<QWidget*>(shown); widget != nullptr; widget = widget->parentWidget())
                reachable = reachable && widget->isEnabled();
        }
        if (reachable)
            return action;
    }
    return nullptr;
}

} // namespace

TestClicks::TestClicks(QObject* parent)
    : QObject(parent)
    , m_steps(qEnvironmentVariable(Variable).split(QLatin1Char(','), Qt::SkipEmptyParts))
{
    if (m_steps.isEmpty())
        return;
    connect(&m_timer, &QTimer::timeout, this, &TestClicks::DoNext);
    Pace();
}

void TestClicks::Pace()
{
    if (m_steps.isEmpty()) {
        m_timer.stop();
        return;
    }
    m_timer.start(m_steps.constFirst().contains(WatchMark) ? WatchMs : PollMs);
}

void TestClicks::DoNext()
{
    const QString step = m_steps.constFirst().trimmed();
    if (step.contains(WatchMark)) {
        const QWidget* widget = Ready(step.section(WatchMark, 0, 0));
        // A watched text that has not appeared yet leaves the step in place, so it is tried again
        // every WatchMs until it is seen.
        if (widget != nullptr && widget->accessibleDescription().contains(step.section(WatchMark, 1)))
            Done(step, "saw");
        return;
    }
    const QString name = step.section(QLatin1Char('='), 0, 0);
    QWidget* widget = Ready(name);
    if (widget == nullptr) {
        if (QAction* action = ReadyAction(name)) {
            // Done runs before trigger, so the step is already removed and the next pace already
            // set even if the trigger opens a modal loop.
            Done(step);
            action->trigger();
        }
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    auto* combo = qobject_cast<QComboBox*>(widget);
    int item = -1;
    if (combo != nullptr) {
        const QString text = step.section(QLatin1Char('='), 1).trimmed();
        for (int i = 0; i < combo->count() && item < 0; ++i) {
            if (combo->itemText(i).trimmed() == text)
                item = i;
        }
    }
    // A widget that is neither a button nor a combo box, or a combo box without the named item,
    // leaves the step for a later tick.
    if (button == nullptr && item < 0)
        return;
    Done(step);
    // A click may open a modal loop; the timer goes on in it.
    if (button != nullptr) {
        button->click();
    } else {
        combo->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, so it is emitted here to reach the slots that
        // react only to a user's choice.
        emit combo->activated(item);
    }
}

void TestClicks::Done(const QString& step, const char* verb)
{
    m_steps.removeFirst();
    Pace();
    QTextStream(stderr) << "kelvarin-control: " << verb << ' ' << step << Qt::endl;
}
