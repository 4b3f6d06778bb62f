#pragma once

#include "AccessibilityCheck.h" // ExpectAccessible(window): the keyboard and screen-reader check of any window
#include "HostedDataWindow.h"
#include "DialogBackend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A data window for tests only: it keeps what it receives, titles itself "<kind> N" and
// shows itself once filled. Its save question is answered by `mayClose`.
class TestDataWindow : public QWidget, public HostedDataWindow {
public:
    explicit TestDataWindow(int number);

    QWidget* Widget() override { return this; }
    bool FileSaveCheck() override;
    void AllDataSet(std::shared_ptr<const Recording> recording) override;
    void RealStart(int intervalSeconds) override;
    void RealEnd() override;
    QString Caption() const override { return windowTitle(); }
    double DataSettingProgressRatio() const override { return m_ratio; }

    bool mayClose = true;
    int saveQuestions = 0;
    int samples = 0;
    int channelCount = 0;
    // Runs while the window fills, as a real one lets events run.
    std::function<void(TestDataWindow&)> whileFilling;

private:
    double m_ratio = 0.0;
};

// Answers message boxes and file dialogs at once and records them; it is the program's
// dialog backend while it lives.
class ScriptedDialogs : public DialogBackend {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void MessageOk(QWidget* owner, const QString& text, const QString& title) override;
    bool MessageYesNo(QWidget* owner, const QString& text, const QString& title, Answer keep) override;
    Answer MessageYesNoCancel(QWidget* owner, const QString& text, const QString& title, Answer keep) override;
    QString OpenFileName(QWidget* owner, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString SaveFileName(QWidget* owner, const QString& title, const QString& start,
                         const QString& filter) override;

    QList<bool> yesNoAnswers;   // in order; No once used up
    QList<Answer> yesNoCancelAnswers; // in order; Cancel once used up
    QStringList openAnswers;    // in order; cancelled once used up
    QStringList saveAnswers;    // in order; cancelled once used up
    QStringList saveStarts;
    QStringList messages;
    // For each question, in order: the answer it named as keeping the data (the default
    // button), and whether it offered Cancel (Escape then gives Cancel, else `keep`).
    struct Question {
        QString text;
        Answer keep;
        bool withCancel;
    };
    QList<Question> questions;
    QStringList titles;
    QList<QWidget*> owners;
    QStringList openTitles;
    QStringList openFilters;
};

// Keeps a picture of the widget under the build folder, for a person to look at.
void SavePicture(QWidget& widget, const QString& name);

// A factory that makes numbered test windows and keeps them.
struct TestWindowFactory {
    QList<QPointer<TestDataWindow>> made;
    std::function<void(TestDataWindow&)> prepare;
    DataWindowFactory factory();
};
