/*
 * Helpers the data window's files share: a message text looked up by index, a label that runs a
 * callback when a left click is released on it, and a push button with an object name and with its
 * shown text taken from a message index.
 */
#pragma once

#include "LangageSet.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <functional>
#include <utility>

// Pieces the data window's files share.
namespace DataFormParts {

inline QString Text(int index)
{
    return LangageSet::GetMessageText(index);
}

// A label that clicks its check box when clicked.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall inside the label, so a press dragged off the label and released
        // elsewhere does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

inline QPushButton* CommandButton(const QString& name, int text, QWidget* parent)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(name);
    // The accessible name repeats the shown text.
    button->setAccessibleName(button->text());
    return button;
}

} // namespace DataFormParts
