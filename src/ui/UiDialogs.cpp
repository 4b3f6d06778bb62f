#include "UiDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Texts of the core may break lines with CR LF.
QString Lines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

void WidgetDialogs::MessageOk(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::information(owner, title, Lines(text), QMessageBox::Ok);
}

bool WidgetDialogs::MessageYesNo(QWidget* owner, const QString& text, const QString& title)
{
    return QMessageBox::question(owner, title, Lines(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString WidgetDialogs::OpenFileName(QWidget* owner, const QString& title, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}
