/*
 * Repeats a step while a button is held. Press runs the step at once and arms the single-shot
 * delay, whose timeout starts the precise repeat timer. Both timers stop on Release, and repeating
 * also stops once the shared button_held flag is cleared.
 */
#include "PressAndHold.h"

PressAndHold::PressAndHold(GraphNavigation::NavigationState& state, QObject* parent)
    : QObject(parent), m_state(state)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(GraphNavigation::HoldDelayMs);
    m_repeat.setInterval(GraphNavigation::RepeatPeriodMs);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_delay, &QTimer::timeout, this, &PressAndHold::StartRepeating);
    connect(&m_repeat, &QTimer::timeout, this, &PressAndHold::Repeat);
}

void PressAndHold::Press(std::function<void()> step)
{
    // Stops an earlier repeat before replacing the step, so a new press never repeats the old one.
    m_repeat.stop();
    m_step = std::move(step);
    m_state.button_held = true;
    m_delay.start();
    if (m_step)
        m_step();
}

void PressAndHold::Release()
{
    m_state.button_held = false;
    m_delay.stop();
    m_repeat.stop();
}

void PressAndHold::StartRepeating()
{
    if (!m_state.button_held)
        return;
    m_repeat.start();
    Repeat();
}

void PressAndHold::Repeat()
{
    if (!m_state.button_held) {
        m_repeat.stop();
        return;
    }
    if (m_step)
        m_step();
}
