/*
 * Tests of the main window, built on the fixture. Each test calls Start first, because core(),
 * Find and OpenWindow all use the window and core it creates. Tests then act through named menu
 * actions, core calls or sent events. Results are read back from the factory's list of made
 * windows and from the messages, titles and owners that the scripted dialogs record. Settings
 * written before Start are the ones the window reads at creation. Parameterised suites cover
 * window counts in the Window menu, drops on either drop target, and the stored temperature unit.
 */
#include "MainFormFixture.h"

#include "AppSettingForm.h"
#include "ApplicationStatus.h"
#include "MessageForm.h"
#include "VersionForm.h"
#include "WindowSelectForm.h"

#include "LangageSet.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

// A menu item's text as the menu shows it: mnemonic marks gone, "&&" a single "&".
QString ShownText(const QString& text)
{
    // An '&' that has a character after it is skipped and that character is kept. So "&&" gives
    // "&", and "1&0 A" gives "10 A". A lone '&' at the end is kept, because i + 1 < size fails for
    // it.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Reads the ten window slots, MenuSub_2_3 to MenuSub_2_12, in slot order and keeps only the
// visible ones. Each of the ten actions is expected to exist.
QStringList VisibleWindowItems(const MainForm& form)
{
    QStringList items;
    for (int k = 3; k <= 12; ++k) {
        const auto* item = form.findChild<QAction*>(QStringLiteral("MenuSub_2_%1").arg(k));
        if (item->isVisible())
            items << ShownText(item->text());
    }
    return items;
}

class MainFormTest : public MainFormFixture {};

TEST_F(MainFormTest, CaptionCarriesTitleAndVersion)
{
    Start();
    EXPECT_EQ(mainForm->windowTitle(), QStringLiteral("Kelvarin Control v0.11"));
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_0_0"))->text(), QStringLiteral("Opens the data file(&O) "));
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_2_0"))->text(), QStringLiteral("It lines up (&T)"));
    EXPECT_EQ(Find<QAction>(QStringLiteral("MuneKelvarinControl"))->text(),
              QStringLiteral("Kelvarin operation panel display (&L)"));
}

// windows is how many data windows to open, items is how many slots should then show, and
// selectItem is whether the window-selection item MenuSub_2_13 should show.
struct MenuCase {
    int windows;
    int items;
    bool selectItem;
};

// Lets gtest name a failing case by its window count instead of dumping the struct's bytes.
void PrintTo(const MenuCase& c, std::ostream* os)
{
    *os << c.windows << " windows";
}

class WindowMenuTest : public MainFormFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(WindowMenuTest, ListsUpToTenWindowsActiveFirst)
{
    Start();
    for (int i = 0; i < GetParam().windows; ++i)
        ASSERT_NE(OpenWindow(), nullptr);
    // Runs the menu check at once, so the slots match the open windows without waiting for the
    // periodic check.
    mainForm->WindowCheck();

    const QStringList items = VisibleWindowItems(*mainForm);
    SavePicture(*mainForm, QStringLiteral("MainForm_%1_windows").arg(GetParam().windows));
    ASSERT_EQ(items.size(), GetParam().items);
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_2_13"))->isVisible(), GetParam().selectItem);
    // The item MenuSub_2_2 shows only when at least one window is open, while MenuSub_2_0 and
    // MenuSub_2_1 always show.
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_2_2"))->isVisible(), GetParam().windows > 0);
    EXPECT_TRUE(Find<QAction>(QStringLiteral("MenuSub_2_0"))->isVisible());
    EXPECT_TRUE(Find<QAction>(QStringLiteral("MenuSub_2_1"))->isVisible());
    if (GetParam().windows == 0)
        return;

    // Any window made active becomes item 1, checked; the others keep their order behind it.
    for (int chosen : {0, GetParam().windows / 2, GetParam().windows - 1}) {
        TestDataWindow* window = windows.made[chosen];
        mainForm->mdiArea()->setActiveSubWindow(HostOf(window));
        // Polls for up to 1000 ms until slot one reads "1 " followed by the chosen window's
        // caption.
        ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleWindowItems(*mainForm).value(0) == QStringLiteral("1 ") + window->Caption(); }, 1000))
            << "window " << chosen;
        // Only the shown slots are checked, and of them only slot 3, the active window, carries
        // the check mark.
        for (int k = 3; k <= 2 + GetParam().items; ++k) {
            const auto* item = Find<QAction>(QStringLiteral("MenuSub_2_%1").arg(k));
            EXPECT_EQ(item->isChecked(), k == 3) << "item " << k;
        }
        const QList<QMdiSubWindow*> listed = mainForm->LoadWindowsCollect();
        for (qsizetype i = 1; i < listed.size(); ++i) {
            // The chosen window moves to position 0, so windows made before it shift one place
            // back. For example, with chosen 5, positions 1 to 5 hold windows 0 to 4 and position
            // 6 holds window 6.
            const qsizetype original = i <= chosen ? i - 1 : i;
            EXPECT_EQ(listed[i], HostOf(windows.made[original])) << "position " << i;
        }
    }
}

