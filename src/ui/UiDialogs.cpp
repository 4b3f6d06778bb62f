#include "UiDialogs.h"

#include "FormParts.h"

#include <QFileDialog>
#include <QMessageBox>

void WidgetDialogs::MessageOk(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::information(owner, title, FormParts::DisplayLines(text), QMessageBox::Ok);
}

bool WidgetDialogs::MessageYesNo(QWidget* owner, const QString& text, const QString& title)
{
    return QMessageBox::question(owner, title, FormParts::DisplayLines(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString WidgetDialogs::OpenFileName(QWidget* owner, const QString& title, const QString& folder,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, folder, filter);
}
