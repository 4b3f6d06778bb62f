/*
 * Covers the data window from opening to closing. Files, downloads and recordings open into it;
 * the tests check its title and save state, the channels shown and hidden, scroll bars and
 * redraws, and the save question on close. They also check the size kept in settings, recovered
 * journals, accessible names, and notes on data cut short or out of time order. Download builds a
 * one-hour, three-channel set handed to core().DataFormOpen, and OpenFile loads a fixture CSV
 * through the main window. Both return the window through ShownForm, so they depend on SetUp's
 * StartWithDataForms. Answers queued in `dialogs` are taken in the order the questions come.
 */
#include "DataFormFixture.h"
#include "HandedRecording.h"

#include "ApplicationStatus.h"
#include "DataInfoPicture.h"
#include "DataListModel.h"
#include "DataListView.h"
#include "DateTimeValue.h"
#include "File.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LangageSet.h"
#include "LiveRecording.h"
#include "RealTimeJournal.h"
#include "Settings.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Tests below expect this file to hold recognition name AB12, model KV710-TH, firmware v1.02 and
// three channels, and to need no note.
const QString FileFixture = QStringLiteral(KELVARIN_FILES_FIXTURES "/utf8_bom_iso_dates.csv");

// Three channels (temperature, humidity, dew point) of one hour at one sample a minute.
struct Download {
    // As in the other download, each vector opens with one head entry, so samples run from index 1
    // and every vector ends with 61 entries.
    std::vector<std::vector<double>> channels{{11}, {13}, {14}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    HardStatus status{};

    Download()
    {
        for (int i = 0; i < 60; ++i) {
            // 1/1440 of a day is one minute, so the 60 samples cover one hour from 45356.5, which
            // the window shows as 2024/03/05 12:00:00.
            stamps.push_back(45356.5 + i / 1440.0);
            marks.push_back(i == 0 ? 1 : 0);
            channels[0].push_back(20.0 + i / 10.0);
            channels[1].push_back(50.0 - i / 10.0);
            channels[2].push_back(10.0 + i / 20.0);
        }
        status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
        // The slash in the recognition name is kept on purpose: the suggested file name in the
        // save question replaces it with "_" (AB_2_...).
        status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB/2"));
    }
};

class DataFormTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        StartWithDataForms();
        mainForm->resize(1200, 900);
    }

    DataForm* OpenDownload()
    {
        const Download data;
        core().DataFormOpen(data.channels, data.stamps, data.marks, DataFormDownload, data.status);
        return ShownForm();
    }

    DataForm* OpenFile()
    {
        mainForm->OpenFiles({FileFixture});
        return ShownForm();
    }

    // Closing goes through this MDI sub-window, which is where the unsaved-data question is asked.
    QMdiSubWindow* Host(DataForm* form) const { return HostOf(form); }

    static bool Shown(DataForm* form, int channel)
    {
        // Graphs are found by their per-channel name; a missing graph counts as not shown, like a
        // hidden one.
        auto* picture = form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_%1").arg(channel));
        return picture != nullptr && picture->isVisible();
    }

    template <typename T = QWidget>
    T* Channel(DataForm* form, const char* name, int channel) const
    {
        // Per-channel controls are named by their base name plus "_" and the channel index, e.g.
        // "DataDispLabel_1".
        return Control<T>(form, QString::fromLatin1(name) + QStringLiteral("_%1").arg(channel));
    }
};

