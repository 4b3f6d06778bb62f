#pragma once

#include "DialogBackend.h"
#include "Module_Dialog.h"

#include <QStringList>
#include <deque>
#include <vector>

// Answers the program's choosers and questions from a script and keeps what was asked.
// Installed for the lifetime of the object.
class ScriptedDialogs : public DialogBackend {
public:
    ScriptedDialogs() { Module_Dialog::SetBackend(this); }
    ~ScriptedDialogs() override { Module_Dialog::SetBackend(nullptr); }

    std::deque<QString> fileAnswers;  // an empty text cancels
    std::deque<bool> questionAnswers; // No when the script has run out
    std::vector<FileRequest> fileRequests;
    QStringList questions;
    QStringList messages;

    QString OpenFileName(QWidget*, const FileRequest& request) override { return NextFile(request); }
    QString SaveFileName(QWidget*, const FileRequest& request) override { return NextFile(request); }

    bool AskYesNo(QWidget*, const QString& text) override
    {
        questions << text;
        if (questionAnswers.empty())
            return false;
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }

    void Tell(QWidget*, const QString& text) override { messages << text; }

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
