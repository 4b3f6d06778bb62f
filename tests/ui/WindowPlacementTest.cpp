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
    std::vector<std::vector<double>> channels{{11}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    for (int i = 0; i < 60; ++i) {
        stamps.push_back(45356.5 + i / 1440.0);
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
        panel = new KelvarinBaseForm(core(), [] { return false; });
        mainForm->SetDevicePanel(panel);
        panel->UpdateKelvarinInfomation();
    }

    QMdiSubWindow* PanelHost() const { return HostOf(panel); }
    QRect Area() const { return mainForm->mdiArea()->viewport()->rect(); }

    DataForm* Open()
    {
        const auto before = forms.size();
        OpenDownload(core());
        if (forms.size() == before)
            return nullptr;
        return ShownForm();
    }

    // Where a control of a data window lies in the work area.
    QRect InArea(QWidget* control) const
    {
        return QRect(control->mapTo(mainForm->mdiArea()->viewport(), QPoint(0, 0)), control->size());
    }

    KelvarinBaseForm* panel = nullptr;
};

struct SizeCase {
    const char* name;
    QSize mainSize;
    bool besidePanel;
};

class NewWindowPlacementTest : public WindowPlacementTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NewWindowPlacementTest, ANewWindowLiesWhollyInTheWorkAreaAndIsActive)
{
    mainForm->resize(GetParam().mainSize);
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
        EXPECT_EQ(placed.intersects(PanelHost()->geometry()), !GetParam().besidePanel);
    }
    // The second one a title bar lower than the first, so both titles show.
    EXPECT_GT(HostOf(form)->y(), HostOf(first)->y());
    for (const char* name : {"PrintOutCommand", "FileSaveCommand", "GraphPrintOutCommand"}) {
        auto* button = Control<QPushButton>(form, QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(area.contains(InArea(button))) << name;
    }
    EXPECT_EQ(mainForm->mdiArea()->activeSubWindow(), HostOf(form));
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
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeW), QStringLiteral("9000"));
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeH), QStringLiteral("7000"));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Open(), nullptr);
    const QSize panelSize = PanelHost()->size();
    mainForm->Cascade();
    QTest::qWait(1);
    const QRect area = Area();
    const QRect panelRect = PanelHost()->geometry();
    EXPECT_EQ(panelRect.size(), panelSize);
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

    mainForm->TileSideBySide();
    QTest::qWait(1);
    EXPECT_EQ(PanelHost()->size(), panelSize);
    for (const auto& form : forms)
        EXPECT_FALSE(HostOf(form)->geometry().intersects(PanelHost()->geometry()));

    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    ASSERT_TRUE(HostOf(forms[0])->close());
    EXPECT_EQ(Settings::Read(section, QString::fromLatin1(SettingsKey::SizeW)), QStringLiteral("9000"));
    EXPECT_EQ(Settings::Read(section, QString::fromLatin1(SettingsKey::SizeH)), QStringLiteral("7000"));
}

TEST_F(WindowPlacementTest, AWindowBesideThePanelMovesAlongWhenThePanelGrows)
{
    mainForm->resize(1500, 800);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(HostOf(form)->geometry().intersects(PanelHost()->geometry()));
    // As when the logger's state arrives and the panel widens.
    PanelHost()->resize(PanelHost()->width() + 80, PanelHost()->height());
    QTest::qWait(1);
    EXPECT_FALSE(HostOf(form)->geometry().intersects(PanelHost()->geometry()));
    EXPECT_TRUE(Area().contains(HostOf(form)->geometry()));
}

TEST_F(WindowPlacementTest, ThePanelShownAgainAfterAMaximisedWindowKeepsItsSize)
{
    mainForm->resize(1500, 900);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    const QSize panelSize = PanelHost()->size();
    PanelHost()->close();
    HostOf(form)->showMaximized();
    QTest::qWait(1);
    Find<QAction>(QStringLiteral("MuneKelvarinControl"))->trigger();
    QTest::qWait(20);
    EXPECT_TRUE(PanelHost()->isVisible());
    EXPECT_FALSE(PanelHost()->isMaximized());
    EXPECT_EQ(PanelHost()->size(), panelSize);
}

} // namespace
