/*
 * Checks that a question whose answer could throw data away offers the keeping answer as the
 * default. The first test drives the real box from QtDialogBackend::QuestionBox with Enter, Escape
 * and closing. The others drive the program's own questions through the fixture's scripted dialogs
 * and check the text, the keeping answer and whether Cancel was offered: undownloaded records on
 * the device panel, saving on close, replacing a file, and saving at the end of a recording. SetUp
 * pins the clock; TearDown releases it, clears the real data form and the hard status, and only
 * then runs the base TearDown.
 */
#include "DataFormFixture.h"
#include "HandedRecording.h"

#include "ApplicationStatus.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "DevicePanel.h"
#include "DialogBackend.h"
#include "KelvarinBaseForm.h"
#include "LiveRecording.h"
#include "Module_Dialog.h"
#include "RecStartForm.h"
#include "StatusRecords.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using Answer = DialogBackend::Answer;

// Stamp of the first sample; Recording puts the second one Second later.
constexpr double FirstStamp = 45356.5;
constexpr double Second = DateTimeValue::OneSecond;

// A question whose one answer throws data away defaults to the answer that keeps them, and
// Escape never throws them away: the box as the program shows it, and each such question
// as it comes through the dialog seam.
class SafeQuestions : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        // The clock reads one second before the first sample for the whole test. It is set before
        // StartWithDataForms, so anything read while the windows start sees this fixed time.
        Clock::SetNowSource([] { return FirstStamp - Second; });
        StartWithDataForms();
    }

    void TearDown() override
    {
        // Undone before the base TearDown, so the next test starts with no fixed clock, no real
        // data form and an empty hard status.
        Clock::SetNowSource(nullptr);
        core().SetRealDataForm(nullptr);
        core().SetHardStatus({});
        DataFormFixture::TearDown();
    }

    // A recording window with two samples, fed as the protocol layer feeds it.
    DataForm* Recording()
    {
        // A null window means none was made; callers assert on the null result.
        if (mainForm->CreateDataWindow() == nullptr)
            return nullptr;
        // The new window is the last one in forms.
        DataForm* form = forms.last();
        form->RealStart(1);
        // Both samples are on channel 11: 20.0 at FirstStamp here, then 20.5 one second later in
        // the next call. Together they give the window unsaved data.
        form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, FirstStamp}, {0, 1}, DataFormRealtime, {}));
        form->Core()->Live().OneDataSet({{11, 20.5}}, FirstStamp + Second);
        return ShownForm();
    }

    // Compares the keeping answer and whether Cancel was offered; `what` labels each failure.
    static void ExpectQuestion(const ScriptedDialogs::Question& question, Answer keep, bool withCancel,
                               const char* what)
    {
        EXPECT_EQ(question.keep, keep) << what;
        EXPECT_EQ(question.withCancel, withCancel) << what;
    }
};

// For the Yes/No cases every way out gives the keeping answer. With Cancel, Enter gives the
// keeping answer, while Escape and closing give Cancel.
TEST_F(SafeQuestions, TheBoxGivesTheKeepingAnswerToEnterAndEscapeOrCancel)
{
    struct Case {
        const char* what;
        bool withCancel;
        Answer keep;
        Answer enter;
        Answer escape;
    } const cases[] = {
        {"Yes/No keeping No (replace a file?)", false, Answer::No, Answer::No, Answer::No},
        {"Yes/No keeping Yes", false, Answer::Yes, Answer::Yes, Answer::Yes},
        {"Yes/No/Cancel keeping Yes (save? download first?)", true, Answer::Yes, Answer::Yes, Answer::Cancel},
    };
    for (const Case& c : cases) {
        const struct {
            const char* how;
            std::function<void(QMessageBox&)> press;
            Answer expected;
        } presses[] = {
            {"Enter", [](QMessageBox& box) { QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return); },
             c.enter},
            {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, c.escape},
            {"closing", [](QMessageBox& box) { box.close(); }, c.escape},
        };
        for (const auto& press : presses) {
            const std::unique_ptr<QMessageBox> box =
                QtDialogBackend::QuestionBox(mainForm.get(), QStringLiteral("Question?"), QStringLiteral("Title"),
                                             c.withCancel, c.keep);
            // open() shows the box and returns at once, unlike exec(), so the test can go on to
            // press keys.
            box->open();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get())) << c.what;
            // The default button, which Enter presses, is the keeping answer.
            EXPECT_EQ(box->standardButton(box->defaultButton()),
                      c.keep == Answer::Yes ? QMessageBox::Yes : QMessageBox::No)
                << c.what;
            // A picture is taken for each press whose answer matches Enter's. That is every press
            // in the Yes/No cases but only Enter with Cancel. An example name is
            // "question-yes-no-cancel-keep-yes".
            if (press.expected == c.enter)
                SavePicture(*box, QStringLiteral("question-%1-keep-%2")
                                      .arg(c.withCancel ? QStringLiteral("yes-no-cancel") : QStringLiteral("yes-no"))
                                      .arg(c.keep == Answer::Yes ? QStringLiteral("yes") : QStringLiteral("no")));
            press.press(*box);
            // Waits up to 2000 ms for the box to record a clicked button; AnswerOf then maps that
            // button to an Answer.
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->clickedButton() != nullptr; }, 2000))
                << c.what << ", " << press.how;
            EXPECT_EQ(QtDialogBackend::AnswerOf(*box), press.expected) << c.what << ", " << press.how;
        }
    }
}

