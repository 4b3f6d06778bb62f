/*
 * Drives the device panel hosted in the main window through fixed logger statuses, then checks
 * which buttons it enables, what it draws and what its buttons open. Each test builds a status
 * from StoppedLogger, changes a few slots and passes it through Show, which stores it in the core
 * and then asks the panel to refresh. The panel learns whether a logger is attached from the
 * fixture's connected flag. Checks read the panel back by object name: the operating buttons, the
 * status picture's PanelState, and the dialogs it opens as its children. Questions and messages go
 * through the fixture's scripted dialogs.
 */
#include "MainFormFixture.h"

#include "ApplicationStatus.h"
#include "KelvarinBaseForm.h"
#include "RealStartForm.h"
#include "RecStartForm.h"
#include "StatusRecords.h"

#include <QGroupBox>
#include <QImage>
#include <QPushButton>

#include <functional>

namespace {

// Shorthand for a numeric StatusValue, so the cases below read as slot codes.
StatusValue num(double value)
{
    return StatusValue::number(value);
}

// A stopped logger with a good battery, no records, both alarms off.
HardStatus StoppedLogger()
{
    // Starts from the fixture's stopped status and overrides these slots, so every test begins
    // from the same values and changes only the slots it checks.
    HardStatus s = StoppedLoggerStatus();
    s[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    s[StatusSlot::UpperAlarmSwitch] = num(3);
    s[StatusSlot::LowerAlarmSwitch] = num(3);
    s[StatusSlot::NextRecordMode] = num(13);
    s[StatusSlot::ShortestInterval] = num(1);
    return s;
}

// The panel hosted in the main window as the program hosts it; whether a logger is
// attached is the test's to say.
class DevicePanelForm : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Start();
        // The panel is built only after Start and then placed in the main window. Its connection
        // query is a lambda over the connected field, so the panel sees the field's current value
        // each time it asks.
        panel = new KelvarinBaseForm(core(), [this] { return connected; });
        mainForm->SetDevicePanel(panel);
    }

    void TearDown() override
    {
        // Clears the real-time form and the status the tests gave the core before the base fixture
        // tears down, so neither outlives the test.
        core().SetRealDataForm(nullptr);
        core().SetHardStatus({});
        MainFormFixture::TearDown();
    }

    void Show(const HardStatus& status)
    {
        // The refresh takes no status, so the core must hold it before the panel is asked to
        // update.
        core().SetHardStatus(status);
        panel->UpdateKelvarinInfomation();
    }

    QPushButton* Button(const char* name) const
    {
        // Finds a button by its object name. Callers dereference the result, so the name must
        // exist in the panel.
        return panel->findChild<QPushButton*>(QLatin1String(name));
    }

    // Which of the operating buttons can be pressed, in a fixed order.
    QString Enabled() const
    {
        // Names are joined with single spaces in the listed order, so the result compares as one
        // string. With nothing enabled it is empty, as in the NotConnected case.
        QStringList on;
        for (const char* name : {"LogCommand_0", "LogCommand_1", "KelvarinInfoCommand", "RealCommand",
                                 "SettingCommand"})
            if (Button(name)->isEnabled())
                on << QLatin1String(name);
        return on.join(QLatin1Char(' '));
    }

    const DevicePanel::PanelState& Drawn() const
    {
        // The state the status picture was last given, read from the picture itself rather than
        // from the core.
        return panel->findChild<KelvarinStatusPicture*>(QStringLiteral("KelvarinStatusPicture"))->state();
    }

    QString ValueOf(const QString& label) const
    {
        // Returns the value of the first line with this label. A missing label gives the marker
        // text, so a failed comparison names it.
        for (const DevicePanel::StatusLine& line : Drawn().lines)
            if (line.label == label)
                return line.value;
        return QStringLiteral("<no line>");
    }

    // Read by the panel through the lambda given in SetUp; tests set it before Show to present a
    // logger attached or gone.
    bool connected = true;
    KelvarinBaseForm* panel = nullptr;
};

// One row of the layout table. change edits a stopped status, enabled lists the pressable buttons
// as Enabled prints them, logCommand1 is the accessible name of LogCommand_1, and realCommand is
// the text of RealCommand.
struct LayoutCase {
    const char* name;
    bool connected;
    std::function<void(HardStatus&)> change;
    const char* enabled;
    const char* logCommand1;
    const char* realCommand;
};