// Eleven windows still give ten slots, and the eleventh window is reached only through the
// selection item.
INSTANTIATE_TEST_SUITE_P(Counts, WindowMenuTest,
                         ::testing::Values(MenuCase{0, 0, false}, MenuCase{1, 1, false},
                                           MenuCase{10, 10, false}, MenuCase{11, 10, true}));

// The list is made when the menu opens: a caption that changed since shows as it is now.
TEST_F(MainFormTest, WindowMenuListsTheCaptionsAsTheyAreWhenItOpens)
{
    Start();
    TestDataWindow* first = OpenWindow();
    TestDataWindow* second = OpenWindow();
    mainForm->mdiArea()->setActiveSubWindow(HostOf(second));
    first->setWindowTitle(QStringLiteral("*Renamed"));
    // Opening the menu rebuilds the list, so the title set just before shows as it is now. The
    // active second window is listed first.
    QMenu* menu = mainForm->windowMenu();
    menu->popup(mainForm->mapToGlobal(QPoint()));
    EXPECT_EQ(VisibleWindowItems(*mainForm), (QStringList{QStringLiteral("1 ") + second->Caption(),
                                                          QStringLiteral("2 *Renamed")}));
    menu->close();
}

TEST_F(MainFormTest, WindowItemBringsItsWindowForwardAndRestoresAMinimisedOne)
{
    Start();
    TestDataWindow* first = OpenWindow();
    OpenWindow();
    HostOf(first)->showMinimized();
    // With the first window minimised, it is no longer active and so is listed second.
    mainForm->WindowCheck();
    // The minimised one is listed second.
    const QList<QMdiSubWindow*> listed = mainForm->LoadWindowsCollect();
    const auto index = listed.indexOf(HostOf(first));
    ASSERT_GE(index, 0);
    // Slots start at MenuSub_2_3, so list position i is action i + 3.
    Find<QAction>(QStringLiteral("MenuSub_2_%1").arg(index + 3))->trigger();
    EXPECT_FALSE(HostOf(first)->isMinimized());
    EXPECT_EQ(mainForm->mdiArea()->activeSubWindow(), HostOf(first));
}

TEST_F(MainFormTest, SettingStaysAvailableWhileARealTimeWindowRecords)
{
    Start();
    // Registers the logger's protocol and device type until the end of the test, which is before
    // TearDown drops the core.
    const AttachedLogger logger(core());
    QAction* setting = Find<QAction>(QStringLiteral("MenuSub_1_0"));
    EXPECT_TRUE(setting->isEnabled());
    // A real-time window opens only while a logger counts as attached.
    ASSERT_TRUE(core().RealDataFormStart(1));
    ASSERT_EQ(windows.made.size(), 1);
    // The recording window converts its samples like any other, so the unit may change;
    // the window menu check (every 100 ms) leaves the item alone.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !setting->isEnabled(); }, 250));
    // Ending the recording leaves the setting item enabled, as it was throughout.
    windows.made.front()->RealEnd();
    EXPECT_TRUE(setting->isEnabled());
}