// The stopped logger reports 200 records with a download mark of 15, which brings up the
// undownloaded question. Cancel must then start nothing: no start dialog, no download window and
// no data form.
TEST_F(SafeQuestions, UndownloadedRecordsDefaultToDownloadingFirstAndCancelStartsNothing)
{
    bool connected = true;
    // The panel's connection check reads `connected` by reference, and it stays true here.
    auto* panel = new KelvarinBaseForm(core(), [&connected] { return connected; });
    mainForm->SetDevicePanel(panel);
    HardStatus status = StoppedLoggerStatus();
    status[StatusSlot::BatteryVoltage] = StatusValue::number(3.0);
    status[StatusSlot::RecordCount] = StatusValue::number(200);
    status[StatusSlot::DownloadMark] = StatusValue::number(15);
    core().SetHardStatus(status);
    panel->UpdateKelvarinInfomation();

    // Only one answer is scripted, so the single question must take it.
    dialogs.yesNoCancelAnswers = {Answer::Cancel};
    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("LogCommand_0")), Qt::LeftButton);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0].text, DevicePanel::UndownloadedQuestion());
    ExpectQuestion(dialogs.questions[0], Answer::Yes, true, "undownloaded records");
    EXPECT_EQ(panel->findChild<RecStartForm*>(), nullptr) << "Escape or Cancel opens no start dialog";
    EXPECT_TRUE(windows.made.isEmpty()) << "and downloads nothing";
    EXPECT_TRUE(forms.isEmpty());
}

// Cancel on closing unsaved data keeps the window. Saving over an existing file asks with keep No
// and no Cancel. At the end the save is declined so the window can close.
TEST_F(SafeQuestions, TheSaveAndReplaceQuestionsDefaultToKeeping)
{
    // Closing unsaved data.
    DataForm* form = Recording();
    ASSERT_NE(form, nullptr);
    dialogs.yesNoCancelAnswers = {Answer::Cancel};
    EXPECT_FALSE(HostOf(form)->close()) << "Cancel keeps the window";
    ASSERT_EQ(dialogs.questions.size(), 1);
    ExpectQuestion(dialogs.questions[0], Answer::Yes, true, "save on close");

    // Saving over an existing file.
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("kept.csv"));
    QFile file(existing);
    // An empty file is enough to make the path exist, so the replace question comes up.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dialogs.saveAnswers = {existing};
    EXPECT_TRUE(Module_Dialog::SaveFileSelect(form, QStringLiteral("kept")).isEmpty())
        << "No, then the chooser cancelled";
    ASSERT_EQ(dialogs.questions.size(), 2);
    ExpectQuestion(dialogs.questions[1], Answer::No, false, "replace an existing file");

    // Declining the save lets the window close, so it does not outlive the test.
    dialogs.yesNoCancelAnswers = {Answer::No};
    EXPECT_TRUE(HostOf(form)->close());
}

// "No" at the end of a recording leaves the window open with its data; closing it later
// asks again, and until the data are saved or declined on closing their journal stays.
TEST_F(SafeQuestions, DataNotSavedAtTheEndOfARecordingAreAskedAboutAgainOnClosing)
{
    // The journal path is taken before the recording ends, so the test can later check whether the
    // file still exists.
    DataForm* form = Recording();
    ASSERT_NE(form, nullptr);
    const QString journal = core().Live().Control().journal().path();
    ASSERT_FALSE(journal.isEmpty());

    dialogs.yesNoCancelAnswers = {Answer::No};
    // Ending the recording clears the real data form and asks once. Answering No keeps the window
    // open, and the journal stays.
    Control<QAbstractButton>(form, QStringLiteral("RealCommand_1"))->click();
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
    ASSERT_EQ(dialogs.questions.size(), 1);
    ExpectQuestion(dialogs.questions[0], Answer::Yes, true, "save at the end of the recording");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QFile::exists(journal)) << "the data are still only in the window";

    // Each close must ask again. Cancel on the window or on the main window keeps both the window
    // and the journal. The declined close comes last, because after it the window is gone.
    struct Step {
        const char* what;
        std::function<bool()> close;
        Answer answer;
        bool closed;
    } const steps[] = {
        {"the window, cancelled", [&] { return HostOf(form)->close(); }, Answer::Cancel, false},
        {"the main window, cancelled", [&] { return mainForm->close(); }, Answer::Cancel, false},
        {"the window, declined", [&] { return HostOf(form)->close(); }, Answer::No, true},
    };
    for (const Step& step : steps) {
        // Questions are counted before each step, so each step has to add exactly one.
        const qsizetype asked = dialogs.questions.size();
        dialogs.yesNoCancelAnswers = {step.answer};
        EXPECT_EQ(step.close(), step.closed) << step.what;
        EXPECT_EQ(dialogs.questions.size(), asked + 1) << "asked again: " << step.what;
        // The journal exists exactly while the window stays open.
        EXPECT_EQ(QFile::exists(journal), !step.closed) << step.what;
    }
}

} // namespace
