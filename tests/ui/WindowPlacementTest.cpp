/*
 * Checks where data windows are placed in the main window's work area next to the device panel.
 * Each placement is checked for new windows at two main-window sizes, after Cascade and
 * TileSideBySide, after windows are closed in the middle, and when the panel grows or is shown
 * again. Open adds a downloaded recording through the core and returns the window now shown.
 * Positions are read from each window's host sub-window and compared with the work area viewport
 * and the panel's host. The test waits briefly after each resize so layout events are handled
 * before geometry is read.
 */
#include "DataFormFixture.h"

#include "ApplicationStatus.h"
#include "KelvarinBaseForm.h"
#include "Settings.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace {

// One hour of one temperature channel, as a download brings it.
void OpenDownload(ApplicationCore& core)
{
    // Each vector starts with one leading entry (11, stamp 0.0, mark 0) and then gets 60 samples
    // one minute apart. The temperature rises by 0.1 per minute, from 20.0 to 25.9.
    std::vector<std::vector<double>> channels{{11}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    for (int i = 0; i < 60; ++i) {
        stamps.push_back(45356.5 + i / 1440.0);
        // Only the first sample gets mark 1, matching the marks in the other data window tests.
        marks.push_back(i == 0 ? 1 : 0);
        channels[0].push_back(20.0 + i / 10.0);
    }
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    // As a download does: the work area is off while the window fills.
    core.ProgressStart(ApplicationStatus::ProgressDownload);
    core.DataFormOpen(channels, stamps, marks, DataFormDownload, status);
    core.ProgressEnd();
}

class WindowPlacementTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        StartWithDataForms();
        // The panel is installed and filled before any window opens, so placement always has a
        // panel to avoid.
        panel = new KelvarinBaseForm(core(), [] { return false; });
        mainForm->SetDevicePanel(panel);
        panel->UpdateKelvarinInfomation();
    }

    QMdiSubWindow* PanelHost() const { return HostOf(panel); }
    // The viewport rectangle is in viewport coordinates, the same ones used for sub-window
    // geometry.
    QRect Area() const { return mainForm->mdiArea()->viewport()->rect(); }

    DataForm* Open()
    {
        const auto before = forms.size();
        OpenDownload(core());
        // An unchanged window count means the download did not open a window, and that is reported
        // as null.
        if (forms.size() == before)
            return nullptr;
        return ShownForm();
    }

    // Where a control of a data window lies in the work area.
    QRect InArea(QWidget* control) const
    {
        // The control's top-left is mapped into the viewport, so a button can be checked against
        // the area the same way as a whole window.
        return QRect(control->mapTo(mainForm->mdiArea()->viewport(), QPoint(0, 0)), control->size());
    }

    KelvarinBaseForm* panel = nullptr;
};

struct SizeCase {
    const char* name;
    QSize mainSize;
    bool besidePanel;
};

// Each SizeCase runs the same test. besidePanel says whether the new windows are expected to stay
// clear of the panel.
class NewWindowPlacementTest : public WindowPlacementTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NewWindowPlacementTest, ANewWindowLiesWhollyInTheWorkAreaAndIsActive)
{
    mainForm->resize(GetParam().mainSize);
    // The short wait lets the resize reach the work area before the first window is placed.
    QTest::qWait(1);
    DataForm* first = Open();
    ASSERT_NE(first, nullptr);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    QTest::qWait(1);
    const QRect area = Area();
    for (DataForm* window : {first, form}) {
        const QRect placed = HostOf(window)->geometry();
        EXPECT_TRUE(area.contains(placed)) << placed.x() << ',' << placed.y() << ' ' << placed.width() << 'x'
                                           << placed.height();
        // At 1500×800 the windows must not touch the panel. At 800×560 there is no room beside it,
        // so they are expected to overlap it.
        EXPECT_EQ(placed.intersects(PanelHost()->geometry()), !GetParam().besidePanel);
    }
    // The second one a title bar lower than the first, so both titles show.
    EXPECT_GT(HostOf(form)->y(), HostOf(first)->y());
    // The buttons must be inside the work area, not only the window frame, so they can be reached
    // without scrolling the work area.
    for (const char* name : {"PrintOutCommand", "FileSaveCommand", "GraphPrintOutCommand"}) {
        auto* button = Control<QPushButton>(form, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(area.contains(InArea(button))) << name;
    }
    EXPECT_EQ(mainForm->mdiArea()->activeSubWindow(), HostOf(form));
    // Focus must be inside the new window and on a visible widget, so keyboard input goes to it.
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
    // First and checked in the Window menu.
    auto* item = Find<QAction>(QStringLiteral("MenuSub_2_3"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(item->text().endsWith(form->Caption()));
}

INSTANTIATE_TEST_SUITE_P(MainWindowSizes, NewWindowPlacementTest,
                         ::testing::Values(SizeCase{"RoomBesideThePanel", QSize(1500, 800), true},
                                           SizeCase{"NoRoomBesideThePanel", QSize(800, 560), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowPlacementTest, CascadeKeepsTitlesVisibleBesideThePanelAndItsSizesAreNotStored)
{
    mainForm->resize(1500, 900);
    QTest::qWait(1);
    const QString section = QString::fromLatin1(SettingsKey::DataFormSection);
    // Oversized stored sizes are written first. The test then checks that the windows ignore them
    // and that closing a window does not overwrite them.
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeW), QStringLiteral("9000"));
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeH), QStringLiteral("7000"));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Open(), nullptr);
    // The panel's size is noted before arranging, because Cascade and Tile must leave the panel as
    // it is.
    const QSize panelSize = PanelHost()->size();
    mainForm->Cascade();
    QTest::qWait(1);
    const QRect area = Area();
    const QRect panelRect = PanelHost()->geometry();
    EXPECT_EQ(panelRect.size(), panelSize);
    // The title bar height comes from the style of the first window, so the required step between
    // windows matches the style in use.
    const int titleHeight = HostOf(forms[0])->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, HostOf(forms[0]));
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QRect placed = HostOf(forms[i])->geometry();
        EXPECT_TRUE(area.contains(placed));
        EXPECT_FALSE(placed.intersects(panelRect)) << i;
        // Larger than the work area's own cascade leaves them.
        EXPECT_GT(placed.width(), 512);
        EXPECT_GT(placed.height(), 364);
        if (i > 0) {
            EXPECT_GE(placed.top() - HostOf(forms[i - 1])->geometry().top(), titleHeight);
        }
    }

    // Tile must also leave the panel's size alone and keep every window off it.
    mainForm->TileSideBySide();
    QTest::qWait(1);
    EXPECT_EQ(PanelHost()->size(), panelSize);
    for (const auto& form : forms)
        EXPECT_FALSE(HostOf(form)->geometry().intersects(PanelHost()->geometry()));

    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    ASSERT_TRUE(HostOf(forms[0])->close());
    // After the close, the stored sizes are still the values written above, so the window did not
    // save its own size.
    EXPECT_EQ(Settings::Read(section, QString::fromLatin1(SettingsKey::SizeW)), QStringLiteral("9000"));
    EXPECT_EQ(Settings::Read(section, QString::fromLatin1(SettingsKey::SizeH)), QStringLiteral("7000"));
}