TEST_F(MainFormTest, RunningWorkDisablesMenusAndWorkAreaButNotTheProgressDialog)
{
    Start();
    OpenWindow();
    // A running download disables the menu bar and the work area. The progress dialog is shown and
    // stays enabled, and ProgressEnd reverses all three.
    core().ProgressStart(ApplicationStatus::ProgressDownload);
    EXPECT_FALSE(mainForm->menuBar()->isEnabled());
    EXPECT_FALSE(mainForm->mdiArea()->isEnabled());
    EXPECT_TRUE(mainForm->messageForm().isVisible());
    EXPECT_TRUE(mainForm->messageForm().isEnabled());
    core().ProgressEnd();
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
    EXPECT_TRUE(mainForm->mdiArea()->isEnabled());
    EXPECT_FALSE(mainForm->messageForm().isVisible());
}

TEST_F(MainFormTest, TileSideBySidePutsWindowsInOneRow)
{
    Start();
    // A fixed main window size keeps the three shares close; when the width is not a multiple of
    // 3, the shares may differ by one pixel, hence EXPECT_NEAR.
    mainForm->resize(900, 500);
    for (int i = 0; i < 3; ++i)
        OpenWindow();
    mainForm->TileSideBySide();
    const QRect area = mainForm->mdiArea()->viewport()->rect();
    int right = area.left();
    for (const auto& window : windows.made) {
        const QRect placed = HostOf(window)->geometry();
        EXPECT_EQ(placed.left(), right);
        EXPECT_EQ(placed.top(), area.top());
        EXPECT_EQ(placed.height(), area.height());
        EXPECT_NEAR(placed.width(), area.width() / 3, 1);
        right = placed.left() + placed.width();
    }
    // The last window ends exactly at the viewport's right edge, so no strip is left over.
    EXPECT_EQ(right, area.left() + area.width());
}

TEST_F(MainFormTest, ExitAsksEveryDataWindowAndStaysWhenOneKeepsItsData)
{
    Start();
    TestDataWindow* keeps = OpenWindow();
    // QPointer turns null once the window is deleted, which the final wait relies on.
    QPointer<TestDataWindow> closes = OpenWindow();
    keeps->mayClose = false;
    Find<QAction>(QStringLiteral("MenuSub_0_2"))->trigger();
    EXPECT_TRUE(mainForm->isVisible());
    // One refusal stops the exit: the main window stays and the refusing window was asked exactly
    // once.
    EXPECT_EQ(keeps->saveQuestions, 1);
    ASSERT_FALSE(keeps->isHidden());

    keeps->mayClose = true;
    Find<QAction>(QStringLiteral("MenuSub_0_2"))->trigger();
    EXPECT_FALSE(mainForm->isVisible());
    // Deletion of the windows may come later than the trigger, so the test waits until both
    // pointers are null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.made.front().isNull() && closes.isNull(); }, 1000));
}

TEST_F(MainFormTest, ClosingADataWindowAsksItsSaveQuestionOnce)
{
    Start();
    TestDataWindow* window = OpenWindow();
    window->mayClose = false;
    // close() on the host returns false when the data window refuses, and a second close asks
    // again, so the count reaches 2.
    EXPECT_FALSE(HostOf(window)->close());
    EXPECT_EQ(window->saveQuestions, 1);
    window->mayClose = true;
    QPointer<TestDataWindow> guard = window;
    EXPECT_TRUE(HostOf(window)->close());
    EXPECT_EQ(window->saveQuestions, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 1000));
}

