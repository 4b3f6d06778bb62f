#pragma once

#include "DialogBackend.h"
#include "Module_Dialog.h"

#include <QStringList>
#include <deque>
#include <vector>

// Answers the file choosers and message boxes of Module_Dialog from a script and keeps
// what was asked. Installed for the lifetime of the object.
class ScriptedFileDialogs : public DialogBackend {
public:
    struct FileRequest {
        QString title;
        QString start;
        QString filter;
    };

    ScriptedFileDialogs() { Module_Dialog::SetBackend(this); }
    ~ScriptedFileDialogs() override { Module_Dialog::SetBackend(nullptr); }

    std::deque<QString> fileAnswers;  // an empty text cancels; cancelled once used up
    std::deque<bool> questionAnswers; // No once used up
    std::vector<FileRequest> fileRequests;
    QStringList questions;
    std::vector<Answer> keeps; // the answer each question named as keeping the data
    QStringList messages;

    void MessageOk(QWidget*, const QString& text, const QString&) override { messages << text; }

    bool MessageYesNo(QWidget*, const QString& text, const QString&, Answer keep) override
    {
        questions << text;
        keeps.push_back(keep);
        if (questionAnswers.empty())
            return false;
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }

    Answer MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title, Answer keep) override
    {
        return MessageYesNo(owner, text, title, keep) ? Answer::Yes : Answer::No;
    }

    QString OpenFileName(QWidget*, const QString& title, const QString& start, const QString& filter) override
    {
        return NextFile({title, start, filter});
    }

    QString SaveFileName(QWidget*, const QString& title, const QString& start, const QString& filter) override
    {
        return NextFile({title, start, filter});
    }

private:
    QString NextFile(const FileRequest& request)
    {
        fileRequests.push_back(request);
        if (fileAnswers.empty())
            return {};
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};
