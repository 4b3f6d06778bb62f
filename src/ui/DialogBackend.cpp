#include "DialogBackend.h"

#include <QFileDialog>
#include <QMessageBox>

void QtDialogBackend::MessageOk(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::warning(owner, title, text, QMessageBox::Ok);
}

void QtDialogBackend::MessageInfo(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::information(owner, title, text, QMessageBox::Ok);
}

bool QtDialogBackend::MessageYesNo(QWidget* owner, const QString& text, const QString& title)
{
    return QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

DialogBackend::Answer QtDialogBackend::MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title)
{
    switch (QMessageBox::question(owner, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString QtDialogBackend::OpenFileName(QWidget* owner, const QString& title, const QString& start,
                                      const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, start, filter);
}

QString QtDialogBackend::SaveFileName(QWidget* owner, const QString& title, const QString& start,
                                      const QString& filter)
{
    return QFileDialog::getSaveFileName(owner, title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}
