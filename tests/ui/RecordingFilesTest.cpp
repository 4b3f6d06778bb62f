/*
 * Drives the main window through three ways of opening recording files and checks the windows that
 * result when no logger core takes part. The three ways are the Open menu item, a drag and drop on
 * the MDI area's viewport, and a hand-over from a second SingleInstance start running on another
 * thread. The fixture writes three files into a temporary folder and installs a factory hook so
 * that each window's filling runs Watch. Watch records the caption and title the progress form
 * shows and whether the menu bar and work area were disabled. Parameterized cases compare window
 * counts and the refusal message, and further tests cover files arriving during a load, a closed
 * window, and a file window beside an attached logger.
 */
#include "MainFormFixture.h"

#include "MessageForm.h"
#include "SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <future>
#include <utility>

namespace {

// Expected text of the one message box raised for a refused name; notes.txt is the only refused
// file in the cases, and the lines are joined by CRLF, so the comparison is exact.
constexpr char Refused[] = "The file was not opened\r\nnotes.txt: the name has no \".csv\"";

// A recording as a download writes it: three samples of three channels.
constexpr char Recorded[] = "Download data\r\nRecognition name,AB12\r\nModel name,KV710-TH\r\n\r\n"
                            "Number,Date,Temperature [\xC2\xB0""C],Humidity [%RH],Dew point [\xC2\xB0""C]\r\n"
                            "1,2009/01/05 14:30:00,23.45,45.2,10.68\r\n"
                            "2,2009/01/05 14:30:10,23.5,45.3,10.7\r\n"
                            "3,2009/01/05 14:30:20,23.6,45,10.65\r\n";

// Selects which path OpenThrough takes to hand the same list of files to the main window.
enum class Route { OpenItem, Drop, HandOver };

// The main window of a program with no logger core at all: files in a temporary folder
// reach it through the Open item, a drop on its work area, or a second start's hand-over.
class RecordingFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings go to a temporary folder for the test's lifetime; TearDown clears this setting
        // again after the form is gone.
        Settings::SetStorageFolder(settingsFolder.path());
        mainForm = std::make_unique<MainForm>();
        mainForm->SetDataWindowFactory(windows.factory());
        // Each window the factory prepares gets a fill hook that passes the window to Watch, so
        // every fill is observed without the individual tests doing anything.
        windows.prepare = [this](TestDataWindow& window) { window.whileFilling = [this](TestDataWindow& self) { Watch(self); }; };
        mainForm->show();
        // All three files get identical content, so notes.txt can be refused only because of its
        // name.
        for (const char* name : {"oven.csv", "room.csv", "notes.txt"})
            Write(QString::fromLatin1(name));
    }

    void TearDown() override
    {
        // Both objects are released before the storage folder setting is cleared, so their
        // teardown still runs with the temporary folder in place.
        instance.reset();
        mainForm.reset();
        Settings::SetStorageFolder(QString());
    }

    void Write(const QString& name) const
    {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // sizeof counts the terminating NUL, hence the minus one. A failed ASSERT here returns
        // from Write only, not from the test.
        ASSERT_EQ(file.write(Recorded), qint64(sizeof(Recorded) - 1));
    }

    QString Path(const char* name) const { return files.filePath(QString::fromLatin1(name)); }

    // Returns null when the window is not wrapped in an MDI subwindow.
    static QMdiSubWindow* HostOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    // What the program shows while a window fills: its progress comes with the next tick.
    void Watch(TestDataWindow& window)
    {
        // A per-test hook runs first, before the progress checks, so it acts while the fill is
        // still in progress.
        if (whileFilling)
            whileFilling(window);
        MessageForm& progress = mainForm->messageForm();
        auto* label = progress.findChild<QLabel*>(QStringLiteral("MessageLabel"));
        const QString expected = window.Caption() + QStringLiteral("\nData is progressing");
        auto* bar = progress.findChild<RatePicture*>();
        // The window's own ratio: 0 % and 50 % as it fills.
        if (!QTest::qWaitFor([&] {
                return progress.isVisible() && label->text() == expected
                    && bar->rate() == window.DataSettingProgressRatio();
            }, 2000))
            return;
        shown.captions << window.Caption();
        shown.titles << progress.windowTitle();
        // The value is ANDed, so a single fill that saw either the menu bar or the work area
        // enabled leaves it false.
        shown.workOff = shown.workOff && !mainForm->menuBar()->isEnabled() && !mainForm->mdiArea()->isEnabled();
    }

    void OpenThrough(Route route, const QStringList& paths)
    {
        switch (route) {
        case Route::OpenItem:
            for (const QString& path : paths) {
                // Each path answers exactly one Open dialog, so two paths mean two triggers and
                // two dialog runs.
                dialogs.openAnswers = {path};
                mainForm->findChild<QAction*>(QStringLiteral("MenuSub_0_0"))->trigger();
            }
            break;
        case Route::Drop: {
            QList<QUrl> urls;
            for (const QString& path : paths)
                urls << QUrl::fromLocalFile(path);
            QMimeData data;
            data.setUrls(urls);
            // The events go to the viewport's centre, and the drag enter must be accepted before
            // the drop is sent.
            QWidget* target = mainForm->mdiArea()->viewport();
            QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            EXPECT_TRUE(enter.isAccepted());
            QDropEvent dropped(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &dropped);
            EXPECT_TRUE(dropped.isAccepted());
            break;
        }
        case Route::HandOver: {
            // The running program's side as it is wired at its start.
            instance = std::make_unique<SingleInstance>(instanceFolder.path());
            ASSERT_TRUE(instance->Claim() && instance->Listen());
            QObject::connect(instance.get(), &SingleInstance::filesHandedOver, mainForm.get(),
                             [this](const QStringList& handed) { mainForm->OpenFiles(handed); });
            // A later start's side, from another thread.
            QString error;
            std::future<bool> done =
                std::async(std::launch::async, [&] { return instance->HandOver(paths, error, 3000); });
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
            // On failure, the hand-over's error text is printed with the assertion.
            ASSERT_TRUE(done.get()) << error.toStdString();
            break;
        }
        }
    }

    // Per fill of a window, as the progress showed it.
    struct Shown {
        QStringList captions;
        QStringList titles;
        // This stays true when no fill was recorded at all; the caption comparison catches that
        // case.
        bool workOff = true;
    } shown;
    std::function<void(TestDataWindow&)> whileFilling;

    QTemporaryDir settingsFolder;
    QTemporaryDir files;
    QTemporaryDir instanceFolder;
    ScriptedDialogs dialogs;
    TestWindowFactory windows;
    std::unique_ptr<MainForm> mainForm;
    std::unique_ptr<SingleInstance> instance;
};

