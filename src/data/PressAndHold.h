#pragma once

#include "GraphNavigation.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Press-and-hold of a step button: one step at once, then after 500 ms one step every
// 50 ms, counted from the start of a step, until the button is released. Timers drive it,
// so window events keep running between steps without a nested event loop.
class PressAndHold : public QObject {
    Q_OBJECT

public:
    explicit PressAndHold(GraphNavigation::NavigationState& state, QObject* parent = nullptr);

    void Press(std::function<void()> step);
    void Release();

private:
    void StartRepeating();
    void Repeat();

    GraphNavigation::NavigationState& m_state;
    std::function<void()> m_step;
    QTimer m_delay;
    QTimer m_repeat;
};