TEST_F(DataFormTest, AFileOpensAWindowWithItsNameInformationAndChannels)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    // A file's window is titled by the quoted file name, with no "*" because its data are already
    // on disk.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("File data - \"utf8_bom_iso_dates.csv\""));
    EXPECT_EQ(Host(form)->windowTitle(), form->windowTitle());
    const QString info = Control<DataInfoPicture>(form, QStringLiteral("DataInfoPicture"))->accessibleDescription();
    EXPECT_TRUE(info.contains(QStringLiteral("Recognition name: AB12"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Model name: KV710-TH"))) << info.toStdString();
    EXPECT_EQ(Channel<QLabel>(form, "DataDispLabel", 0)->text(), QStringLiteral("Temperature [°C]   "));
    EXPECT_EQ(Channel<QLabel>(form, "DataDispLabel", 1)->text(), QStringLiteral("Humidity [%RH]   "));
    EXPECT_EQ(Channel<QLabel>(form, "DataDispLabel", 2)->text(), QStringLiteral("Dew point [°C]   "));
    EXPECT_TRUE(Channel<QCheckBox>(form, "DataDispCheck", 0)->isChecked());
    EXPECT_TRUE(Channel<QCheckBox>(form, "DataDispCheck", 1)->isChecked());
    // The third channel starts unchecked and so has no visible graph, while the first two are
    // shown.
    EXPECT_FALSE(Channel<QCheckBox>(form, "DataDispCheck", 2)->isChecked()) << "dew point starts hidden";
    EXPECT_TRUE(Shown(form, 0));
    EXPECT_TRUE(Shown(form, 1));
    EXPECT_FALSE(Shown(form, 2));
    EXPECT_EQ(form->findChild<DataListView*>()->model()->rowCount(), 3);
    // File data are saved already: no save command, and navigation works.
    EXPECT_FALSE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled());
    EXPECT_TRUE(Control(form, QStringLiteral("PrintOutCommand"))->isEnabled());
    EXPECT_TRUE(Control(form, QStringLiteral("G_Left_Command"))->isEnabled());
    SavePicture(*mainForm, QStringLiteral("data_form_file"));

    // Closing never asks.
    EXPECT_TRUE(Host(form)->close());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
    // The QPointer in `forms` turns null once the closed window is deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return forms.last().isNull(); }, 1000));
}

TEST_F(DataFormTest, ADownloadIsCaptionedByItsLoggerAndCanBeSaved)
{
    DataForm* form = OpenDownload();
    ASSERT_NE(form, nullptr);
    // Not saved yet: marked in front; without the logger's clock, the first record's time.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("*Download data - AB/2 2024/03/05 12:00:00"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Download data - AB/2 2024/03/05 12:00:00"));
    EXPECT_TRUE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled());
    EXPECT_TRUE(Control(form, QStringLiteral("G_Just_Command"))->isEnabled());
    EXPECT_TRUE(Control(form, QStringLiteral("GraphPrintOutCommand"))->isEnabled());
    // The recording frame shows only while recording, so a download hides it.
    EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible());
}

// The title says whether the data are saved and, once they are, the file they went to; the
// save command is offered only while there is something new to save.
TEST_F(DataFormTest, TheTitleNamesTheSavedFileAndMarksDataNotSavedYet)
{
    QTemporaryDir folder;
    DataForm* form = OpenDownload();
    ASSERT_NE(form, nullptr);
    auto* save = Control(form, QStringLiteral("FileSaveCommand"));
    EXPECT_TRUE(form->windowTitle().startsWith(QLatin1Char('*')));
    EXPECT_TRUE(save->isEnabled());

    dialogs.saveAnswers = {folder.filePath(QStringLiteral("oven.csv"))};
    // After a save the title names the quoted file and loses the "*", and the save command turns
    // off.
    ASSERT_TRUE(form->FileSaveCommand());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Download data - \"oven.csv\""));
    EXPECT_EQ(Host(form)->windowTitle(), form->windowTitle());
    EXPECT_FALSE(save->isEnabled());
    // WindowCheck rebuilds the window menu, whose first entry "&1" follows the current title.
    mainForm->WindowCheck();
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_2_3"))->text(), QStringLiteral("&1 Download data - \"oven.csv\""));

    // A recording: saved while paused, then a new sample makes it unsaved again.
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* real = forms.last();
    real->RealStart(1);
    // One sample after the head entry hands the window its first data.
    real->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, 45356.5}, {0, 1}, DataFormRealtime, {}));
    auto* realSave = Control(real, QStringLiteral("FileSaveCommand"));
    auto* pause = Control<QAbstractButton>(real, QStringLiteral("RealCommand_0"));
    EXPECT_TRUE(real->windowTitle().startsWith(QLatin1Char('*')));
    // While recording the save command stays off; pausing turns it on.
    pause->click();
    EXPECT_TRUE(realSave->isEnabled());
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("run.csv"))};
    ASSERT_TRUE(real->FileSaveCommand());
    EXPECT_EQ(real->windowTitle(), QStringLiteral("Realtime data - \"run.csv\""));
    EXPECT_FALSE(realSave->isEnabled());
    // Resumes recording, so the sample one second later reaches the window and makes the saved
    // data unsaved again.
    pause->click();
    real->Core()->Live().OneDataSet({{11, 20.5}}, 45356.5 + 1.0 / 86400);
    EXPECT_EQ(real->windowTitle(), QStringLiteral("*Realtime data - \"run.csv\""));
    mainForm->WindowCheck();
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_2_3"))->text(), QStringLiteral("&1 *Realtime data - \"run.csv\""));
    // Pausing again shows that the new sample re-enables the save command.
    pause->click();
    EXPECT_TRUE(realSave->isEnabled());

    // Both questions the close of an unsaved recording may raise are answered No.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    EXPECT_TRUE(Host(real)->close());
}