TEST_F(MainFormTest, WindowSelectionListsAllAndForgetsAWindowThatCloses)
{
    Start();
    // Twelve windows are more than the ten slots, so the selection item shows.
    for (int i = 0; i < 12; ++i)
        OpenWindow();
    mainForm->WindowCheck();
    Find<QAction>(QStringLiteral("MenuSub_2_13"))->trigger();
    auto* dialog = Find<WindowSelectForm>(QStringLiteral("WindowSelectForm"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->windowList()->count(), 12);
    SavePicture(*dialog, QStringLiteral("WindowSelectForm"));
    EXPECT_EQ(dialog->windowList()->currentRow(), 0);

    // A window goes while the dialog is open: its line goes with it.
    TestDataWindow* leaving = windows.made[4];
    const QString leavingCaption = leaving->Caption();
    // The host is deleted directly while the dialog is open; the dialog must drop both the line
    // and its stored pointer.
    delete HostOf(leaving);
    EXPECT_EQ(dialog->windowList()->count(), 11);
    for (QMdiSubWindow* listed : dialog->listedWindows())
        EXPECT_NE(listed, nullptr);
    for (int row = 0; row < dialog->windowList()->count(); ++row)
        EXPECT_NE(dialog->windowList()->item(row)->text(), leavingCaption);

    TestDataWindow* chosen = windows.made[7];
    const auto row = dialog->listedWindows().indexOf(HostOf(chosen));
    ASSERT_GE(row, 0);
    // setCurrentRow takes an int while indexOf gives a qsizetype.
    dialog->windowList()->setCurrentRow(static_cast<int>(row));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKCommand")), Qt::LeftButton);
    EXPECT_EQ(mainForm->mdiArea()->activeSubWindow(), HostOf(chosen));
}

// With windows listed in the Window menu and the selection item shown, every menu and item
// is named and reachable from the keyboard; so are the dialogs the menus open.
TEST_F(MainFormTest, MenusAndDialogsServeKeyboardAndScreenReader)
{
    Start();
    for (int i = 0; i < 12; ++i)
        OpenWindow();
    mainForm->WindowCheck();
    ExpectAccessible(mainForm.get());
    // The number of a listed window is its key in the open Window menu.
    EXPECT_TRUE(Find<QAction>(QStringLiteral("MenuSub_2_3"))->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(Find<QAction>(QStringLiteral("MenuSub_2_12"))->text().startsWith(QStringLiteral("1&0 ")));
    // These are the setting, window-selection and version items, each of which opens a dialog.
    for (const char* item : {"MenuSub_1_0", "MenuSub_2_13", "MenuSub_3_0"}) {
        // Counting before and after makes an item that opens no dialog fail here rather than check
        // an old one.
        const qsizetype before = mainForm->findChildren<QDialog*>().size();
        Find<QAction>(QString::fromLatin1(item))->trigger();
        const QList<QDialog*> dialogs = mainForm->findChildren<QDialog*>();
        ASSERT_GT(dialogs.size(), before) << item;
        ExpectAccessible(dialogs.last());
        dialogs.last()->close();
    }
}

TEST_F(MainFormTest, OpenItemAsksForAFileAndSaysWhenNoneWasOpened)
{
    Start();
    // The one scripted answer is used by the first trigger; the second trigger finds none left and
    // is handled as a cancel.
    dialogs.openAnswers = {QStringLiteral(KELVARIN_FILES_FIXTURES "/utf8_bom_iso_dates.csv")};
    Find<QAction>(QStringLiteral("MenuSub_0_0"))->trigger();
    ASSERT_EQ(windows.made.size(), 1);
    EXPECT_TRUE(windows.made.front()->isVisible());
    EXPECT_EQ(dialogs.openTitles.value(0), QStringLiteral("The file is opened"));
    EXPECT_TRUE(dialogs.openFilters.value(0).startsWith(QStringLiteral("csv\u3000File\u3000(*.csv)")));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Cancelled.
    Find<QAction>(QStringLiteral("MenuSub_0_0"))->trigger();
    EXPECT_EQ(windows.made.size(), 1);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("The file was not opened")});
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
}

