/*
 * Builds the graph navigation buttons. Each step button is a tool button whose press starts a
 * GraphNavigator step and whose release stops it. Every button is registered with the navigator,
 * so it is enabled and disabled along with navigation. GraphValueButtons stacks the value zoom and
 * scroll buttons of one channel. GraphTimeButtons lays out the time zoom and scroll buttons, which
 * pass channel -1, and adds an all-range push button that calls FullRange once per click.
 */
#include "GraphButtons.h"

#include "GraphNavigator.h"
#include "LangageSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using GraphNavigation::Operation;

namespace {

} // namespace

QAbstractButton* MakeStepButton(GraphNavigator& navigator, Operation operation, int channel,
                                const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    // The tooltip repeats the accessible name, and StrongFocus lets the button be reached by Tab
    // as well as by a click.
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setFocusPolicy(Qt::StrongFocus);
    // The lambda captures the operation and channel by value and the navigator by reference;
    // because the navigator is the connection's context, the connection is dropped if the
    // navigator is destroyed first.
    QObject::connect(button, &QToolButton::pressed, &navigator,
                     [&navigator, operation, channel] { navigator.PressStep(operation, channel); });
    QObject::connect(button, &QToolButton::released, &navigator, &GraphNavigator::ReleaseStep);
    // Registering sets the button's enabled state from navigation_enabled now and again at every
    // later SetNavigationEnabled.
    navigator.AddNavigationControl(button);
    return button;
}

namespace {

void AddStepButton(QBoxLayout* layout, GraphNavigator& navigator, Operation operation, int channel,
                   const QString& objectName, const QString& caption, Qt::ArrowType arrow, const char* what)
{
    // The cast holds because MakeStepButton creates a QToolButton; the button's parent is the
    // widget the layout is installed on, the frame itself.
    auto* button = static_cast<QToolButton*>(MakeStepButton(navigator, operation, channel, objectName,
                                                            QString::fromLatin1(what), layout->parentWidget()));
    // An arrow takes the place of the caption; only with Qt::NoArrow is the caption ("+" or "-")
    // shown.
    if (arrow != Qt::NoArrow)
        button->setArrowType(arrow);
    else
        button->setText(caption);
    layout->addWidget(button);
}

} // namespace

GraphValueButtons::GraphValueButtons(GraphNavigator& navigator, int channel, QWidget* parent) : QFrame(parent)
{
    // Object names carry the channel: channel 2 gives "ValDispFrame_2" and "G_ZOOM_IN_Command_2".
    setObjectName(QStringLiteral("ValDispFrame_%1").arg(channel));
    auto* layout = new QVBoxLayout(this);
    // Builds a per-channel name from a control name, for example "G_UP_Command" with channel 3
    // gives "G_UP_Command_3".
    const auto name = [channel](const char* control) {
        return QStringLiteral("%1_%2").arg(QLatin1String(control)).arg(channel);
    };
    AddStepButton(layout, navigator, Operation::ValueZoomIn, channel, name("G_ZOOM_IN_Command"), QStringLiteral("+"),
                  Qt::NoArrow, "Zoom in on values");
    AddStepButton(layout, navigator, Operation::ValueZoomOut, channel, name("G_ZOOM_OUT_Command"), QStringLiteral("-"),
                  Qt::NoArrow, "Zoom out of values");
    layout->addSpacing(8);
    AddStepButton(layout, navigator, Operation::ScrollUp, channel, name("G_UP_Command"), QString(), Qt::UpArrow,
                  "Scroll to higher values");
    AddStepButton(layout, navigator, Operation::ScrollDown, channel, name("G_DOWN_Command"), QString(), Qt::DownArrow,
                  "Scroll to lower values");
}

GraphTimeButtons::GraphTimeButtons(GraphNavigator& navigator, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("GraphControlFrame_0"));
    auto* layout = new QHBoxLayout(this);
    // The time axis is shared by every graph, so these steps pass channel -1 rather than a
    // channel.
    AddStepButton(layout, navigator, Operation::DateZoomIn, -1, QStringLiteral("G_Date_Zoom_In_Command"),
                  QStringLiteral("+"), Qt::NoArrow, "Zoom in on time");
    AddStepButton(layout, navigator, Operation::DateZoomOut, -1, QStringLiteral("G_Date_Zoom_Out_Command"),
                  QStringLiteral("-"), Qt::NoArrow, "Zoom out of time");
    layout->addSpacing(8);
    AddStepButton(layout, navigator, Operation::ScrollEarlier, -1, QStringLiteral("G_Left_Command"), QString(),
                  Qt::LeftArrow, "Scroll to earlier times");
    AddStepButton(layout, navigator, Operation::ScrollLater, -1, QStringLiteral("G_Right_Command"), QString(),
                  Qt::RightArrow, "Scroll to later times");

    // Unlike the step buttons, this button acts once per click and does not repeat while held; its
    // accessible name is its translated caption.
    auto* just = new QPushButton(LangageSet::GetMessageText(Msg::AllRange), this);
    just->setObjectName(QStringLiteral("G_Just_Command"));
    just->setAccessibleName(just->text());
    connect(just, &QPushButton::clicked, &navigator, &GraphNavigator::FullRange);
    navigator.AddNavigationControl(just);
    layout->addSpacing(16);
    layout->addWidget(just);
}