TEST_F(DataFormTest, AnEmptyWindowOffersNeitherSaveNorNavigation)
{
    // A window with no data at all, made directly rather than through the main window.
    DataForm form;
    for (const char* name : {"FileSaveCommand", "PrintOutCommand", "G_Left_Command", "G_Just_Command",
                             "GraphPrintOutCommand"})
        EXPECT_FALSE(form.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    // With no data FileSaveCheck passes and asks nothing, as the empty message list shows.
    EXPECT_TRUE(form.FileSaveCheck()) << "nothing to save";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataFormTest, HidingAChannelGivesItsRoomToTheOthersAndTheLastCanBeHiddenToo)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    auto* first = form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_0"));
    // Height of the first graph while two graphs share the room.
    const int twoHigh = first->height();

    QTest::mouseClick(Channel(form, "G_Close_Command", 1), Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_FALSE(Channel<QCheckBox>(form, "DataDispCheck", 1)->isChecked());
    EXPECT_FALSE(Shown(form, 1));
    // With the second graph hidden the first takes its room, so it grows beyond 1.5 times its
    // height with two graphs.
    EXPECT_GT(first->height(), twoHigh * 3 / 2);
    // The graph image is redrawn at the picture's device size, so a resize leaves no stretched
    // image.
    EXPECT_EQ(form->Data().channels[0].view.graph_image.size(),
              DataGraph::PictureDeviceSize(first->size(), first->devicePixelRatioF()))
        << "drawn at its new size";
    // A hidden channel's image is dropped.
    EXPECT_TRUE(form->Data().channels[1].view.graph_image.isNull());
    // The last graph cannot be closed by its button or check box, only by its label.
    EXPECT_FALSE(Channel(form, "DataDispCheck", 0)->isEnabled());
    EXPECT_FALSE(Channel(form, "G_Close_Command", 0)->isEnabled());
    EXPECT_TRUE(Channel(form, "DataDispCheck", 1)->isEnabled());

    // The label click still hides the last graph, which leaves no graph visible.
    QTest::mouseClick(Channel(form, "DataDispLabel", 0), Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_FALSE(Shown(form, 0));
    EXPECT_TRUE(Channel(form, "DataDispCheck", 0)->isEnabled()) << "a hidden channel can come back";
    EXPECT_TRUE(form->Data().channels[0].view.graph_image.isNull());

    // Showing channel 2 from code draws its image at once.
    form->DataDispCheckValue(2, 1);
    QTest::qWait(1);
    EXPECT_TRUE(Shown(form, 2));
    EXPECT_FALSE(form->Data().channels[2].view.graph_image.isNull());
}

TEST_F(DataFormTest, ScrollBarsAppearBelowTheMinimumSize)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    // The third graph is shown first, so the cases are laid out with three graphs.
    form->DataDispCheckValue(2, 1);
    struct Case {
        QSize size;
        bool windowBars;
        bool graphBar;
    };
    // Each case gives a window size, whether the window's own bars should show, and whether the
    // graph area's bar should show. At 900x560 only the graph bar shows, since three graphs no
    // longer fit.
    const Case cases[] = {
        {{1100, 850}, false, false},
        {{300, 250}, true, true},
        {{900, 560}, false, true},
    };
    for (const Case& c : cases) {
        Host(form)->resize(c.size);
        QTest::qWait(1);
        const QString what = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
        EXPECT_EQ(Control(form, QStringLiteral("WindowHScroll"))->isVisible(), c.windowBars) << what.toStdString();
        EXPECT_EQ(Control(form, QStringLiteral("WindowVScroll"))->isVisible(), c.windowBars) << what.toStdString();
        EXPECT_EQ(Control(form, QStringLiteral("G_VScroll"))->isVisible(), c.graphBar) << what.toStdString();
        EXPECT_TRUE(Control(form, QStringLiteral("G_Just_Command"))->isVisible());
        SavePicture(*Host(form), QStringLiteral("data_form_") + what);
    }
}

TEST_F(DataFormTest, EachGraphIsRedrawnOncePerSizeChange)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    // Counts full redraws through the navigator's signal, one expected for each size change.
    QSignalSpy redrawn(&form->Navigator(), &GraphNavigator::redrawnAll);
    for (int step = 1; step <= 3; ++step) {
        // Each step grows the window by 17 by 11 pixels, so each step is a real size change.
        Host(form)->resize(Host(form)->size() + QSize(17, 11));
        QTest::qWait(1);
        EXPECT_EQ(redrawn.count(), step);
    }
    auto* picture = form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_1"));
    // After the last resize the image matches the picture's device size.
    EXPECT_EQ(form->Data().channels[1].view.graph_image.size(),
              DataGraph::PictureDeviceSize(picture->size(), picture->devicePixelRatioF()));
}