TEST_F(WindowPlacementTest, NewWindowsNeverOpenExactlyOverAnother)
{
    mainForm->resize(1500, 900);
    QTest::qWait(1);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(Open(), nullptr) << i;
    // Two closed in the middle, then more.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No, DialogBackend::Answer::No};
    // Closing the third and sixth windows leaves gaps in the order where a newer window could land
    // on the same spot.
    ASSERT_TRUE(HostOf(forms[2])->close());
    ASSERT_TRUE(HostOf(forms[5])->close());
    QTest::qWait(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Open(), nullptr) << i;
    const QRect area = Area();
    // Closed windows leave null pointers in forms and are skipped. 8 − 2 + 3 = 9 windows remain.
    QList<QRect> placed;
    for (const auto& form : forms) {
        if (!form.isNull())
            placed.append(HostOf(form)->geometry());
    }
    ASSERT_EQ(placed.size(), 9);
    // Every pair is compared by top-left corner, so no new window sits exactly over an older one.
    for (qsizetype i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(area.contains(placed[i])) << i;
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(placed[i].topLeft(), placed[j].topLeft()) << j << " and " << i;
    }
}

TEST_F(WindowPlacementTest, TheFirstWindowGoesBelowThePanelWhenThereIsNoRoomBesideIt)
{
    ASSERT_NE(Open(), nullptr);
    // The window's smallest useful size is its frame (the host's size minus the content size) plus
    // its least content size, measured on a window that is then closed.
    const QSize least = HostOf(forms[0])->size() - forms[0]->size() + forms[0]->LeastContentSize();
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    ASSERT_TRUE(HostOf(forms[0])->close());
    const QSize panelSize = PanelHost()->size();
    // Too narrow beside the panel, room enough below it.
    const QSize frame = mainForm->size() - Area().size();
    // Adding the frame turns the sizes into the work area size. Beside the panel the width is 40
    // short of what the window needs; below the panel the height has 60 to spare.
    mainForm->resize(QSize(panelSize.width() + least.width() - 40, panelSize.height() + least.height() + 60) + frame);
    QTest::qWait(1);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    QTest::qWait(1);
    const QRect placed = HostOf(form)->geometry();
    EXPECT_FALSE(placed.intersects(PanelHost()->geometry())) << "least " << least.width() << 'x' << least.height();
    EXPECT_TRUE(Area().contains(placed));
    // A hidden vertical scroll bar shows the window below the panel got at least its least content
    // size.
    EXPECT_FALSE(Control(form, QStringLiteral("WindowVScroll"))->isVisible());
}