struct RouteCase {
    const char* name;
    Route route;
    QStringList files;
    int windows;
    // When this is empty, the case expects no message dialog at all.
    QString message; // empty: none
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileRoutes : public RecordingFilesTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(FileRoutes, OpenWithoutALoggerIntoAShownWindowWithTheirProgress)
{
    const RouteCase& c = GetParam();
    QStringList paths;
    for (const QString& file : c.files)
        paths << files.filePath(file);
    OpenThrough(c.route, paths);

    // Waits until both the window count and the presence of a message match; the exact checks
    // follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.made.size() == c.windows && dialogs.messages.isEmpty() == c.message.isEmpty(); }, 5000));
    ASSERT_EQ(windows.made.size(), c.windows);
    EXPECT_EQ(dialogs.messages.value(0), c.message);
    EXPECT_EQ(dialogs.messages.size(), c.message.isEmpty() ? 0 : 1);
    mainForm->WindowCheck();
    for (const QPointer<TestDataWindow>& window : windows.made) {
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        // Three samples of three channels, matching the three data rows and the three measured
        // columns of Recorded.
        EXPECT_EQ(window->samples, 3);
        EXPECT_EQ(window->channelCount, 3);
        EXPECT_EQ(window->Core(), nullptr);
        EXPECT_TRUE(mainForm->LoadWindowsCollect().contains(HostOf(window)));
    }
    QStringList captions;
    for (const QPointer<TestDataWindow>& window : windows.made)
        captions << window->Caption();
    // Each window's progress shows at 0 % and at 50 % of its filling, with its caption.
    QStringList twice;
    for (const QString& caption : captions)
        twice << caption << caption;
    EXPECT_EQ(shown.captions, twice);
    EXPECT_EQ(shown.titles, QStringList(twice.size(), QStringLiteral("Kelvarin Control")));
    EXPECT_TRUE(shown.workOff);
    // Once every fill is done, the progress form is hidden and both the menu bar and the work area
    // are enabled again.
    EXPECT_FALSE(mainForm->messageForm().isVisible());
    EXPECT_TRUE(mainForm->menuBar()->isEnabled());
    EXPECT_TRUE(mainForm->mdiArea()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    NoCore, FileRoutes,
    ::testing::Values(
        RouteCase{"open_item", Route::OpenItem, {QStringLiteral("oven.csv")}, 1, {}},
        RouteCase{"open_item_refused", Route::OpenItem, {QStringLiteral("notes.txt")}, 0, QString::fromUtf8(Refused)},
        RouteCase{"drop", Route::Drop, {QStringLiteral("oven.csv"), QStringLiteral("room.csv")}, 2, {}},
        RouteCase{"drop_refused", Route::Drop, {QStringLiteral("notes.txt"), QStringLiteral("oven.csv")}, 1,
                  QString::fromUtf8(Refused)},
        RouteCase{"hand_over", Route::HandOver, {QStringLiteral("oven.csv")}, 1, {}},
        RouteCase{"hand_over_refused", Route::HandOver, {QStringLiteral("oven.csv"), QStringLiteral("notes.txt")}, 1,
                  QString::fromUtf8(Refused)}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// A file handed over while another one loads waits for the load's end, as it waits for a
// download's; no drop is taken meanwhile.
TEST_F(RecordingFilesTest, FilesThatComeWhileOneLoadsWaitForIt)
{
    // This starts true, so a hook that never ran fails the check below.
    bool dropTaken = true;
    bool handedOver = false;
    whileFilling = [&](TestDataWindow&) {
        // std::exchange returns the old value. Only the first call, during oven.csv's first tick,
        // acts; the later ticks and room.csv's own fill return at once.
        if (std::exchange(handedOver, true))
            return;
        mainForm->OpenFiles({Path("room.csv")});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path("room.csv"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainForm->mdiArea()->viewport(), &enter);
        dropTaken = enter.isAccepted();
    };
    mainForm->OpenFiles({Path("oven.csv")});
    // Right after the call only oven.csv's window exists, because room.csv waits for that load to
    // end.
    EXPECT_EQ(windows.made.size(), 1);
    EXPECT_FALSE(dropTaken);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.made.size() == 2; }, 5000));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// No logger says that a file's window went: the Window menu's list follows by itself.
TEST_F(RecordingFilesTest, AClosedFilesWindowLeavesTheWindowMenu)
{
    mainForm->OpenFiles({Path("oven.csv"), Path("room.csv")});
    ASSERT_EQ(windows.made.size(), 2);
    mainForm->WindowCheck();
    // This item is visible only while two file windows are open.
    QAction* second = mainForm->findChild<QAction*>(QStringLiteral("MenuSub_2_4"));
    ASSERT_TRUE(second->isVisible());
    // Closing the first window's subwindow is expected to hide the item within 2000 ms and leave
    // one window in the collection.
    HostOf(windows.made.front())->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !second->isVisible(); }, 2000));
    EXPECT_EQ(mainForm->LoadWindowsCollect().size(), 1);
}

