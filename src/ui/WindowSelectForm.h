#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiSubWindow;

// The window list dialog: every listed child window, the active one first. A window that
// closes while the dialog is open leaves the list at once.
class WindowSelectForm : public QDialog {
    Q_OBJECT

public:
    explicit WindowSelectForm(QWidget* owner);

    // Fills the list from `windows` (captions as given) and selects the first line.
    void WindowListUpdate(const QList<QMdiSubWindow*>& windows, const QStringList& captions);

    QListWidget* windowList() const { return m_list; }
    // Windows still listed, in list order.
    QList<QMdiSubWindow*> listedWindows() const;

signals:
    // The chosen window, brought to the front by the receiver.
    void windowChosen(QMdiSubWindow* window);

private:
    void choose();
    void forget(QObject* window);

    QListWidget* m_list;
    QList<QPointer<QMdiSubWindow>> m_windows;
};