struct DropCase {
    const char* name;
    QStringList files;
    int windows;
    // An empty message means no message is expected.
    QString message; // empty: none
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs twice: dropped on the work area's viewport and on the main window itself, giving
// 3 × 2 runs.
class DropTest : public MainFormFixture, public ::testing::WithParamInterface<std::tuple<DropCase, bool>> {};

TEST_P(DropTest, OpensEachCsvFileAndNamesTheRefusedOnes)
{
    const auto& [drop, onWorkArea] = GetParam();
    Start();
    QList<QUrl> urls;
    for (const QString& file : drop.files)
        urls << QUrl::fromLocalFile(QStringLiteral(KELVARIN_FILES_FIXTURES "/") + file);
    QMimeData data;
    data.setUrls(urls);
    QWidget* target = onWorkArea ? mainForm->mdiArea()->viewport() : static_cast<QWidget*>(mainForm.get());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drop is sent only after its enter was accepted, and sendEvent delivers both at once.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());

    // Files may open after the drop returns, so the test waits up to 2000 ms until both the window
    // count and whether a message exists match.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.made.size() == drop.windows && !dialogs.messages.isEmpty() == !drop.message.isEmpty(); }, 2000));
    EXPECT_EQ(windows.made.size(), drop.windows);
    // value(0) gives an empty string when nothing was shown, which matches a case that has no
    // message.
    EXPECT_EQ(dialogs.messages.value(0), drop.message);
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
    EXPECT_FALSE(mainForm->messageForm().isVisible());
}

// In the mixed case, the .txt file is refused and named in one message, while the .csv beside it
// still opens.
INSTANTIATE_TEST_SUITE_P(
    Files, DropTest,
    ::testing::Combine(
        ::testing::Values(
            DropCase{"one", {QStringLiteral("utf8_bom_iso_dates.csv")}, 1, {}},
            DropCase{"several", {QStringLiteral("utf8_bom_iso_dates.csv"), QStringLiteral("english_cp1252.csv"), QStringLiteral("lf_only.csv")}, 3, {}},
            DropCase{"a text file among them",
                     {QStringLiteral("valid_but_named.txt"), QStringLiteral("lf_only.csv")},
                     1,
                     QStringLiteral("The file was not opened\r\nvalid_but_named.txt: the name has no \".csv\"")}),
        ::testing::Bool()));

TEST_F(MainFormTest, NoDropWhileWorkRuns)
{
    Start();
    // While a file load runs, a drag is refused at enter, so no drop follows.
    core().ProgressStart(ApplicationStatus::ProgressFileLoad);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mainForm.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    core().ProgressEnd();
}

TEST_F(MainFormTest, MessagesOfTheCoreAreOwnedByTheMainWindow)
{
    Start();
    // Answers are used in order: the first question gets true and the second gets false.
    dialogs.yesNoAnswers = {true, false};
    core().ShowMessage(QStringLiteral("Download failure"));
    EXPECT_TRUE(core().AskYesNo(QStringLiteral("Do you retry it?")));
    EXPECT_FALSE(core().AskYesNo(QStringLiteral("Do you retry it?")));
    EXPECT_EQ(dialogs.messages, (QStringList{QStringLiteral("Download failure"), QStringLiteral("Do you retry it?"),
                                             QStringLiteral("Do you retry it?")}));
    // Each of the three dialogs carries the program's title and has the main window as its owner.
    EXPECT_EQ(dialogs.titles, QStringList(3, QStringLiteral("Kelvarin Control")));
    EXPECT_EQ(dialogs.owners, QList<QWidget*>(3, mainForm.get()));
}