TEST_F(DataFormTest, TheSaveQuestionKeepsTheWindowUnlessSavedOrDeclined)
{
    QTemporaryDir folder;
    struct Case {
        const char* what;
        DialogBackend::Answer answer;
        QString saveAs; // the file chosen; empty cancels the chooser
        bool closes;
        bool written;
        bool failureReported;
    };
    // In the first case the chosen name "saved" has no extension, yet "saved.csv" must be written,
    // so the save adds ".csv". The "gone" folder does not exist, so that save fails with "No such
    // file or directory".
    const Case cases[] = {
        {"Yes and saved", DialogBackend::Answer::Yes, folder.filePath(QStringLiteral("saved")), true, true, false},
        {"Yes, chooser cancelled", DialogBackend::Answer::Yes, QString(), false, false, false},
        {"Yes, write failed", DialogBackend::Answer::Yes, folder.filePath(QStringLiteral("gone/saved.csv")), false,
         false, true},
        {"No", DialogBackend::Answer::No, QString(), true, false, false},
        {"Cancel", DialogBackend::Answer::Cancel, QString(), false, false, false},
    };
    for (const Case& c : cases) {
        DataForm* form = OpenDownload();
        ASSERT_NE(form, nullptr) << c.what;
        dialogs.messages.clear();
        dialogs.saveStarts.clear();
        dialogs.yesNoCancelAnswers = {c.answer};
        dialogs.saveAnswers = {c.saveAs};
        // Removed before each case so that `written` sees only this case's file.
        QFile::remove(folder.filePath(QStringLiteral("saved.csv")));

        const QString caption = form->Caption();
        EXPECT_EQ(Host(form)->close(), c.closes) << c.what;
        ASSERT_FALSE(dialogs.messages.isEmpty()) << c.what;
        EXPECT_EQ(dialogs.messages.front(), QStringLiteral(" '") + caption + QStringLiteral("' Is data saved?"))
            << c.what;
        if (c.answer == DialogBackend::Answer::Yes) {
            // The suggested name is built from the recognition name with "/" made "_" and the
            // first record's time as yymmdd_hhmmss: AB/2 at 2024/03/05 12:00:00 gives
            // AB_2_240305_120000.csv.
            EXPECT_TRUE(dialogs.saveStarts.value(0).endsWith(QStringLiteral("/AB_2_240305_120000.csv")))
                << c.what << " " << dialogs.saveStarts.value(0).toStdString();
        }
        EXPECT_EQ(QFile::exists(folder.filePath(QStringLiteral("saved.csv"))), c.written) << c.what;
        EXPECT_EQ(dialogs.messages.contains(QStringLiteral("The file was not able to be saved: No such file or directory")),
                  c.failureReported)
            << c.what;
        // Windows that stayed open are closed here with No, so the next case starts with no
        // unsaved window left.
        if (!c.closes) {
            EXPECT_TRUE(form->isVisible()) << c.what;
            // Quitting the program asks again and stays when the data are still not saved.
            dialogs.yesNoCancelAnswers = {DialogBackend::Answer::Cancel};
            EXPECT_FALSE(mainForm->close()) << c.what;
            EXPECT_TRUE(form->isVisible()) << c.what;
            dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
            EXPECT_TRUE(Host(form)->close()) << c.what;
        }
        QTest::qWait(1);
    }
    // Once saved, closing does not ask again.
    DataForm* form = OpenDownload();
    dialogs.saveAnswers = {folder.filePath(QStringLiteral("again.csv"))};
    ASSERT_TRUE(form->FileSaveCommand());
    dialogs.messages.clear();
    EXPECT_TRUE(Host(form)->close());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataFormTest, TheWindowSizeIsKeptWhenClosedInTheNormalState)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    Host(form)->resize(700, 500);
    ASSERT_TRUE(Host(form)->close());
    const QString section = QString::fromLatin1(SettingsKey::DataFormSection);
    // The width is stored in twips; 15 twips of leeway allows for rounding in the pixel
    // conversion.
    const double width = Settings::Read(section, QString::fromLatin1(SettingsKey::SizeW)).toDouble();
    EXPECT_NEAR(width, Twips::FromPixelsX(700, *mainForm), 15.0);

    DataForm* next = OpenFile();
    ASSERT_NE(next, nullptr);
    // The next window opens at the size the previous one was closed with.
    EXPECT_EQ(Host(next)->size(), QSize(700, 500));
    // Closing while maximized must not overwrite the stored size, so the width read below is
    // unchanged.
    Host(next)->showMaximized();
    ASSERT_TRUE(Host(next)->close());
    EXPECT_EQ(Settings::Read(section, QString::fromLatin1(SettingsKey::SizeW)).toDouble(), width);
}

