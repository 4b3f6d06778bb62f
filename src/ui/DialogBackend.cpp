/*
 * Qt's dialogs behind DialogBackend. Warnings and information use QMessageBox's static functions.
 * Questions are built by QuestionBox, run modally, and read back by AnswerOf. The file choosers
 * pass straight through to QFileDialog.
 */
#include "DialogBackend.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

void QtDialogBackend::MessageOk(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::warning(owner, title, text, QMessageBox::Ok);
}

void QtDialogBackend::MessageInfo(QWidget* owner, const QString& text, const QString& title)
{
    QMessageBox::information(owner, title, text, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> QtDialogBackend::QuestionBox(QWidget* owner, const QString& text, const QString& title,
                                                           bool withCancel, Answer keep)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text, buttons, owner);
    // An answer of No makes No the default button. Any other keep, Cancel included, makes Yes the
    // default.
    QAbstractButton* keeping = box->button(keep == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    box->setDefaultButton(qobject_cast<QPushButton*>(keeping));
    // Escape gives Cancel when the box has it, otherwise the keep button.
    box->setEscapeButton(withCancel ? box->button(QMessageBox::Cancel) : keeping);
    return box;
}

DialogBackend::Answer QtDialogBackend::AnswerOf(const QMessageBox& box)
{
    // Closing the box clicks its Escape button.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtDialogBackend::MessageYesNo(QWidget* owner, const QString& text, const QString& title, Answer keep)
{
    const std::unique_ptr<QMessageBox> box = QuestionBox(owner, text, title, false, keep);
    box->exec();
    // Only Yes returns true, so No and Escape both return false.
    return AnswerOf(*box) == Answer::Yes;
}

DialogBackend::Answer QtDialogBackend::MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title,
                                                          Answer keep)
{
    const std::unique_ptr<QMessageBox> box = QuestionBox(owner, text, title, true, keep);
    box->exec();
    return AnswerOf(*box);
}

QString QtDialogBackend::OpenFileName(QWidget* owner, const QString& title, const QString& start,
                                      const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, title, start, filter);
}

QString QtDialogBackend::SaveFileName(QWidget* owner, const QString& title, const QString& start,
                                      const QString& filter)
{
    // Overwriting is not confirmed here, because the caller asks about the file it writes.
    return QFileDialog::getSaveFileName(owner, title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}
