#pragma once

#include <QStringList>

class QWidget;

// Keyboard and screen-reader checks for any window. One line in a test:
//
//     ExpectAccessible(&window);   // the window shown, as the user would see it
//
// Every visible control under `window` (the window itself included when it is one) must have
// an accessible name, as a screen reader reads it: its caption, the label it is the buddy of,
// or the name set for a picture button. Every control a user operates (buttons, combo and
// spin boxes, text fields, item views, tab bars, stand-alone scroll bars and sliders, anything
// else taking focus by Tab, such as a graph picture or a scroll area) must take focus by Tab
// and be on the window's focus chain. Menus of a menu bar need a mnemonic ("File (&F)"), and
// every item of a menu needs text. Tab pages and scroll areas are looked into; Qt's own parts
// of a control (a spin box's text field, a view's headers, a scroll area's bars) are judged
// through the control. Each finding fails the running test, naming the widget by object name
// and class.
void ExpectAccessible(QWidget* window);

// The findings of ExpectAccessible, one line each, without failing the test.
QStringList AccessibilityProblems(QWidget* window);

// Object names of the controls Tab visits from the window's start, in order (disabled
// controls count: they join the order when enabled). Tests compare it with the layout.
QStringList TabOrder(QWidget* window);