TEST_F(DataFormTest, ThePanelToggleHidesAndShowsTheInformation)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    auto* toggle = Control<QAbstractButton>(form, QStringLiteral("MianControlDispSelectCommand"));
    auto* tabs = Control(form, QStringLiteral("MainTabStrip"));
    // Top of the tab strip before the panel is hidden, compared once the layout has settled.
    const int top = tabs->mapTo(form, QPoint()).y();
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The toggle shows ▼▼ while the panel is hidden and ▲▲ while it is shown.
    EXPECT_EQ(toggle->text(), QStringLiteral("▼▼"));
    EXPECT_FALSE(Control(form, QStringLiteral("MianControlPicture"))->isVisible());
    QTest::qWait(1);
    EXPECT_LT(tabs->mapTo(form, QPoint()).y(), top);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), QStringLiteral("▲▲"));
    EXPECT_TRUE(Control(form, QStringLiteral("MianControlPicture"))->isVisible());
}

TEST_F(DataFormTest, ARecordingCutShortComesBackUntilSavedOrDeclined)
{
    QTemporaryDir folder;
    struct Case {
        const char* what;
        DialogBackend::Answer answer;
        QString saveAs;
        bool journalKept;
    };
    // Saving or declining removes the journal. Cancelling the file chooser keeps both the window
    // and the journal.
    const Case cases[] = {
        {"saved", DialogBackend::Answer::Yes, folder.filePath(QStringLiteral("kept.csv")), false},
        {"declined", DialogBackend::Answer::No, QString(), false},
        {"save chooser cancelled", DialogBackend::Answer::Yes, QString(), true},
    };
    for (const Case& c : cases) {
        QString journalPath;
        {
            RealTimeJournal journal;
            HardStatus status{};
            status[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("RT01"));
            // The first sample goes in at Begin and one more a second later by Append, so the
            // recovered window holds 2 samples.
            ASSERT_TRUE(journal.Begin(QStringLiteral("1Second "), {{11, 20.0}}, 45356.5, 1, status)) << c.what;
            ASSERT_TRUE(journal.Append({{11, 20.5}}, 45356.5 + 1.0 / 86400, 0)) << c.what;
            journalPath = journal.path();
        } // left behind, as a crash leaves it
        // Each journal left in the journal folder is opened in a window of its own.
        DataForm::OpenRecoveredJournals(core());
        DataForm* form = ShownForm();
        ASSERT_NE(form, nullptr) << c.what;
        EXPECT_EQ(form->Data().sample_count, 2) << c.what;
        EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("*Realtime data - Recognition name:RT01"))) << c.what;
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" (recovered)"))) << c.what;
        const QString info = Control<DataInfoPicture>(form, QStringLiteral("DataInfoPicture"))->accessibleDescription();
        EXPECT_TRUE(info.startsWith(QStringLiteral("Realtime data (recovered)\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Note: Recovered after the program ended before these data were saved")))
            << info.toStdString();
        EXPECT_TRUE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled()) << c.what;
        // A recovered recording is not resumed, so the recording frame stays hidden.
        EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible()) << "not recording: " << c.what;

        dialogs.yesNoCancelAnswers = {c.answer};
        dialogs.saveAnswers = {c.saveAs};
        // Close succeeds only when the answer ends in a save or a decline.
        EXPECT_EQ(Host(form)->close(), !c.journalKept) << c.what;
        EXPECT_EQ(QFile::exists(journalPath), c.journalKept) << c.what;
        if (c.journalKept) {
            // Declining on the second close removes the journal that the cancelled chooser kept.
            dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
            EXPECT_TRUE(Host(form)->close()) << c.what;
            EXPECT_FALSE(QFile::exists(journalPath)) << c.what;
        }
        QTest::qWait(1);
    }
}

