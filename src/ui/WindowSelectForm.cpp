#include "WindowSelectForm.h"

#include "FormParts.h"
#include "LangageSet.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

} // namespace

WindowSelectForm::WindowSelectForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("WindowSelectForm"));
    setWindowTitle(LangageSet::GetMessageText(Msg::Window));
    if (owner)
        setWindowIcon(owner->windowIcon());
    m_list->setObjectName(QStringLiteral("WindowList"));
    m_list->setAccessibleName(LangageSet::GetMessageText(Msg::Window));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    const FormParts::OkCancelRow buttons = FormParts::MakeOkCancel(this, LangageSet::GetMessageText(Msg::Ok),
                                                                   LangageSet::GetMessageText(Msg::Cancel));
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_list);
    page->addLayout(buttons.row);
    resize(410, 260);

    connect(buttons.ok, &QPushButton::clicked, this, &WindowSelectForm::choose);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &WindowSelectForm::choose);
}

void WindowSelectForm::WindowListUpdate(const QList<QMdiSubWindow*>& windows,
                                        const QStringList& captions)
{
    for (const QPointer<QMdiSubWindow>& window : std::as_const(m_windows)) {
        if (window)
            disconnect(window, nullptr, this, nullptr);
    }
    m_windows.clear();
    m_list->clear();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        m_windows.append(windows[i]);
        m_list->addItem(captions.value(i));
        connect(windows[i], &QObject::destroyed, this, &WindowSelectForm::forget);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QList<QMdiSubWindow*> WindowSelectForm::listedWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (const QPointer<QMdiSubWindow>& window : m_windows)
        windows.append(window.data());
    return windows;
}

void WindowSelectForm::forget(QObject* window)
{
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        // The pointer is already cleared when the window is being destroyed.
        if (m_windows[i].isNull() || m_windows[i].data() == window) {
            m_windows.removeAt(i);
            delete m_list->takeItem(static_cast<int>(i));
            --i;
        }
    }
}

void WindowSelectForm::choose()
{
    const int row = m_list->currentRow();
    QPointer<QMdiSubWindow> chosen = row >= 0 && row < m_windows.size() ? m_windows[row] : nullptr;
    accept();
    if (chosen)
        emit windowChosen(chosen);
}
