#include "AccessibilityCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QString Named(const QObject* object)
{
    const QString name = object->objectName().isEmpty() ? QStringLiteral("(no object name)")
                                                        : object->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(object->metaObject()->className()));
}

bool IsQtPart(const QWidget* widget)
{
    return widget->objectName().startsWith(QLatin1String("qt_"));
}

bool IsOperable(const QWidget* widget)
{
    if (qobject_cast<const QAbstractSlider*>(widget))
        return true; // scroll bars of a scroll area are its parts, see Judged()
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTabBar*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

bool TakesTab(const QWidget* widget)
{
    const QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    return (target->focusPolicy() & Qt::TabFocus) != 0;
}

// A control of our own that takes the keys itself (an arrow control: Up and Down) and whose
// buttons are only for the mouse.
bool IsKeyOperatedComposite(const QWidget* widget)
{
    return TakesTab(widget) && !widget->focusProxy() && !qobject_cast<const QAbstractScrollArea*>(widget);
}

// False for a widget Qt made as part of a control (a spin box's text field, an item view's
// headers, operated by the mouse while the view takes the keys, a scroll area's bars), for
// the mouse-only parts of a key-operated control of our own, and
// for one in another window than the one checked. Qt's containers (a tab widget's pages, a
// scroll area's viewport) are passed through: what they hold is judged. A tab widget's tab
// bar is Qt's too, but the user operates it.
bool Judged(const QWidget* widget, const QWidget* root)
{
    if (widget != root && widget->isWindow())
        return false;
    if (IsQtPart(widget) && !qobject_cast<const QTabBar*>(widget))
        return false;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (IsOperable(w) || (IsKeyOperatedComposite(w) && !TakesTab(widget)))
            return false;
        if (w == root)
            break;
        const QString name = w->objectName();
        if (w->isWindow()
            || (name.startsWith(QLatin1String("qt_scrollarea_")) && name.endsWith(QLatin1String("container"))))
            return false;
    }
    return true;
}


QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : widget->accessibleName().trimmed();
}

// The controls of `root` to judge, in creation order.
QList<QWidget*> Controls(QWidget* root)
{
    QList<QWidget*> controls;
    if (IsOperable(root) || TakesTab(root))
        controls << root;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!Judged(widget, root) || !widget->isVisibleTo(root))
            continue;
        // A container that hands its focus on (a tab widget to its tab bar) is judged
        // through the control it hands it to.
        if (widget->focusProxy() && !IsOperable(widget) && Judged(widget->focusProxy(), root))
            continue;
        if (IsOperable(widget) || TakesTab(widget))
            controls << widget;
    }
    return controls;
}

void MenuProblems(QMenu* menu, const QString& path, QStringList& problems)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = QString(action->text()).remove(QLatin1Char('&')).trimmed();
        if (text.isEmpty()) {
            problems << QStringLiteral("%1 in menu \"%2\": menu item without text")
                            .arg(Named(action), path);
            continue;
        }
        if (QMenu* sub = action->menu())
            MenuProblems(sub, path + QStringLiteral(" > ") + text, problems);
    }
}

// "&File" has a mnemonic; "&&" is a plain ampersand.
bool HasMnemonic(const QString& title)
{
    return QString(title).remove(QLatin1String("&&")).contains(QLatin1Char('&'));
}

} // namespace

QStringList TabOrder(QWidget* root)
{
    QStringList order;
    QSet<const QWidget*> seen;
    for (QWidget* w = root->nextInFocusChain(); w && w != root && !seen.contains(w);
         w = w->nextInFocusChain()) {
        seen.insert(w);
        if (Judged(w, root) && w->isVisibleTo(root) && !w->focusProxy()
            && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    }
    return order;
}

QStringList AccessibilityProblems(QWidget* root)
{
    QStringList problems;
    const QList<QWidget*> controls = Controls(root);
    QSet<const QWidget*> onChain;
    for (QWidget* w = root->nextInFocusChain(); w && w != root && !onChain.contains(w);
         w = w->nextInFocusChain())
        onChain.insert(w);

    for (QWidget* control : controls) {
        if (AccessibleName(control).isEmpty())
            problems << QStringLiteral("%1: no accessible name").arg(Named(control));
        if (!TakesTab(control)) {
            problems << QStringLiteral("%1: cannot be reached with Tab").arg(Named(control));
            continue;
        }
        const QWidget* target = control->focusProxy() ? control->focusProxy() : control;
        if (target != root && !onChain.contains(target))
            problems << QStringLiteral("%1: not on the window's focus chain").arg(Named(control));
    }

    for (QMenuBar* bar : root->findChildren<QMenuBar*>()) {
        if (!Judged(bar, root))
            continue;
        for (QAction* action : bar->actions()) {
            if (!action->isVisible())
                continue;
            const QString title = QString(action->text()).remove(QLatin1Char('&')).trimmed();
            if (title.isEmpty())
                problems << QStringLiteral("%1 in %2: menu without a title").arg(Named(action), Named(bar));
            else if (!HasMnemonic(action->text()))
                problems << QStringLiteral("menu \"%1\" in %2: no keyboard mnemonic").arg(title, Named(bar));
            if (QMenu* menu = action->menu())
                MenuProblems(menu, title, problems);
        }
    }
    return problems;
}

void ExpectAccessible(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    for (const QString& problem : AccessibilityProblems(window))
        ADD_FAILURE() << Named(window).toStdString() << ": " << problem.toStdString();
}