TEST_F(DataFormTest, ARecordingWindowTakesSamplesAndIsSavedOnlyAfterItsEnd)
{
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* form = forms.last();
    form->RealStart(1);
    // The core tracks this window as the one taking real-time samples until RealEnd.
    EXPECT_EQ(core().GetRealDataForm(), form);
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, 45356.5}, {0, 1}, DataFormRealtime, {}));
    form->Core()->Live().OneDataSet({{11, 20.5}}, 45356.5 + 1.0 / 86400);
    // One sample from AllDataSet and one from OneDataSet give two samples, each a row in the list.
    EXPECT_EQ(form->Data().sample_count, 2);
    EXPECT_EQ(form->findChild<DataListView*>()->model()->rowCount(), 2);
    EXPECT_EQ(form->LayoutMode(), 3);
    EXPECT_TRUE(Control(form, QStringLiteral("RealFrame"))->isVisible());
    // While recording, the save command stays off.
    EXPECT_FALSE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled());

    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    form->RealEnd();
    // RealEnd clears the core's recording window and turns the save command on.
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
    EXPECT_FALSE(Control(form, QStringLiteral("RealFrame"))->isVisible());
    EXPECT_TRUE(Control(form, QStringLiteral("FileSaveCommand"))->isEnabled());
    EXPECT_EQ(dialogs.messages.size(), 1) << "the end asks to save the samples";
    EXPECT_TRUE(Host(form)->close());
    EXPECT_EQ(dialogs.messages.size(), 2) << "closing still unsaved samples asks again";
}

TEST_F(DataFormTest, EveryControlHasItsNameAnAccessibleNameAndTheKeyboard)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    // Each listed control needs an accessible name and must take focus from the Tab key.
    const char* names[] = {"PrintOutCommand",  "FileSaveCommand",  "MianControlDispSelectCommand",
                           "MainTabStrip",     "DataDispCheck_0",  "DataDispCheck_2",
                           "G_Close_Command_1", "GraphPrintOutCommand", "G_Just_Command",
                           "G_ZOOM_IN_Command_0", "G_Left_Command"};
    for (const char* name : names) {
        QWidget* control = Control(form, QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << name;
    }
    // Layout frames that must exist under these names; only their presence is checked.
    for (const char* name : {"WindowPicture", "BasePicture", "MianControlPicture", "DataSaveFrame", "RealFrame",
                             "Graph_Picture", "List_Picture", "GraphControlPicture", "DataDispFrame",
                             "SepaGraphControlPicture_0", "ValDispFrame_1", "GraphControlFrame_0"})
        EXPECT_NE(Control(form, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(Control(form, QStringLiteral("DataInfoPicture"))->accessibleDescription().contains(
        QStringLiteral("Firmware version: v1.02")));
    ExpectAccessible(form);
}

// ---- what was changed or left out while the data were taken is shown with them -------------

QString InfoOf(DataForm* form)
{
    return form->findChild<DataInfoPicture*>(QStringLiteral("DataInfoPicture"))->accessibleDescription();
}

TEST_F(DataFormTest, AFileCutShortAndOutOfTimeSaysSoInItsInformation)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cut.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Download data\r\nRecognition name,AB12\r\nModel name,KV810-TK\r\n\r\n"
               "Number,Date,Temperature [\xC2\xB0""C]\r\n1,2024/03/05 13:00:20,20.5\r\n2,2024/03/05 13:00:00,20.6\r\n"
               "3,2024/03/05 13:00:30,20.7\r\n4,2024/03/05 13:00:4");
    file.close();
    mainForm->OpenFiles({path});
    DataForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    // Neither problem raises a dialog; both are reported only as notes in the information.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(form->Data().sample_count, 3);
    const QString info = InfoOf(form);
    EXPECT_TRUE(info.contains(QStringLiteral("\nNote: line 9 is incomplete and was left out"))) << info.toStdString();
    EXPECT_TRUE(info.contains(
        QStringLiteral("\nNote: time goes back at line 7: 1 sample was moved up to keep the time in order")))
        << info.toStdString();
    auto* picture = form->findChild<DataInfoPicture*>(QStringLiteral("DataInfoPicture"));
    // Waits until the information picture is tall enough to show every note line.
    EXPECT_TRUE(QTest::qWaitFor([picture] { return picture->height() >= picture->minimumSizeHint().height(); }, 2000))
        << "the notes are cut off: " << picture->height() << " of " << picture->minimumSizeHint().height();
    SavePicture(*mainForm, QStringLiteral("data_form_notices"));
}