// Lets gtest print a case by its name in failure output instead of as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelLayout : public DevicePanelForm, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayout, EnablesTheButtonsTheStateAllows)
{
    const LayoutCase& c = GetParam();
    // Set before Show, because the refresh reads it; in the NotConnected case every button ends
    // disabled.
    connected = c.connected;
    HardStatus status = StoppedLogger();
    c.change(status);
    Show(status);
    EXPECT_EQ(Enabled(), QLatin1String(c.enabled));
    EXPECT_EQ(Button("LogCommand_1")->accessibleName(), QLatin1String(c.logCommand1));
    EXPECT_EQ(Button("RealCommand")->text(), QLatin1String(c.realCommand));
    // The RealFrame group must be enabled exactly when RealCommand is.
    EXPECT_EQ(panel->findChild<QGroupBox*>(QStringLiteral("RealFrame"))->isEnabled(),
              Button("RealCommand")->isEnabled());
}

// The last argument names each test after its case, e.g.
// States/PanelLayout.EnablesTheButtonsTheStateAllows/Paused.
INSTANTIATE_TEST_SUITE_P(
    States, PanelLayout,
    ::testing::Values(
        LayoutCase{"NotConnected", false, [](HardStatus&) {}, "", "Download", "Recording start"},
        LayoutCase{"Stopped", true, [](HardStatus&) {},
                   "LogCommand_0 LogCommand_1 KelvarinInfoCommand RealCommand SettingCommand", "Download",
                   "Recording start"},
        LayoutCase{"Recording", true, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(5); },
                   "LogCommand_1 KelvarinInfoCommand", "The record is stopped and download it",
                   "Recording start"},
        LayoutCase{"Paused", true, [](HardStatus& s) { s[StatusSlot::RecordingState] = num(6); },
                   "LogCommand_1 KelvarinInfoCommand", "The record is stopped and download it",
                   "Recording start"},
        LayoutCase{"ReservationOutranksRecording", true,
                   [](HardStatus& s) {
                       // Both a recording code and a reservation code are set; LogCommand_1 then
                       // takes the reservation name, not the recording one.
                       s[StatusSlot::RecordingState] = num(5);
                       s[StatusSlot::ReservationState] = num(8);
                   },
                   "LogCommand_1 KelvarinInfoCommand", "Reservation cancellation", "Recording start"},
        // The battery does not change the layout; it stops the start later.
        LayoutCase{"BatteryExactlyLow", true, [](HardStatus& s) { s[StatusSlot::BatteryVoltage] = num(2.5); },
                   "LogCommand_0 LogCommand_1 KelvarinInfoCommand RealCommand SettingCommand", "Download",
                   "Recording start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePanelForm, DrawsTheStatusLinesAndSaysWhatTheyShow)
{
    HardStatus status = StoppedLogger();
    status[StatusSlot::RecordingState] = num(5);
    status[StatusSlot::ReservationState] = num(8);
    // At 2.5 the battery line shows the text Battery exchange instead of a voltage, and the
    // accessible description carries the same label and value.
    status[StatusSlot::BatteryVoltage] = num(2.5);
    Show(status);
    EXPECT_EQ(ValueOf(QStringLiteral("Voltage of battery")), QStringLiteral("Battery exchange"));
    auto* picture = panel->findChild<KelvarinStatusPicture*>(QStringLiteral("KelvarinStatusPicture"));
    EXPECT_EQ(picture->accessibleDescription(), DevicePanel::AccessibleDescription(Drawn()));
    EXPECT_TRUE(picture->accessibleDescription().contains(QStringLiteral("Voltage of battery: Battery exchange")));

    // Red (the battery) and green (the reserved state) are painted, both in the value column;
    // labels are black and end left of it.
    const QImage image = picture->grab().toImage();
    // The leftmost red and green columns start at the image width and the rightmost dark column at
    // -1, so a colour that is never found leaves a value the checks below reject.
    int redLeft = image.width(), greenLeft = image.width(), darkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The status colours are dark enough to read: a dark red and a dark green.
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                redLeft = std::min(redLeft, x);
            // A pixel counts as green when its green exceeds 90 and its red and blue stay under
            // 60, e.g. (20, 120, 30).
            if (c.green() > 90 && c.red() < 60 && c.blue() < 60)
                greenLeft = std::min(greenLeft, x);
            // Only dark pixels left of the value column count, so darkRight marks where the label
            // text ends.
            if (c.lightness() < 80 && x < picture->ValueLeft())
                darkRight = std::max(darkRight, x);
        }
    // Coloured values may begin at most one pixel left of the value column, and the second check
    // requires that they were found at all.
    EXPECT_GE(redLeft, picture->ValueLeft() - 1);
    EXPECT_LT(redLeft, image.width());
    EXPECT_GE(greenLeft, picture->ValueLeft() - 1);
    EXPECT_LT(greenLeft, image.width());
    EXPECT_LE(darkRight, picture->LabelRight());
    // The labels must reach within 12 pixels of LabelRight, so they end at the label column and
    // not somewhere short of it.
    EXPECT_GT(darkRight, picture->LabelRight() - 12) << "labels end at the label column";
    // Keeps an image of the panel under this name.
    SavePicture(*panel, QStringLiteral("device-panel-reserved-low-battery"));
}

TEST_F(DevicePanelForm, TheBlockIsWideEnoughForItsLongestValue)
{
    // A first Show while disconnected gives the block a size, so the second, connected Show must
    // resize it rather than size it once.
    connected = false;
    Show(StoppedLogger());
    connected = true;
    HardStatus status = StoppedLogger();
    status[StatusSlot::RecordingState] = num(5);
    status[StatusSlot::RecordingStart] = StatusValue::dateTime(46367.5);
    status[StatusSlot::IntervalValue] = num(10);
    status[StatusSlot::IntervalUnit] = num(0);
    status[StatusSlot::RecordCount] = num(360);
    status[StatusSlot::WritePosition] = StatusValue::dateTime(46367.6);
    Show(status);
    auto* picture = panel->findChild<KelvarinStatusPicture*>(QStringLiteral("KelvarinStatusPicture"));
    QFont block = picture->font();
    // Values are measured in the picture's font at 10 points, the size this check takes the
    // block's values to be drawn in.
    block.setPointSize(10);
    const QFontMetrics metrics(block);
    int widest = 0;
    for (const DevicePanel::StatusLine& line : Drawn().lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.value));
    // At once, not after another round of events.
    EXPECT_GE(picture->width(), picture->ValueLeft() + widest);
    // The host window must follow the panel's width too.
    EXPECT_EQ(HostOf(panel)->widget()->width(), panel->width());
}