TEST_F(MainFormTest, FilesHandedOverDuringADownloadOpenAfterIt)
{
    Start();
    core().ProgressStart(ApplicationStatus::ProgressDownload);
    // Files handed over while a download runs wait; qWait(20) lets events run to show that none
    // opened yet.
    mainForm->OpenFiles({QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv")});
    QTest::qWait(20);
    EXPECT_TRUE(windows.made.isEmpty());
    EXPECT_FALSE(mainForm->menuBar()->isEnabled()) << "the download's bracket is still open";
    EXPECT_TRUE(mainForm->messageForm().isVisible());

    core().ProgressEnd();
    // Closing the download's bracket lets the waiting file open and enables the menus again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.made.size() == 1; }, 1000));
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
}

// setUrlHandler finds the slot by its name "open", so the class needs Q_OBJECT and the moc include
// at the end of the file.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(MainFormTest, VersionBoxAndWebPage)
{
    Start();
    Find<QAction>(QStringLiteral("MenuSub_3_0"))->trigger();
    auto* version = Find<VersionForm>(QStringLiteral("VersionForm"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->isVisible());
    EXPECT_EQ(version->windowTitle(), QStringLiteral("Version"));
    SavePicture(*version, QStringLiteral("VersionForm"));
    EXPECT_EQ(version->findChild<QLabel*>(QStringLiteral("AppVerLabel"))->text(),
              QStringLiteral("Application soft version  v0.11"));
    EXPECT_EQ(version->findChild<QLabel*>(QStringLiteral("CompanyNameLabel"))->text(),
              QStringLiteral("Brennmoor Ltd."));
    QTest::mouseClick(version->findChild<QPushButton*>(QStringLiteral("OK_Command")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Find<VersionForm>(QStringLiteral("VersionForm")) == nullptr; }, 1000));

    UrlCatcher catcher;
    // https links go to the catcher only for this trigger, and the default handler is restored
    // right after.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    Find<QAction>(QStringLiteral("MenuSub_3_1"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), QUrl(LangageSet::GetMessageText(Msg::WebPage)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainFormTest, AWebPageNoBrowserOpensIsReported)
{
    Start();
    QList<QUrl> asked;
    // An opener that returns false stands for a browser that could not start, which the window
    // reports with a message it owns.
    mainForm->SetUrlOpener([&](const QUrl& url) {
        asked << url;
        return false;
    });
    Find<QAction>(QStringLiteral("MenuSub_3_1"))->trigger();
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.front(), QStringLiteral("No web browser could be started to open ")
                                            + LangageSet::GetMessageText(Msg::WebPage) + QLatin1Char('.'));
    ASSERT_EQ(dialogs.owners.size(), 1);
    EXPECT_EQ(dialogs.owners.front(), mainForm.get());
}

struct UnitCase {
    // stored is the value written before Start, selected is the option expected checked, click is
    // the option then clicked, and ok chooses between OK and Cancel. after is the stored value
    // afterwards, where "missing" means nothing was written.
    const char* stored; // nullptr: missing
    int selected;
    int click;
    bool ok;
    QString after;
};

class UnitDialogTest : public MainFormFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitDialogTest, SelectsTheStoredUnitAndStoresOnlyOnOk)
{
    const UnitCase& c = GetParam();
    const QString section = QString::fromLatin1(SettingsKey::AppSection);
    const QString key = QString::fromLatin1(SettingsKey::TempMode);
    if (c.stored != nullptr)
        Settings::Write(section, key, QString::fromLatin1(c.stored));
    Start();
    Find<QAction>(QStringLiteral("MenuSub_1_0"))->trigger();
    auto* dialog = Find<AppSettingForm>(QStringLiteral("AppSettingForm"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Setting"));
    SavePicture(*dialog, QStringLiteral("AppSettingForm"));
    const auto option = [&](int i) { return dialog->findChild<QRadioButton*>(QStringLiteral("TempModeOption_%1").arg(i)); };
    EXPECT_TRUE(option(c.selected)->isChecked());
    QTest::mouseClick(option(c.click), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>(c.ok ? QStringLiteral("OKCommand") : QStringLiteral("CancelCommand")),
                      Qt::LeftButton);
    EXPECT_EQ(Settings::Read(section, key, QStringLiteral("missing")), c.after);
}

// Cancel never writes: nothing stays missing and "7" stays "7". A missing value and "7" both
// select option 0. OK stores the clicked option's index, even when it is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitDialogTest,
    ::testing::Values(UnitCase{nullptr, 0, 1, false, QStringLiteral("missing")},
                      UnitCase{"7", 0, 1, false, QStringLiteral("7")},
                      UnitCase{"0", 0, 1, true, QStringLiteral("1")},
                      UnitCase{"1", 1, 0, true, QStringLiteral("0")},
                      UnitCase{"1", 1, 1, true, QStringLiteral("1")}));

} // namespace

#include "MainFormTest.moc"
