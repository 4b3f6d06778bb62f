/*
 * Test doubles for the UI tests. TestDataWindow stands in for a data window: it counts save
 * questions, stores the size of the recording it is given and reports a fill ratio.
 * ScriptedDialogs becomes the Module_Dialog backend for as long as it lives; it answers each
 * message box and file dialog from a queue and records the texts, titles and owners.
 * TestWindowFactory hands out numbered TestDataWindow objects and keeps pointers to them.
 * SavePicture writes a grabbed widget as a PNG.
 */
#include "UiTestSupport.h"

#include "ApplicationCore.h"
#include "LangageSet.h"
#include "Module_Dialog.h"

#include <QDir>
#include <QPixmap>

TestDataWindow::TestDataWindow(int number)
{
    setObjectName(QStringLiteral("TestDataWindow"));
    setWindowTitle(QStringLiteral("Data %1").arg(number));
    resize(200, 120);
}

bool TestDataWindow::FileSaveCheck()
{
    // Each save question is counted, so a test can check how often closing asked. The answer comes
    // from mayClose.
    ++saveQuestions;
    return mayClose;
}

void TestDataWindow::AllDataSet(std::shared_ptr<const Recording> recording)
{
    channelCount = static_cast<int>(recording->channels.size());
    samples = recording->SampleCount();
    // The data kind goes in front of the title set by the constructor, so "Data 1" becomes "<kind>
    // Data 1".
    setWindowTitle(LangageSet::GetDataKindText(recording->data_form_type) + QLatin1Char(' ') + windowTitle());
    // The ratio is 0 and then 50 while whileFilling runs, so the hook sees a half-filled window
    // twice. It reaches 100 only after the loop.
    for (m_ratio = 0.0; m_ratio < 100.0; m_ratio += 50.0) {
        if (whileFilling)
            whileFilling(*this);
    }
    m_ratio = 100.0;
    show();
}

void TestDataWindow::RealStart(int)
{
    // While recording, the window is registered as the core's real-time form, if Core() returns
    // one; RealEnd clears that registration.
    if (ApplicationCore* core = Core())
        core->SetRealDataForm(this);
    show();
}

void TestDataWindow::RealEnd()
{
    if (ApplicationCore* core = Core())
        core->SetRealDataForm(nullptr);
}

ScriptedDialogs::ScriptedDialogs()
{
    // Installed on construction and removed in the destructor, so dialogs go back to no scripted
    // backend once the object is gone.
    Module_Dialog::SetBackend(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    Module_Dialog::SetBackend(nullptr);
}

void ScriptedDialogs::MessageOk(QWidget* owner, const QString& text, const QString& title)
{
    messages << text;
    titles << title;
    owners << owner;
}

bool ScriptedDialogs::MessageYesNo(QWidget* owner, const QString& text, const QString& title, Answer keep)
{
    questions.append({text, keep, false});
    messages << text;
    titles << title;
    owners << owner;
    // Queued answers are used in order. When the queue is empty the answer is No (false), just as
    // MessageYesNoCancel falls back to Cancel.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

DialogBackend::Answer ScriptedDialogs::MessageYesNoCancel(QWidget* owner, const QString& text,
                                                           const QString& title, Answer keep)
{
    questions.append({text, keep, true});
    messages << text;
    titles << title;
    owners << owner;
    return yesNoCancelAnswers.isEmpty() ? Answer::Cancel : yesNoCancelAnswers.takeFirst();
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString& title, const QString&,
                                      const QString& filter)
{
    openTitles << title;
    openFilters << filter;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString&, const QString& start, const QString&)
{
    saveStarts << start;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

DataWindowFactory TestWindowFactory::factory()
{
    return [this]() -> HostedDataWindow* {
        // The number is taken before the append, so the first window made is "Data 1".
        auto* window = new TestDataWindow(static_cast<int>(made.size()) + 1);
        made.append(window);
        if (prepare)
            prepare(*window);
        return window;
    };
}

void SavePicture(QWidget& widget, const QString& name)
{
    // The folder is created first, because saving the image into a missing folder fails.
    QDir().mkpath(QStringLiteral(KELVARIN_TEST_PICTURES));
    widget.grab().save(QStringLiteral(KELVARIN_TEST_PICTURES "/") + name + QStringLiteral(".png"));
}