TEST_F(DevicePanelForm, AnUnknownStateCodeLeavesTheButtonsAsTheyWere)
{
    HardStatus status = StoppedLogger();
    status[StatusSlot::RecordingState] = num(5);
    Show(status);
    const QString recording = Enabled();
    // After the recording code has set the buttons, code 7, which the test treats as unknown, must
    // leave them unchanged while the lines are still drawn.
    status[StatusSlot::RecordingState] = num(7);
    Show(status);
    EXPECT_EQ(Enabled(), recording);
    EXPECT_FALSE(Drawn().lines.isEmpty()) << "the block is still drawn";
}

TEST_F(DevicePanelForm, OnlyRecordingEndDuringRealTime)
{
    Show(StoppedLogger());
    TestDataWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // With a test data window as the core's real-time form, the refreshed panel offers only
    // RealCommand, relabelled Recording end, with a red notice.
    core().SetRealDataForm(window);
    panel->UpdateKelvarinInfomation();
    EXPECT_EQ(Enabled(), QStringLiteral("RealCommand"));
    EXPECT_EQ(Button("RealCommand")->text(), QStringLiteral("Recording end"));
    EXPECT_EQ(Drawn().notice, QStringLiteral("It is recording in real time. "));
    EXPECT_EQ(Drawn().noticeColour, DevicePanel::LineColour::Red);

    // Pressing it ends the real-time recording, and the core's form is cleared.
    QTest::mouseClick(Button("RealCommand"), Qt::LeftButton);
    EXPECT_EQ(core().GetRealDataForm(), nullptr) << "the recording window was ended";
}