// Tile gives each window at least the room that shows its content without scroll bars, in
// a grid beside and below the panel; when that room is not there, the windows are cascaded.
TEST_F(WindowPlacementTest, TileGivesEveryWindowAReadableShareOrCascades)
{
    struct Case {
        const char* name;
        QSize mainSize;
        int windows;
        bool grid;
    };
    // Two large cases must form a grid; six windows on a small screen cannot each get a readable
    // share, so they must cascade.
    const Case cases[] = {
        {"four on a large screen", QSize(1900, 1100), 4, true},
        {"two on a large screen", QSize(1900, 1100), 2, true},
        {"six on a small screen", QSize(1000, 700), 6, false},
    };
    for (const Case& c : cases) {
        // Windows from the previous case are closed first, with one No queued before each close so
        // every question is answered.
        for (const auto& form : forms) {
            if (!form.isNull()) {
                dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
                HostOf(form)->close();
            }
        }
        QTest::qWait(1);
        // The list is cleared so null pointers from the closed windows do not reach HostOf below.
        forms.clear();
        mainForm->resize(c.mainSize);
        QTest::qWait(1);
        for (int i = 0; i < c.windows; ++i)
            ASSERT_NE(Open(), nullptr) << c.name;
        mainForm->TileSideBySide();
        QTest::qWait(1);
        const QRect area = Area();
        const QRect panelRect = PanelHost()->geometry();
        QList<QRect> placed;
        for (const auto& form : forms) {
            const QRect rect = HostOf(form)->geometry();
            placed.append(rect);
            EXPECT_TRUE(area.contains(rect)) << c.name;
            if (c.grid) {
                EXPECT_FALSE(rect.intersects(panelRect)) << c.name;
            }
            // The least size: no scroll bars in the window.
            EXPECT_FALSE(Control(form, QStringLiteral("WindowHScroll"))->isVisible()) << c.name;
            EXPECT_FALSE(Control(form, QStringLiteral("WindowVScroll"))->isVisible()) << c.name;
        }
        // In a grid no two windows may intersect. In a cascade they must, so the test can tell the
        // two outcomes apart.
        bool overlap = false;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                overlap = overlap || placed[i].intersects(placed[j]);
                EXPECT_NE(placed[i].topLeft(), placed[j].topLeft()) << c.name;
            }
        }
        EXPECT_EQ(overlap, !c.grid) << c.name;
        if (c.grid) {
            // The grid spans the work area beside the panel to its right and bottom edges.
            int right = 0;
            int bottom = 0;
            for (const QRect& rect : placed) {
                right = std::max(right, rect.right());
                bottom = std::max(bottom, rect.bottom());
            }
            // The rightmost and lowest window edges must equal the area's edges, so the grid uses
            // all the room.
            EXPECT_EQ(right, area.right()) << c.name;
            EXPECT_EQ(bottom, area.bottom()) << c.name;
        }
    }
    // One No is queued per window before closing them all, so no window is left waiting on a
    // question.
    dialogs.yesNoCancelAnswers = {};
    for (const auto& form : forms) {
        dialogs.yesNoCancelAnswers.append(DialogBackend::Answer::No);
        HostOf(form)->close();
    }
}

TEST_F(WindowPlacementTest, AWindowBesideThePanelMovesAlongWhenThePanelGrows)
{
    mainForm->resize(1500, 800);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(HostOf(form)->geometry().intersects(PanelHost()->geometry()))
        << HostOf(form)->x() << ',' << HostOf(form)->y() << ' ' << HostOf(form)->width() << 'x' << HostOf(form)->height()
        << " least " << form->LeastContentSize().width() << 'x' << form->LeastContentSize().height() << " panel "
        << PanelHost()->width() << 'x' << PanelHost()->height() << " area " << Area().width() << 'x' << Area().height();
    // As when the logger's state arrives and the panel widens.
    PanelHost()->resize(PanelHost()->width() + 80, PanelHost()->height());
    // The wait lets the work area react to the panel's resize before the window's new place is
    // read.
    QTest::qWait(1);
    const QRect placed = HostOf(form)->geometry();
    const QRect panelRect = PanelHost()->geometry();
    EXPECT_FALSE(placed.intersects(panelRect)) << placed.x() << ',' << placed.y() << ' ' << placed.width() << 'x'
                                               << placed.height() << " panel " << panelRect.width() << 'x'
                                               << panelRect.height() << " area " << Area().width() << 'x'
                                               << Area().height();
    EXPECT_TRUE(Area().contains(placed));
}

TEST_F(WindowPlacementTest, ThePanelShownAgainAfterAMaximisedWindowKeepsItsSize)
{
    mainForm->resize(1500, 900);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    const QSize panelSize = PanelHost()->size();
    // The panel is closed before the window is maximised, so showing it again happens while a
    // maximised window is active.
    PanelHost()->close();
    HostOf(form)->showMaximized();
    QTest::qWait(1);
    Find<QAction>(QStringLiteral("MuneKelvarinControl"))->trigger();
    // A longer wait gives the panel time to be shown and laid out after the menu action.
    QTest::qWait(20);
    EXPECT_TRUE(PanelHost()->isVisible());
    EXPECT_FALSE(PanelHost()->isMaximized());
    // The panel must come back at the size it had before it was closed.
    EXPECT_EQ(PanelHost()->size(), panelSize);
}

} // namespace
