#include "GraphButtons.h"

#include "GraphNavigator.h"
#include "LangageSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using GraphNavigation::Operation;

namespace {

constexpr int AllRangeText = 102; // "All range display"

} // namespace

QAbstractButton* MakeStepButton(GraphNavigator& navigator, Operation operation, int channel,
                                const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QToolButton::pressed, &navigator,
                     [&navigator, operation, channel] { navigator.PressStep(operation, channel); });
    QObject::connect(button, &QToolButton::released, &navigator, &GraphNavigator::ReleaseStep);
    navigator.AddNavigationControl(button);
    return button;
}

GraphValueButtons::GraphValueButtons(GraphNavigator& navigator, int channel, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ValDispFrame_%1").arg(channel));
    auto* layout = new QVBoxLayout(this);
    const auto add = [&](Operation operation, const char* name, const QString& caption, Qt::ArrowType arrow,
                         const char* what) {
        QAbstractButton* button = MakeStepButton(navigator, operation, channel,
                                                 QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(channel),
                                                 QString::fromLatin1(what), this);
        auto* tool = static_cast<QToolButton*>(button);
        if (arrow != Qt::NoArrow)
            tool->setArrowType(arrow);
        else
            tool->setText(caption);
        layout->addWidget(button);
    };
    add(Operation::ValueZoomIn, "G_ZOOM_IN_Command", QStringLiteral("+"), Qt::NoArrow, "Zoom in on values");
    add(Operation::ValueZoomOut, "G_ZOOM_OUT_Command", QStringLiteral("-"), Qt::NoArrow, "Zoom out of values");
    layout->addSpacing(8);
    add(Operation::ScrollUp, "G_UP_Command", QString(), Qt::UpArrow, "Scroll to higher values");
    add(Operation::ScrollDown, "G_DOWN_Command", QString(), Qt::DownArrow, "Scroll to lower values");
}

GraphTimeButtons::GraphTimeButtons(GraphNavigator& navigator, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("GraphControlFrame_0"));
    auto* layout = new QHBoxLayout(this);
    const auto add = [&](Operation operation, const char* name, const QString& caption, Qt::ArrowType arrow,
                         const char* what) {
        auto* tool = static_cast<QToolButton*>(MakeStepButton(navigator, operation, -1, QString::fromLatin1(name),
                                                              QString::fromLatin1(what), this));
        if (arrow != Qt::NoArrow)
            tool->setArrowType(arrow);
        else
            tool->setText(caption);
        layout->addWidget(tool);
    };
    add(Operation::DateZoomIn, "G_Date_Zoom_In_Command", QStringLiteral("+"), Qt::NoArrow, "Zoom in on time");
    add(Operation::DateZoomOut, "G_Date_Zoom_Out_Command", QStringLiteral("-"), Qt::NoArrow, "Zoom out of time");
    layout->addSpacing(8);
    add(Operation::ScrollEarlier, "G_Left_Command", QString(), Qt::LeftArrow, "Scroll to earlier times");
    add(Operation::ScrollLater, "G_Right_Command", QString(), Qt::RightArrow, "Scroll to later times");

    auto* just = new QPushButton(LangageSet::GetMessageText(AllRangeText), this);
    just->setObjectName(QStringLiteral("G_Just_Command"));
    just->setAccessibleName(just->text());
    connect(just, &QPushButton::clicked, &navigator, &GraphNavigator::FullRange);
    navigator.AddNavigationControl(just);
    layout->addSpacing(16);
    layout->addWidget(just);
}