TEST_F(DataFormTest, AFileAsItShouldBeHasNoNote)
{
    DataForm* form = OpenFile();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(InfoOf(form).contains(QStringLiteral("Note:"))) << InfoOf(form).toStdString();
}

// The graph and the list keep their ordered axis; the save writes the times as they were taken.
TEST_F(DataFormTest, ASaveAfterMovedStampsWritesTheTimesAsTaken)
{
    Download data;
    // Two swaps put stamps out of order: times go back first at sample 11, then again after sample
    // 30.
    std::swap(data.stamps[10], data.stamps[11]);
    std::swap(data.stamps[30], data.stamps[40]);
    core().DataFormOpen(data.channels, data.stamps, data.marks, DataFormDownload, data.status);
    DataForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    // The window keeps set_date sorted past the head entry, while the save below must write the
    // stamps as given.
    EXPECT_TRUE(std::is_sorted(form->Data().set_date.begin() + 1, form->Data().set_date.end()));
    EXPECT_TRUE(InfoOf(form).contains(
        QStringLiteral("Note: time goes back at sample 11: 11 samples were moved up to keep the time in order")))
        << InfoOf(form).toStdString();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moved.csv"));
    dialogs.saveAnswers = {path};
    ASSERT_TRUE(form->FileSaveCommand());
    File::CsvData saved;
    ASSERT_TRUE(File::CsvFileRead(path, saved));
    ASSERT_EQ(saved.set_date.size(), data.stamps.size());
    // Entry 0 is the head entry, so the comparison starts from sample 1.
    for (std::size_t j = 1; j < data.stamps.size(); ++j)
        EXPECT_EQ(DateTimeValue::ToParts(saved.set_date[j]), DateTimeValue::ToParts(data.stamps[j])) << j;
    EXPECT_EQ(saved.channels, data.channels);
}

TEST_F(DataFormTest, ARecordingAcrossAClockChangeSavesTheMeasuredTimes)
{
    ASSERT_TRUE(mainForm->CreateDataWindow() != nullptr);
    DataForm* form = forms.last();
    const double second = DateTimeValue::OneSecond;
    // One second, then a step back of an hour, then two more samples. Samples 3 and 4 are both
    // earlier than sample 1, so 2 samples are moved up.
    const std::vector<double> measured{0.0, 45356.5, 45356.5 + second, 45356.5 - 3600 * second,
                                       45356.5 - 3599 * second, 45356.5 + 5 * second};
    form->RealStart(1);
    form->Core()->Live().AllDataSet(HandedRecording({{11, 20.0}}, {0.0, measured[1]}, {0, 1}, DataFormRealtime, {}));
    for (std::size_t j = 2; j < measured.size(); ++j)
        form->Core()->Live().OneDataSet({{11, 20.0 + static_cast<double>(j)}}, measured[j]);
    EXPECT_TRUE(InfoOf(form).contains(
        QStringLiteral("Note: time goes back at sample 3: 2 samples were moved up to keep the time in order")))
        << InfoOf(form).toStdString();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clock.csv"));
    // RealEnd asks to save; Yes and the queued path write the file as the recording ends.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::Yes};
    dialogs.saveAnswers = {path};
    form->RealEnd();
    File::CsvData saved;
    ASSERT_TRUE(File::CsvFileRead(path, saved));
    ASSERT_EQ(saved.set_date.size(), measured.size());
    for (std::size_t j = 1; j < measured.size(); ++j)
        EXPECT_EQ(DateTimeValue::ToParts(saved.set_date[j]), DateTimeValue::ToParts(measured[j])) << j;
    // In the saved file the same note counts by file line, not by sample.
    EXPECT_EQ(saved.notices,
              QStringList{QStringLiteral("time goes back at line 13: 2 samples were moved up to keep the time in order")});
}

} // namespace
