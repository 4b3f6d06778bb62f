#pragma once

#include "GraphNavigation.h"

#include <QFrame>

class GraphNavigator;
class QAbstractButton;

// The value buttons of one graph (`ValDispFrame`(i)): zoom in, zoom out, scroll up, scroll
// down, each repeating while held.
class GraphValueButtons : public QFrame {
    Q_OBJECT

public:
    GraphValueButtons(GraphNavigator& navigator, int channel, QWidget* parent = nullptr);
};

// The time buttons shared by all graphs (`GraphControlFrame`(0)) and "All range display".
class GraphTimeButtons : public QFrame {
    Q_OBJECT

public:
    explicit GraphTimeButtons(GraphNavigator& navigator, QWidget* parent = nullptr);
};

// A step button: pressing runs the step and repeats it while held; releasing stops.
QAbstractButton* MakeStepButton(GraphNavigator& navigator, GraphNavigation::Operation operation, int channel,
                                const QString& objectName, const QString& accessibleName, QWidget* parent);