class FileBesideALogger : public MainFormFixture {};

// A file's window is no recording of the logger: the logger's core neither brackets its
// progress nor counts it among its windows, and a real-time recording starts beside it.
TEST_F(FileBesideALogger, AFilesWindowBelongsToNoLogger)
{
    Start();
    const AttachedLogger logger(core());
    QSignalSpy made(&core(), &ApplicationCore::recordingMade);
    QSignalSpy changed(&core(), &ApplicationCore::windowsChanged);
    bool coreProgress = true;
    windows.prepare = [&](TestDataWindow& window) {
        // Records whether the core's progress timer runs during the file's fill; it is expected
        // not to.
        window.whileFilling = [&](TestDataWindow&) { coreProgress = core().ProgressTimerActive(); };
    };
    mainForm->OpenFiles({QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv")});
    ASSERT_EQ(windows.made.size(), 1);
    TestDataWindow* file = windows.made.front();
    EXPECT_TRUE(file->isVisible());
    EXPECT_EQ(file->Core(), nullptr);
    EXPECT_FALSE(coreProgress);
    EXPECT_TRUE(core().DataWindows().empty());
    EXPECT_EQ(made.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(core().GetRealDataForm(), nullptr);

    // The hook is cleared so the real-time window does not overwrite coreProgress.
    windows.prepare = nullptr;
    // The real-time window comes from the same factory and is the only window the core then lists.
    ASSERT_TRUE(core().RealDataFormStart(1));
    ASSERT_EQ(windows.made.size(), 2);
    EXPECT_EQ(core().GetRealDataForm(), windows.made.last().data());
    EXPECT_EQ(core().DataWindows(), std::vector<DataWindow*>{windows.made.last().data()});
    // Ending the recording is expected to clear the core's real-time form.
    windows.made.last()->RealEnd();
    EXPECT_EQ(core().GetRealDataForm(), nullptr);
}

} // namespace