TEST_F(DevicePanelForm, FoldsTheSettingsAreaAndClosingOnlyHides)
{
    Show(StoppedLogger());
    auto* frame = panel->findChild<QGroupBox*>(QStringLiteral("SettingFrame"));
    // Height before unfolding. The panel must grow when the frame shows and return to exactly this
    // height once folded again.
    const int folded = panel->height();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Button("SettingCommand")->text(), QStringLiteral("▼  more settings  ▼"));
    QTest::mouseClick(Button("SettingCommand"), Qt::LeftButton);
    EXPECT_TRUE(panel->settingsUnfolded());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GT(panel->height(), folded);
    EXPECT_EQ(Button("SettingCommand")->text(), QStringLiteral("▲  more settings  ▲"));
    // Focus goes to ClockSetCommand, or the check also passes when no widget has focus at all.
    EXPECT_TRUE(Button("ClockSetCommand")->hasFocus() || !QApplication::focusWidget());

    // A recording folds it again.
    HardStatus recording = StoppedLogger();
    // Recording code 5 makes the refresh fold the settings area again.
    recording[StatusSlot::RecordingState] = num(5);
    Show(recording);
    EXPECT_FALSE(panel->settingsUnfolded());
    EXPECT_EQ(panel->height(), folded);

    auto* host = HostOf(panel);
    ASSERT_NE(host, nullptr);
    // Closing the host only hides it. HostOf still finds it, so the panel is kept.
    host->close();
    EXPECT_FALSE(host->isVisible());
    EXPECT_NE(HostOf(panel), nullptr) << "the panel is kept";
}

TEST_F(DevicePanelForm, RecordStartAsksAboutUndownloadedDataThenChecksTheBattery)
{
    HardStatus status = StoppedLogger();
    // With these record count and DownloadMark values, the panel asks the undownloaded question
    // first, as the first expected message shows.
    status[StatusSlot::RecordCount] = num(200);
    status[StatusSlot::DownloadMark] = num(15);
    status[StatusSlot::BatteryVoltage] = num(2.5);
    Show(status);

    // No: go on, and the low battery stops with message 108; no dialog opens.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    QTest::mouseClick(Button("LogCommand_0"), Qt::LeftButton);
    // Answering No moves on to the battery check, which at 2.5 shows Battery exchange and stops
    // before any RecStartForm exists.
    EXPECT_EQ(dialogs.messages, QStringList({DevicePanel::UndownloadedQuestion(), QStringLiteral("Battery exchange")}));
    EXPECT_EQ(panel->findChild<RecStartForm*>(), nullptr);

    // A good battery opens the dialog.
    dialogs.messages.clear();
    // At 2.6 the same path opens the start dialog, so 2.5 stops the start and 2.6 lets it go on.
    status[StatusSlot::BatteryVoltage] = num(2.6);
    Show(status);
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::No};
    QTest::mouseClick(Button("LogCommand_0"), Qt::LeftButton);
    auto* form = panel->findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isModal());
    // The modal dialog is rejected so it does not stay open into TearDown.
    form->reject();
}

TEST_F(DevicePanelForm, SettingButtonsOpenTheSingleSettingForms)
{
    Show(StoppedLogger());
    // Unfolds the settings area first, so the setting buttons are shown before they are clicked.
    QTest::mouseClick(Button("SettingCommand"), Qt::LeftButton);
    ExpectAccessible(panel);
    const struct {
        const char* button;
        const char* caption;
        const char* frame;
    } cases[] = {
        {"ClockSetCommand", "Clock setting", "ClockSetFrame"},
        {"RecoNameSetCommand", "Recognition name setting", "RecoNameFrame"},
        {"RecModeSetCommand", "Record mode setting", "RecModeFrame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(Button(c.button), Qt::LeftButton);
        // findChild returns the form this click opened only because each earlier form is deleted
        // at the end of the loop.
        auto* form = panel->findChild<RecStartForm*>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QLatin1String(c.caption));
        QStringList shown;
        // Only direct child group boxes that are visible are collected, and exactly one, the
        // case's frame, may remain.
        for (QGroupBox* frame : form->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
            if (frame->isVisible())
                shown << frame->objectName();
        EXPECT_EQ(shown, QStringList{QLatin1String(c.frame)});
        EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("ActionCommand_0"))->text(), QStringLiteral("Setting"));
        SavePicture(*form, QStringLiteral("rec-start-") + QLatin1String(c.frame));
        ExpectAccessible(form);
        delete form;
    }
}

TEST_F(DevicePanelForm, RealCommandOpensTheRealTimeDialog)
{
    Show(StoppedLogger());
    QTest::mouseClick(Button("RealCommand"), Qt::LeftButton);
    auto* form = panel->findChild<RealStartForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    SavePicture(*form, QStringLiteral("real-start-form"));
    ExpectAccessible(form);
    // No logger answers in this test: the core says so and nothing records.
    connected = false;
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ActionCommand_0")), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unconnection")});
    EXPECT_TRUE(windows.made.isEmpty());
    EXPECT_EQ(Enabled(), QString()) << "the panel shows the logger gone";
}

} // namespace
