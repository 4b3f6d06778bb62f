#include "TestPrinters.h"
#include "UiTestSupport.h"

#include "AppSettingForm.h"
#include "ArrowControl.h"
#include "MessageForm.h"
#include "VersionForm.h"
#include "WindowSelectForm.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with one fault of each kind the check looks for, and one sound control of each.
struct FaultyWindow {
    QMainWindow window;

    FaultyWindow()
    {
        auto* area = new QWidget(&window);
        auto* layout = new QVBoxLayout(area);
        auto* sound = new QPushButton(QStringLiteral("&Start"), area);
        sound->setObjectName(QStringLiteral("SoundCommand"));
        auto* picture = new QToolButton(area);
        picture->setObjectName(QStringLiteral("PictureCommand"));
        auto* unfocused = new QPushButton(QStringLiteral("Stop"), area);
        unfocused->setObjectName(QStringLiteral("UnfocusedCommand"));
        unfocused->setFocusPolicy(Qt::NoFocus);
        auto* label = new QLabel(QStringLiteral("&Interval"), area);
        auto* labelled = new QComboBox(area);
        labelled->setObjectName(QStringLiteral("LabelledCombo"));
        label->setBuddy(labelled);
        for (QWidget* w : {static_cast<QWidget*>(sound), static_cast<QWidget*>(picture),
                           static_cast<QWidget*>(unfocused), static_cast<QWidget*>(label),
                           static_cast<QWidget*>(labelled)})
            layout->addWidget(w);
        window.setCentralWidget(area);

        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("&Open"));
        file->addAction(QString())->setObjectName(QStringLiteral("BlankItem"));
        window.menuBar()->addMenu(QStringLiteral("Tools"))->addAction(QStringLiteral("&Setting"));
        window.show();
    }
};

TEST(AccessibilityCheck, NamesEveryFaultAndPassesSoundControls)
{
    FaultyWindow faulty;
    const QStringList problems = AccessibilityProblems(&faulty.window);
    EXPECT_EQ(problems, (QStringList{
                            "PictureCommand (QToolButton): no accessible name",
                            "UnfocusedCommand (QPushButton): cannot be reached with Tab",
                            "BlankItem (QAction) in menu \"File\": menu item without text",
                            "menu \"Tools\" in (no object name) (QMenuBar): no keyboard mnemonic",
                        }));
}

TEST(AccessibilityCheck, ControlOfAnotherWindowIsNotJudgedHere)
{
    QWidget window;
    QWidget other;
    auto* stray = new QToolButton(&other);
    stray->setObjectName(QStringLiteral("StrayCommand"));
    window.show();
    other.show();
    EXPECT_TRUE(AccessibilityProblems(&window).isEmpty());
    EXPECT_EQ(AccessibilityProblems(&other), QStringList{"StrayCommand (QToolButton): no accessible name"});
}

// Controls on a tab widget's page or in a scroll area are judged like any other, and so is a
// scroll area that takes focus (it scrolls by keys). The tab bar is named by its current tab.
TEST(AccessibilityCheck, LooksIntoTabPagesAndScrollAreas)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* onPage = new QToolButton(page);
    onPage->setObjectName(QStringLiteral("OnPageCommand"));
    pageLayout->addWidget(onPage);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("GraphScroll"));
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    auto* scrolled = new QToolButton(content);
    scrolled->setObjectName(QStringLiteral("ScrolledCommand"));
    contentLayout->addWidget(scrolled);
    scroll->setWidget(content);
    pageLayout->addWidget(scroll);
    tabs->addTab(page, QStringLiteral("Graph"));
    window.show();

    EXPECT_EQ(AccessibilityProblems(&window),
              (QStringList{"OnPageCommand (QToolButton): no accessible name",
                           "GraphScroll (QScrollArea): no accessible name",
                           "ScrolledCommand (QToolButton): no accessible name"}));
    onPage->setAccessibleName(QStringLiteral("Zoom in on time"));
    scroll->setAccessibleName(QStringLiteral("Graphs"));
    scrolled->setAccessibleName(QStringLiteral("Scroll earlier"));
    EXPECT_TRUE(AccessibilityProblems(&window).isEmpty()) << AccessibilityProblems(&window).join(u'\n').toStdString();
    EXPECT_EQ(TabOrder(&window), (QStringList{"qt_tabwidget_tabbar", "OnPageCommand", "GraphScroll", "ScrolledCommand"}));
}

class DialogAccessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(800, 600);
        owner.show();
    }
    QWidget owner;
};

// An arrow control takes Up and Down itself; its buttons are only for the mouse. Without a
// name the control itself is reported, never its buttons.
TEST(AccessibilityCheck, JudgesAKeyOperatedControlAsOneControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* arrows = new ArrowControl(QStringLiteral("AlarmArrows"), QStringLiteral("alarm"), &window);
    layout->addWidget(arrows);
    window.show();
    EXPECT_TRUE(AccessibilityProblems(&window).isEmpty()) << AccessibilityProblems(&window).join(u'\n').toStdString();
    arrows->setAccessibleName(QString());
    EXPECT_EQ(AccessibilityProblems(&window),
              QStringList{QStringLiteral("AlarmArrows (ArrowControl): no accessible name")});
}

TEST_F(DialogAccessibility, SettingDialog)
{
    AppSettingForm form(&owner);
    form.show();
    ExpectAccessible(&form);
    EXPECT_EQ(TabOrder(&form),
              (QStringList{"TempModeOption_0", "TempModeOption_1", "OKCommand", "CancelCommand"}));
}

TEST_F(DialogAccessibility, VersionBox)
{
    VersionForm form(&owner);
    form.show();
    ExpectAccessible(&form);
    EXPECT_EQ(TabOrder(&form), QStringList{"OK_Command"});
}

TEST_F(DialogAccessibility, WindowSelection)
{
    WindowSelectForm form(&owner);
    form.show();
    ExpectAccessible(&form);
    EXPECT_EQ(TabOrder(&form), (QStringList{"WindowList", "OKCommand", "CancelCommand"}));
}

TEST_F(DialogAccessibility, ProgressDialog)
{
    MessageForm form(&owner);
    form.Disp_ProgressRatio(0.4, QStringLiteral("Downloading"), QStringLiteral("Kelvarin Control"));
    ExpectAccessible(&form);
    // Nothing to operate: the dialog refuses to close while work runs.
    EXPECT_TRUE(TabOrder(&form).isEmpty());
}

} // namespace
