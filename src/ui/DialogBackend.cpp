#include "DialogBackend.h"

#include "ApplicationStatus.h"

#include <QFileDialog>
#include <QMessageBox>

QString QtDialogBackend::OpenFileName(QWidget* owner, const FileRequest& request)
{
    return QFileDialog::getOpenFileName(owner, request.title, request.start, request.filter);
}

QString QtDialogBackend::SaveFileName(QWidget* owner, const FileRequest& request)
{
    return QFileDialog::getSaveFileName(owner, request.title, request.start, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtDialogBackend::AskYesNo(QWidget* owner, const QString& text)
{
    return QMessageBox::question(owner, ApplicationStatus::GetAppTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void QtDialogBackend::Tell(QWidget* owner, const QString& text)
{
    QMessageBox::warning(owner, ApplicationStatus::GetAppTitle(), text);
}
