/*
 * Checks that PressAndHold steps once on press and, once held past GraphNavigation::HoldDelayMs,
 * repeats every period until released. It also checks that button_held in the shared
 * NavigationState follows the press.
 */
#include "PressAndHold.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs a local event loop for ms so the hold's timers can fire, calling atEnd just before
// quitting.
void ServeEventsFor(int ms, const std::function<void()>& atEnd = {})
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, [&] {
        if (atEnd)
            atEnd();
        loop.quit();
    });
    loop.exec();
}

TEST(PressAndHoldTest, ReleasingBeforeTheDelayGivesExactlyOneStep)
{
    GraphNavigation::NavigationState state;
    PressAndHold hold(state);
    int steps = 0;
    hold.Press([&] { ++steps; });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(state.button_held);
    ServeEventsFor(100, [&] { hold.Release(); });
    EXPECT_FALSE(state.button_held);
    ServeEventsFor(600);
    EXPECT_EQ(steps, 1);
}

TEST(PressAndHoldTest, HoldingRepeatsEveryPeriodAfterTheDelayUntilReleased)
{
    GraphNavigation::NavigationState state;
    PressAndHold hold(state);
    int steps = 0;
    hold.Press([&] { ++steps; });
    ServeEventsFor(GraphNavigation::HoldDelayMs - 100);
    EXPECT_EQ(steps, 1);
    // 200 ms after the delay: one step when it ends, then one each 50 ms.
    ServeEventsFor(300, [&] { hold.Release(); });
    // The press, the step at the delay and four 50 ms steps give at most 6; the lower bound allows
    // for late timers.
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 6);
    const int released = steps;
    ServeEventsFor(150);
    // No step fires after release.
    EXPECT_EQ(steps, released);
}

} // namespace
