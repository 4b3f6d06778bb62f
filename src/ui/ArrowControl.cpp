/*
 * Builds a narrow widget of two stacked, auto-repeating arrow buttons. Their clicks, and the Up
 * and Down keys pressed while the widget has the focus, become stepped(+1) or stepped(-1). The
 * buttons never take the focus, so the widget keeps it and draws the style's focus frame.
 */
#include "ArrowControl.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each arrow is named after the control plus the given suffix. With auto-repeat, a held press
// emits clicked again and again, and each emission is one step.
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const QString& name,
                       const QString& accessibleName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAccessibleName(accessibleName);
    button->setAutoRepeat(true);
    // The control itself takes the focus and the Up and Down keys.
    button->setFocusPolicy(Qt::NoFocus);
    // Fixed at 18 pixels wide but free in height, so the two arrows split the control's height
    // between them.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(18);
    return button;
}

} // namespace

ArrowControl::ArrowControl(const QString& objectName, const QString& what, QWidget* parent)
    : QWidget(parent)
    , m_up(MakeArrow(this, Qt::UpArrow, objectName + QStringLiteral("Up"), QStringLiteral("Raise ") + what))
    , m_down(MakeArrow(this, Qt::DownArrow, objectName + QStringLiteral("Down"),
                       QStringLiteral("Lower ") + what))
{
    setObjectName(objectName);
    setAccessibleName(QStringLiteral("Change ") + what);
    setAccessibleDescription(QStringLiteral("Up and Down keys change ") + what);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(m_up);
    column->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(+1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void ArrowControl::keyPressEvent(QKeyEvent* event)
{
    // Any key other than Up or Down goes to the base handler, which leaves it to the parent, so
    // Tab and the other keys keep working.
    if (event->key() == Qt::Key_Up)
        emit stepped(+1);
    else if (event->key() == Qt::Key_Down)
        emit stepped(-1);
    else
        QWidget::keyPressEvent(event);
}

void ArrowControl::paintEvent(QPaintEvent*)
{
    // Without the focus nothing is painted. With it, only the style's focus rectangle is drawn;
    // initFrom gives it the widget's whole rect.
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
