/*
 * Tests the record-start dialog, its single-setting variants and the real-time start dialog over a
 * main window. The clock is fixed at the fixture's now. SetupStatus supplies the logger status the
 * dialog reads, and Open installs it in the core before the dialog is built. Click, PickPart,
 * TypeInto and Text then drive and read the widgets as a user would, while the scripted dialog
 * backend records every message and its owner. Typed intervals and alarm limits run as
 * parameterised cases. RecStartFrames swaps in a session with a simulated adapter and logger,
 * waits for it to settle and clears the logger's frame log. It can then check exactly which
 * setting frames each OK sends.
 */
#include "MainFormFixture.h"

#include "ApplicationStatus.h"
#include "ArrowControl.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "CommandControl.h"
#include "KelvarinBaseForm.h"
#include "KelvarinSession.h"
#include "RealStartForm.h"
#include "RecStartForm.h"
#include "CommandZEQ02001.h"
#include "SimLogger.h"
#include "SimulatedAdapterBackend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

using RecordSetup::ReservePart;

// Shorthand for a numeric status value.
StatusValue num(double value)
{
    return StatusValue::number(value);
}

// What the record start dialog reads: interval 10 s, one time, both alarms on.
HardStatus SetupStatus()
{
    // The limits are given in both units, and they agree: 35°C is 95°F and 30°C is 86°F.
    HardStatus s;
    s[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    s[StatusSlot::RecordingState] = num(4);
    s[StatusSlot::BatteryVoltage] = num(3.0);
    s[StatusSlot::IntervalValue] = num(10);
    s[StatusSlot::IntervalUnit] = num(0);
    s[StatusSlot::RecognitionName] = StatusValue::text(QStringLiteral("AB12"));
    s[StatusSlot::UpperAlarmSwitch] = num(2);
    s[StatusSlot::LowerAlarmSwitch] = num(2);
    s[StatusSlot::UpperLimitC] = num(35);
    s[StatusSlot::LowerLimitC] = num(30);
    s[StatusSlot::UpperLimitF] = num(95);
    s[StatusSlot::LowerLimitF] = num(86);
    s[StatusSlot::NextRecordMode] = num(13);
    // Shortest interval of one second; TypedIntervalTest raises it to two.
    s[StatusSlot::ShortestInterval] = num(1);
    return s;
}

// Builds a DateTimeValue from calendar parts, with the second defaulting to 0.
double At(int year, int month, int day, int hour, int minute, int second = 0)
{
    return DateTimeValue::FromParts(year, month, day, hour, minute, second);
}

// The dialog over a main window wired to the core, with the clock fixed.
class RecStartFormTest : public MainFormFixture {
protected:
    // The clock source returns the member now, so a test moves time by changing now. Temperature
    // mode 0 shows limits in °C, and the device-type source makes the core see a logger attached.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Start();
        Clock::SetNowSource([this] { return now; });
        ApplicationStatus::SetTempMode(0);
        // A logger counts as attached; the frames tests attach a simulated one.
        core().SetDeviceTypeSource([] { return QString::fromLatin1(ApplicationStatus::DrivenDeviceType); });
    }

    // The dialog is deleted first (a null QPointer deletes nothing), and every source installed in
    // SetUp is reset before the base fixture tears down the main window.
    void TearDown() override
    {
        delete form;
        Clock::SetNowSource(nullptr);
        core().SetDeviceTypeSource({});
        ApplicationStatus::SetTempMode(0);
        core().SetHardStatus({});
        MainFormFixture::TearDown();
    }

    // The status is stored before the dialog opens because the dialog reads it while being built.
    RecStartForm& Open(const HardStatus& status = SetupStatus())
    {
        core().SetHardStatus(status);
        form = RecStartForm::RecordStart(core(), mainForm.get());
        return *form;
    }

    template <typename T>
    T* Control(const QString& name) const
    {
        // A missing control records a failure but the null pointer is still returned to the
        // caller.
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    void Click(const QString& name, int times = 1)
    {
        // Near the left edge: an option button takes clicks on its mark and caption only.
        QAbstractButton* button = Control<QAbstractButton>(name);
        // Clicks at x = min(8, width/2), so a narrow button is still hit at its centre.
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
    }

    // A label's text, or what an alarm's box holds.
    QString Text(const QString& name) const
    {
        // Alarm limits are line edits; any other name is read as a label.
        if (auto* box = form->findChild<QLineEdit*>(name))
            return box->text();
        return form->findChild<QLabel*>(name)->text();
    }

    void PickPart(ReservePart part)
    {
        // PartAt counts a pixel only strictly inside a span, so the click goes to the span's
        // midpoint.
        auto* picture = Control<ReserveCheckPicture>(QStringLiteral("ReserveCheckPicture"));
        const auto [start, end] = picture->SpanOf(part);
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint((start + end) / 2, picture->height() / 2));
    }

    // The time the fixed clock reports, ten minutes past being the next reservation boundary.
    double now = At(2026, 5, 10, 10, 37, 20);
    QPointer<RecStartForm> form;
};

TEST_F(RecStartFormTest, ReservationStartsAtTheNextTenMinutesAndItsPartsWrapAndClamp)
{
    Open();
    EXPECT_EQ(form->mode(), RecStartForm::Mode::StartNow);
    EXPECT_FALSE(Control<QWidget>(QStringLiteral("ReserveDateVScroll"))->isEnabled());
    Click(QStringLiteral("ReserveCheck"));
    EXPECT_EQ(form->mode(), RecStartForm::Mode::Reserve);
    // The default reservation is the next ten-minute boundary after 10:37:20, which is 10:40.
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 10, 40));

    auto* picture = Control<ReserveCheckPicture>(QStringLiteral("ReserveCheckPicture"));
    // Pixel 1 at the left edge belongs to no part.
    EXPECT_EQ(picture->PartAt(1), ReservePart::None);
    const auto [hourStart, hourEnd] = picture->SpanOf(ReservePart::Hour);
    EXPECT_EQ(picture->PartAt(hourStart), ReservePart::None) << "only strictly inside a span";
    EXPECT_EQ(picture->PartAt(hourStart + 1), ReservePart::Hour);
    EXPECT_EQ(picture->PartAt(hourEnd), ReservePart::None);

    // Nothing selected: the arrows move the minute, which becomes selected.
    Click(QStringLiteral("ReserveDateVScrollUp"));
    EXPECT_EQ(form->selectedPart(), ReservePart::Minute);
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 10, 41));

    PickPart(ReservePart::Hour);
    EXPECT_EQ(form->selectedPart(), ReservePart::Hour);
    SavePicture(*form, QStringLiteral("rec-start-reserve-hour"));
    // Fourteen steps from hour 10 reach 24, which wraps to 0 on the same date.
    Click(QStringLiteral("ReserveDateVScrollUp"), 14);
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 0, 41)) << "23 wraps to 0 on the same date";

    // From the keyboard: Right walks to the minute, Down steps.
    picture->setFocus();
    QTest::keyClick(picture, Qt::Key_Right);
    EXPECT_EQ(form->selectedPart(), ReservePart::Minute);
    auto* arrows = Control<ArrowControl>(QStringLiteral("ReserveDateVScroll"));
    arrows->setFocus();
    // Forty-two steps down from minute 41 reach -1, which wraps to 59 while the hour stays 0.
    for (int i = 0; i < 42; ++i)
        QTest::keyClick(arrows, Qt::Key_Down);
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 0, 59)) << "0 wraps to 59 in the same hour";

    PickPart(ReservePart::Date);
    // Forty day steps stop at the latest reservable date, one month on; sixty steps back stop at
    // today.
    Click(QStringLiteral("ReserveDateVScrollUp"), 40);
    EXPECT_EQ(form->reservation(), At(2026, 6, 10, 0, 59)) << "no later than the latest date";
    Click(QStringLiteral("ReserveDateVScrollDown"), 60);
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 0, 59)) << "no earlier than the earliest date";

    // 00:59 today is already past: refused with the range, the dialog stays with the default.
    Click(QStringLiteral("ActionCommand_0"));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last(), RecordSetup::ReservationRangeMessage(now));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 10, 40));
}

TEST_F(RecStartFormTest, AlarmArrowsPushTheOtherLimit)
{
    Open();
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("35°C"));
    EXPECT_EQ(Text(QStringLiteral("AlarmLowerLabel")), QStringLiteral("30°C"));
    // Raising the lower limit from 30 to 31 pushes the upper from 35 to 36, keeping the 5-degree
    // gap.
    Click(QStringLiteral("AlarmLowerVScrollUp"));
    EXPECT_EQ(Text(QStringLiteral("AlarmLowerLabel")), QStringLiteral("31°C"));
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("36°C"));

    auto* upper = Control<ArrowControl>(QStringLiteral("AlarmUpperVScroll"));
    upper->setFocus();
    // Seventeen steps take the upper from 36 to 19, pushing the lower down to 14; 14°C is 57.2°F,
    // which the working copy stores too.
    for (int i = 0; i < 17; ++i)
        QTest::keyClick(upper, Qt::Key_Down);
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("19°C"));
    EXPECT_EQ(Text(QStringLiteral("AlarmLowerLabel")), QStringLiteral("14°C"));
    EXPECT_EQ(form->workingCopy()[StatusSlot::LowerLimitF].toDouble(), 57.2) << "the other unit follows";

    // Switching the upper alarm off shows OFF, disables its arrows and stores 3 in the switch,
    // where SetupStatus had 2.
    Click(QStringLiteral("AlarmUpperOffOption"));
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("OFF"));
    EXPECT_FALSE(upper->isEnabled());
    EXPECT_EQ(form->workingCopy()[StatusSlot::UpperAlarmSwitch].toInt(), 3);
}

TEST_F(RecStartFormTest, FahrenheitLimitsStopAtTheirBounds)
{
    // Mode 1 shows limits in °F; the limits start near absolute zero.
    ApplicationStatus::SetTempMode(1);
    HardStatus status = SetupStatus();
    status[StatusSlot::UpperLimitC] = num(-262.0);
    status[StatusSlot::LowerLimitC] = num(-270.0);
    status[StatusSlot::UpperLimitF] = num(-439.6);
    status[StatusSlot::LowerLimitF] = num(-454.0);
    Open(status);
    // Fifteen steps down stop the upper at -450.67°F, 9°F above the lower, which sits at
    // -459.67°F, absolute zero.
    Click(QStringLiteral("AlarmUpperVScrollDown"), 15);
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("-450.67°F"));
    EXPECT_EQ(Text(QStringLiteral("AlarmLowerLabel")), QStringLiteral("-459.67°F"));
}

TEST_F(RecStartFormTest, AlarmsReadAsMinusFortyOrMissingAreShownSo)
{
    HardStatus status = SetupStatus();
    // A limit read as -40 counts as off; the working copy then holds 35 instead of -40.
    status[StatusSlot::UpperLimitC] = num(-40);
    status[StatusSlot::UpperLimitF] = num(-40);
    // An empty lower switch disables the lower alarm's frame only.
    status[StatusSlot::LowerAlarmSwitch] = StatusValue();
    Open(status);
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("OFF"));
    EXPECT_TRUE(Control<QRadioButton>(QStringLiteral("AlarmUpperOffOption"))->isChecked());
    EXPECT_EQ(form->workingCopy()[StatusSlot::UpperLimitC].toDouble(), 35.0);
    EXPECT_FALSE(Control<QWidget>(QStringLiteral("AlarmLowerFrame"))->isEnabled()) << "no lower alarm";
    EXPECT_TRUE(Control<QWidget>(QStringLiteral("AlarmFrame"))->isEnabled());
}

TEST_F(RecStartFormTest, ForbiddenNameCharactersAreRefused)
{
    Open();
    auto* name = Control<QLineEdit>(QStringLiteral("RecoNameText"));
    name->setFocus();
    name->selectAll();
    // The "/" is refused with a message and not inserted; the "X" stays.
    QTest::keyClicks(name, QStringLiteral("X/"));
    EXPECT_EQ(dialogs.messages, QStringList{RecordSetup::ForbiddenNameMessage()});
    EXPECT_EQ(name->text(), QStringLiteral("X"));
    QTest::keyClicks(name, QStringLiteral(" Y"));
    EXPECT_EQ(name->text(), QStringLiteral("X Y"));
    EXPECT_EQ(form->workingCopy()[StatusSlot::RecognitionName].toText(), QStringLiteral("X Y"));
    // With four characters at most, only the Z fits.
    QTest::keyClicks(name, QStringLiteral("ZW"));
    EXPECT_EQ(name->text(), QStringLiteral("X YZ")) << "at most four characters";
}

TEST_F(RecStartFormTest, TheForbiddenCharacterMessageBelongsToTheDialogWhichKeepsTheFocus)
{
    Open();
    auto* name = Control<QLineEdit>(QStringLiteral("RecoNameText"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("X/"));
    // The refusal message is owned by the dialog, and focus returns to the name box afterwards.
    ASSERT_EQ(dialogs.owners.size(), 1);
    EXPECT_EQ(dialogs.owners.front(), form.data());
    EXPECT_EQ(QApplication::focusWidget(), name);
}

TEST_F(RecStartFormTest, TheReservationsPartsTakeTypedDigits)
{
    Open();
    Click(QStringLiteral("ReserveCheck"));
    auto* picture = Control<ReserveCheckPicture>(QStringLiteral("ReserveCheckPicture"));
    // Digits are typed into the picture, which applies them to the selected part.
    const auto type = [&](const char* digits) { QTest::keyClicks(picture, QString::fromLatin1(digits)); };
    PickPart(ReservePart::Hour);
    type("14");
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 14, 40));
    PickPart(ReservePart::Minute);
    type("5");
    EXPECT_EQ(form->reservation(), At(2026, 5, 10, 14, 5)) << "a 5 can have no second digit";
    PickPart(ReservePart::Date);
    type("09");
    // The range runs from today, the 10th, to a month on, so the only 9th in it falls in the next
    // month.
    EXPECT_EQ(form->reservation(), At(2026, 6, 9, 14, 5)) << "the 9th that can be reserved";
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // What no reservation can take is refused with the reason, and the time stays.
    type("32");
    EXPECT_EQ(dialogs.messages.value(0),
              RecordSetup::TypedReservationRefusal(ReservePart::Date, 32, now));
    EXPECT_TRUE(dialogs.messages.value(0).contains(RecordSetup::ReservationRangeMessage(now)));
    EXPECT_EQ(form->reservation(), At(2026, 6, 9, 14, 5));
    PickPart(ReservePart::Hour);
    type("25");
    EXPECT_EQ(dialogs.messages.value(1), QStringLiteral("25 is no hour: the hour is 0 to 23."));
    EXPECT_EQ(form->reservation(), At(2026, 6, 9, 14, 5));
    // OK with the accepted reservation adds no message and hands ReservedStart to the core.
    Click(QStringLiteral("ActionCommand_0"));
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(core().GetRecordSetting()[StatusSlot::ReservedStart].toDouble(), At(2026, 6, 9, 14, 5));
}

TEST_F(RecStartFormTest, AnUntickedReservationShowsNoTime)
{
    Open();
    auto* picture = Control<ReserveCheckPicture>(QStringLiteral("ReserveCheckPicture"));
    // Counts pixels that differ from the corner background, inside a two-pixel border; zero means
    // no time is drawn.
    const auto textPixels = [picture] {
        const QImage shown = picture->grab().toImage();
        const QRgb background = shown.pixel(1, 1);
        int count = 0;
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x)
                count += shown.pixel(x, y) != background ? 1 : 0;
        return count;
    };
    EXPECT_EQ(textPixels(), 0);
    EXPECT_TRUE(picture->accessibleDescription().isEmpty());
    Click(QStringLiteral("ReserveCheck"));
    EXPECT_GT(textPixels(), 20);
    // When ticked, the accessible description spells out the reservation, starting with its year.
    EXPECT_TRUE(picture->accessibleDescription().startsWith(QStringLiteral("2026")));
    Click(QStringLiteral("ReserveCheck"));
    EXPECT_EQ(textPixels(), 0);
}

TEST_F(RecStartFormTest, IntervalKeepsItsValueOrBecomesTenAndTheEndFollows)
{
    HardStatus status = SetupStatus();
    status[StatusSlot::IntervalValue] = num(45);
    Open(status);
    auto* combo = Control<QComboBox>(QStringLiteral("IntervalCombo"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("45"));
    EXPECT_TRUE(Control<QRadioButton>(QStringLiteral("IntervalUnitSecOption"))->isChecked());
    // 45 is also a valid minute count, so switching to minutes keeps it.
    Click(QStringLiteral("IntervalUnitMinOption"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("45"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("240")));
    EXPECT_EQ(form->workingCopy()[StatusSlot::IntervalValue].toInt(), 240);
    // 240 does not fit the seconds range, so the value becomes 10.
    Click(QStringLiteral("IntervalUnitSecOption"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->workingCopy()[StatusSlot::IntervalValue].toInt(), 10);

    // The clock timer refreshes every 10 milliseconds, which is QTimer's unit.
    EXPECT_EQ(form->clockTimer().interval(), 10);
    EXPECT_TRUE(form->clockTimer().isActive());
    EXPECT_EQ(Text(QStringLiteral("ClockSetLabel")), QStringLiteral("2026/05/10 10:37:20"));
    // 10 s × 15000 = 150000 s, which is 41 h 40 min; added to 10:37:20 this gives 04:17:20 two
    // days on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(QStringLiteral("RecEndDateLabel")) == QStringLiteral("2026/05/12 04:17:20"); }, 2000))
        << "now plus 150000 seconds, not " << Text(QStringLiteral("RecEndDateLabel")).toStdString();
    // The clock timer shows the moving time and the estimate of the reservation.
    now += DateTimeValue::OneSecond;
    Click(QStringLiteral("ReserveCheck"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(QStringLiteral("ClockSetLabel")) == QStringLiteral("2026/05/10 10:37:21"); }, 2000));
    EXPECT_EQ(Text(QStringLiteral("RecEndDateLabel")), QStringLiteral("2026/05/12 04:19:50"))
        << "the reservation plus 149990 seconds";
}

TEST_F(RecStartFormTest, CancelHandsNothingOver)
{
    Open();
    ExpectAccessible(form.data());
    // Cleared so that an empty Model slot afterwards shows that Cancel handed nothing over.
    core().SetRecordSetting({});
    Click(QStringLiteral("ActionCommand_1"));
    EXPECT_TRUE(core().GetRecordSetting()[StatusSlot::Model].isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 1000)) << "the dialog is gone";
}

TEST_F(RecStartFormTest, RealStartFormSelectsTenWhenTheUnitChanges)
{
    // The real-time dialog resets the interval to 10 on each unit switch; Cancel opens no window
    // and shows no message.
    auto* real = RealStartForm::Open(core(), mainForm.get());
    auto* combo = real->findChild<QComboBox*>(QStringLiteral("IntervalCombo"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("30")));
    QTest::mouseClick(real->findChild<QRadioButton*>(QStringLiteral("IntervalUnitMinOption")), Qt::LeftButton);
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    QTest::mouseClick(real->findChild<QRadioButton*>(QStringLiteral("IntervalUnitSecOption")), Qt::LeftButton);
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    QTest::mouseClick(real->findChild<QPushButton*>(QStringLiteral("ActionCommand_1")), Qt::LeftButton);
    EXPECT_TRUE(windows.made.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// ---- typed values ---------------------------------------------------------------------------

void TypeInto(QLineEdit* box, const QString& text)
{
    // Select all then Backspace empties the box; the keystrokes that follow are checked one by
    // one, as typed.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

struct IntervalCase {
    int unit; // 0 seconds, 1 minutes
    const char* typed;
    // Whether OK should accept the typed value.
    bool taken;
};

// Names a case in test output by its typed text and unit.
void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << '"' << c.typed << (c.unit == 0 ? "\" seconds" : "\" minutes");
}

class TypedIntervalTest : public RecStartFormTest, public ::testing::WithParamInterface<IntervalCase> {};

// A logger whose shortest interval is 2 seconds.
TEST_P(TypedIntervalTest, TheLoggersIntervalsAreTakenOthersRefusedWithTheRange)
{
    HardStatus status = SetupStatus();
    // Shortest interval of two seconds: per the cases, seconds accept 2 to 59 and minutes 1 to
    // 240, whole numbers only.
    status[StatusSlot::ShortestInterval] = num(2);
    Open(status);
    Click(GetParam().unit == 0 ? QStringLiteral("IntervalUnitSecOption") : QStringLiteral("IntervalUnitMinOption"));
    auto* combo = Control<QComboBox>(QStringLiteral("IntervalCombo"));
    TypeInto(combo->lineEdit(), QString::fromLatin1(GetParam().typed));
    // Cleared so that an empty Model slot after OK means nothing was handed over.
    core().SetRecordSetting({});
    Click(QStringLiteral("ActionCommand_0"));
    const HardStatus handed = core().GetRecordSetting();
    if (GetParam().taken) {
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
        EXPECT_EQ(handed[StatusSlot::IntervalValue].toInt(), QByteArray(GetParam().typed).toInt());
        EXPECT_EQ(handed[StatusSlot::IntervalUnit].toInt(), GetParam().unit);
        return;
    }
    EXPECT_EQ(dialogs.messages,
              QStringList{RecordSetup::TypedIntervalRefusal(status, QString::fromLatin1(GetParam().typed), GetParam().unit)});
    EXPECT_TRUE(handed[StatusSlot::Model].isEmpty()) << "nothing handed over";
    EXPECT_TRUE(form->isVisible());
    // After a refusal, focus goes back to the interval box.
    EXPECT_EQ(form->focusWidget(), combo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedIntervalTest,
    ::testing::Values(IntervalCase{0, "2", true}, IntervalCase{0, "59", true}, IntervalCase{0, "37", true},
                      IntervalCase{0, "1", false}, IntervalCase{0, "60", false}, IntervalCase{0, "2.5", false},
                      IntervalCase{0, "0", false}, IntervalCase{1, "1", true}, IntervalCase{1, "240", true},
                      IntervalCase{1, "97", true}, IntervalCase{1, "241", false}, IntervalCase{1, "0", false},
                      IntervalCase{1, "1.5", false}, IntervalCase{1, "ten", false}, IntervalCase{1, "", false}));

TEST_F(RecStartFormTest, TheIntervalListIsShortAndTypingFollowsTheEnd)
{
    Open();
    auto* combo = Control<QComboBox>(QStringLiteral("IntervalCombo"));
    EXPECT_TRUE(combo->isEditable());
    for (const char* unit : {"IntervalUnitSecOption", "IntervalUnitMinOption"}) {
        Click(QString::fromLatin1(unit));
        // Each unit's list holds between 5 and 10 entries, and the minutes list ends at 240.
        EXPECT_GE(combo->count(), 5) << unit;
        EXPECT_LE(combo->count(), 10) << unit;
    }
    EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("240"));
    TypeInto(combo->lineEdit(), QStringLiteral("7"));
    EXPECT_EQ(form->workingCopy()[StatusSlot::IntervalValue].toInt(), 7);
    // 7 min × 15000 = 105000 min, which is 72 days 22 h; added to 10:37:20 this gives 08:37:20.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(QStringLiteral("RecEndDateLabel")) == QStringLiteral("2026/07/22 08:37:20"); }, 2000))
        << "now plus 15000 x 7 minutes, not " << Text(QStringLiteral("RecEndDateLabel")).toStdString();
}

struct AlarmCase {
    int tempMode;
    const char* upper;
    const char* lower;
    // Which box OK should reject: -1 for none, 0 for the upper, 1 for the lower.
    int faulty; // -1 none, 0 upper, 1 lower
    // Expected Celsius limits handed over when the case is accepted; unused when it is refused.
    double upperC;
    double lowerC;
};

void PrintTo(const AlarmCase& c, std::ostream* os)
{
    *os << '"' << c.upper << "\" / \"" << c.lower << (c.tempMode == 1 ? "\" F" : "\" C");
}

class TypedAlarmTest : public RecStartFormTest, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(TypedAlarmTest, TypedLimitsInTheirRangesAreTakenOthersRefused)
{
    const AlarmCase& c = GetParam();
    ApplicationStatus::SetTempMode(c.tempMode);
    Open();
    auto* upper = Control<QLineEdit>(QStringLiteral("AlarmUpperLabel"));
    auto* lower = Control<QLineEdit>(QStringLiteral("AlarmLowerLabel"));
    TypeInto(upper, QString::fromUtf8(c.upper));
    TypeInto(lower, QString::fromUtf8(c.lower));
    core().SetRecordSetting({});
    Click(QStringLiteral("ActionCommand_0"));
    const HardStatus handed = core().GetRecordSetting();
    if (c.faulty < 0) {
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
        EXPECT_NEAR(handed[StatusSlot::UpperLimitC].toDouble(), c.upperC, 1e-9);
        EXPECT_NEAR(handed[StatusSlot::LowerLimitC].toDouble(), c.lowerC, 1e-9);
        return;
    }
    QLineEdit* faulty = c.faulty == 0 ? upper : lower;
    // The title used in the expected refusal text for the rejected box.
    const QString title = c.faulty == 0 ? QStringLiteral("Temp Alarm (Max)") : QStringLiteral("Temp Alarm (Min)");
    EXPECT_EQ(dialogs.messages, QStringList{RecordSetup::TypedAlarmRefusal(title, faulty->text(), c.tempMode)});
    EXPECT_TRUE(handed[StatusSlot::Model].isEmpty()) << "nothing handed over";
    EXPECT_EQ(form->focusWidget(), faulty);
}

// In °C, limits run from -273.15 to 3000 with the upper at least 5 above the lower, and a °C
// suffix is accepted. In °F, 104 and 50 become 40 and 10; 5433 exceeds 5432°F, which is 3000°C;
// and 100 against 92 is a gap under 5°C, so the upper is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAlarmTest,
    ::testing::Values(AlarmCase{0, "40", "12.5", -1, 40.0, 12.5}, AlarmCase{0, "3000", "2995°C", -1, 3000.0, 2995.0},
                      AlarmCase{0, "-268.15", "-273.15", -1, -268.15, -273.15},
                      AlarmCase{0, "3000.5", "30", 0, 0, 0}, AlarmCase{0, "35", "-273.16", 1, 0, 0},
                      AlarmCase{0, "35", "2996", 1, 0, 0}, AlarmCase{0, "34", "30", 0, 0, 0},
                      AlarmCase{0, "35", "31", 1, 0, 0}, AlarmCase{0, "hot", "30", 0, 0, 0},
                      AlarmCase{0, "", "30", 0, 0, 0}, AlarmCase{1, "104", "50", -1, 40.0, 10.0},
                      AlarmCase{1, "5433", "50", 0, 0, 0}, AlarmCase{1, "100", "92", 0, 0, 0}));

TEST_F(RecStartFormTest, ATypedLimitIsWhereTheArrowsStepFrom)
{
    Open();
    auto* upper = Control<QLineEdit>(QStringLiteral("AlarmUpperLabel"));
    TypeInto(upper, QStringLiteral("50"));
    // The arrows step from the typed 50, not from the limit read from the logger.
    Click(QStringLiteral("AlarmUpperVScrollUp"));
    EXPECT_EQ(Text(QStringLiteral("AlarmUpperLabel")), QStringLiteral("51°C"));
    // An alarm that is off keeps the width below a typed upper limit.
    Click(QStringLiteral("AlarmLowerOffOption"));
    TypeInto(upper, QStringLiteral("20"));
    // The signal commits the typed value as if focus had left the box.
    emit upper->editingFinished();
    EXPECT_EQ(form->workingCopy()[StatusSlot::UpperLimitC].toDouble(), 20.0);
    // With the lower alarm off, its limit follows 5 below the typed upper: 20 gives 15.
    EXPECT_EQ(form->workingCopy()[StatusSlot::LowerLimitC].toDouble(), 15.0);
    EXPECT_FALSE(Control<QLineEdit>(QStringLiteral("AlarmLowerLabel"))->isEnabled());
    EXPECT_EQ(Text(QStringLiteral("AlarmLowerLabel")), QStringLiteral("OFF"));
}

TEST_F(RecStartFormTest, TheRealTimeDialogShowsTheLastIntervalStarted)
{
    auto* real = RealStartForm::Open(core(), mainForm.get());
    real->findChild<QRadioButton*>(QStringLiteral("IntervalUnitMinOption"))->click();
    auto* combo = real->findChild<QComboBox*>(QStringLiteral("IntervalCombo"));
    EXPECT_LE(combo->count(), 10);
    TypeInto(combo->lineEdit(), QStringLiteral("7"));
    // No logger answers here, so OK reports the lost connection, yet the unit and value chosen are
    // kept for next time.
    QTest::mouseClick(real->findChild<QPushButton*>(QStringLiteral("ActionCommand_0")), Qt::LeftButton);
    // No logger answers here: the core says so, but the choice is kept.
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Unconnection")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainForm->findChild<RealStartForm*>() == nullptr; }, 1000));

    real = RealStartForm::Open(core(), mainForm.get());
    combo = real->findChild<QComboBox*>(QStringLiteral("IntervalCombo"));
    EXPECT_TRUE(real->findChild<QRadioButton*>(QStringLiteral("IntervalUnitMinOption"))->isChecked());
    EXPECT_EQ(combo->currentText(), QStringLiteral("7"));

    // A value this logger does not take is refused and starts nothing.
    dialogs.messages.clear();
    // 300 minutes is above the 240 the minutes range takes, so OK refuses it and the dialog stays
    // open.
    TypeInto(combo->lineEdit(), QStringLiteral("300"));
    QTest::mouseClick(real->findChild<QPushButton*>(QStringLiteral("ActionCommand_0")), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, QStringList{RecordSetup::TypedIntervalRefusal(core().GetHardStatus(), QStringLiteral("300"), 1)});
    EXPECT_TRUE(real->isVisible());
    QTest::mouseClick(real->findChild<QPushButton*>(QStringLiteral("ActionCommand_1")), Qt::LeftButton);
}

// ---- what each OK sends to a simulated logger ---------------------------------------------

class RecStartFrames : public RecStartFormTest {
protected:
    void SetUp() override
    {
        RecStartFormTest::SetUp();
        // now follows the real time at set-up rather than the fixed time.
        now = DateTimeValue::FromQDateTime(QDateTime::currentDateTime());
        auto backend = std::make_unique<SimulatedAdapterBackend>();
        adapters = backend.get();
        session = std::make_unique<KelvarinSession>(*frontEnd, std::move(backend));
        session->setPollInterval(2);
        session->setHardCheckInterval(20);
        UseCore(session->app());
        session->start();
        ASSERT_TRUE(logger->start());
        adapters->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1, logger.get());
        // Waits up to 30 seconds for the model to be read and the engine to be idle, then clears
        // the frame log so only frames sent after OK are counted.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !core().GetHardStatus()[StatusSlot::Model].isEmpty() && Idle(); }, 30000));
        logger->clearReceivedFrames();
    }

    void TearDown() override
    {
        // The dialog goes first, and the core is switched back before the session and logger it
        // used are destroyed.
        delete form;
        UseOwnCore();
        session.reset();
        logger.reset();
        RecStartFormTest::TearDown();
    }

    // The engine is idle when it is not running and has no outgoing commands queued.
    bool Idle() const { return !session->engine().IsRunning() && session->engine().OutComCount() == 0; }

    // The frames sent after OK, without the status read that follows them.
    QStringList SettingFrames()
    {
        // Waits for the dialog to close and the engine to go idle, so every frame the OK caused
        // has arrived.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull() && Idle(); }, 30000));
        QStringList frames;
        for (const QString& frame : logger->receivedFrames()) {
            const QString code = frame.left(2);
            // Keeps only frames whose two-character code is a setting or start command, dropping
            // the status reads that follow.
            if (QStringList{"46", "43", "01", "18", "19", "11", "14", "16"}.contains(code))
                frames << frame;
        }
        return frames;
    }

    std::unique_ptr<SimLogger> logger = std::make_unique<SimLogger>(SimModel::KV710_TH);
    SimulatedAdapterBackend* adapters = nullptr;
    std::unique_ptr<KelvarinSession> session;
};

TEST_F(RecStartFrames, StartNowWritesTheSettingsThenStarts)
{
    RecStartForm::RecordStart(core(), mainForm.get());
    form = mainForm->findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    auto* name = Control<QLineEdit>(QStringLiteral("RecoNameText"));
    name->setText(QString());
    QTest::keyClicks(name, QStringLiteral("XY"));
    Click(QStringLiteral("RecModelLoopOption"));
    auto* combo = Control<QComboBox>(QStringLiteral("IntervalCombo"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("30")));
    Click(QStringLiteral("AlarmUpperOnOption"));
    Click(QStringLiteral("AlarmUpperVScrollUp"));
    const HardStatus setting = form->workingCopy();
    // Picking the loop option changes the next record mode from 13 to 14.
    EXPECT_EQ(setting[StatusSlot::NextRecordMode].toInt(), 14);
    Click(QStringLiteral("ActionCommand_0"));

    const QStringList frames = SettingFrames();
    // Six frames in a fixed order: name, mode, clock, upper alarm, lower alarm, then start with
    // the interval. The upper alarm carries the switched-on state and the raised limit of 36.
    ASSERT_EQ(frames.size(), 6) << frames.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frames[0], QStringLiteral("46 58592020"));
    EXPECT_EQ(frames[1], QStringLiteral("43 01"));
    EXPECT_TRUE(frames[2].startsWith(QStringLiteral("01 ")));
    EXPECT_EQ(frames[3], QStringLiteral("18 ") + CommandZEQ02001::AlarmParameter(num(2), num(36)));
    EXPECT_EQ(frames[4],
              QStringLiteral("19 ")
                  + CommandZEQ02001::AlarmParameter(setting[StatusSlot::LowerAlarmSwitch],
                                                    setting[StatusSlot::LowerLimitC]));
    EXPECT_EQ(frames[5], QStringLiteral("11 001E"));
    EXPECT_TRUE(logger->state().recording);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(RecStartFrames, ARefusedTypedAlarmSendsNothing)
{
    RecStartForm::RecordStart(core(), mainForm.get());
    form = mainForm->findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    Click(QStringLiteral("AlarmUpperOnOption"));
    TypeInto(Control<QLineEdit>(QStringLiteral("AlarmUpperLabel")), QStringLiteral("4000"));
    Click(QStringLiteral("ActionCommand_0"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().startsWith(QStringLiteral("Temp Alarm (Max): \"4000\" cannot be set.")));
    // Gives any stray frame 300 ms to arrive before checking that none was sent.
    QTest::qWait(300);
    EXPECT_TRUE(logger->receivedFrames().isEmpty()) << logger->receivedFrames().join(u'|').toStdString();
    EXPECT_TRUE(form->isVisible());

    TypeInto(Control<QLineEdit>(QStringLiteral("AlarmUpperLabel")), QStringLiteral("41"));
    Click(QStringLiteral("ActionCommand_0"));
    const QStringList frames = SettingFrames();
    EXPECT_TRUE(frames.contains(QStringLiteral("18 ") + CommandZEQ02001::AlarmParameter(num(2), num(41))))
        << frames.join(u'|').toStdString();
    // The accepted second try adds no message to the first refusal.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(RecStartFrames, ReservationSendsItsDayHourAndMinute)
{
    // An hour step wraps within its day, so late in the evening it would land in the past.
    now = DateTimeValue::FromQDateTime(QDateTime(QDate::currentDate(), QTime(10, 0)));
    RecStartForm::RecordStart(core(), mainForm.get());
    form = mainForm->findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    Click(QStringLiteral("IntervalUnitMinOption"));
    Click(QStringLiteral("ReserveCheck"));
    PickPart(ReservePart::Hour);
    Click(QStringLiteral("ReserveDateVScrollUp"));
    const DateTimeValue::Parts at = DateTimeValue::ToParts(form->reservation());
    Click(QStringLiteral("ActionCommand_0"));

    const QStringList frames = SettingFrames();
    ASSERT_EQ(frames.size(), 7) << frames.join(QLatin1Char('|')).toStdString();
    // Day, hour and minute are each written as two uppercase hex digits: day 9, hour 11 and minute
    // 0 would give "14 090B00".
    EXPECT_EQ(frames[5], QStringLiteral("14 %1%2%3")
                             .arg(at.day, 2, 16, QLatin1Char('0'))
                             .arg(at.hour, 2, 16, QLatin1Char('0'))
                             .arg(at.minute, 2, 16, QLatin1Char('0'))
                             .toUpper());
    EXPECT_EQ(frames[6], QStringLiteral("16 010A"));
    EXPECT_TRUE(logger->state().reserved);
}

TEST_F(RecStartFrames, SingleSettingFormsWriteOnlyTheirSetting)
{
    const struct {
        RecStartForm* (*open)(ApplicationCore&, QWidget*);
        const char* code;
    } cases[] = {{RecStartForm::ClockSet, "01"}, {RecStartForm::RecoNameSet, "46"}, {RecStartForm::RecModeSet, "43"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared per case so that earlier cases' frames are not counted.
        logger->clearReceivedFrames();
        form = c.open(core(), mainForm.get());
        Click(QStringLiteral("ActionCommand_0"));
        const QStringList frames = SettingFrames();
        ASSERT_EQ(frames.size(), 1) << frames.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(frames[0].startsWith(QLatin1String(c.code)));
    }
}

TEST_F(RecStartFrames, PanelDownloadsFirstWhenAskedAboutUndownloadedRecords)
{
    auto* panel = new KelvarinBaseForm(core());
    mainForm->SetDevicePanel(panel);
    // A stopped logger holding 120 records that have not been downloaded.
    logger->state().recording = false;
    logger->fillMemory(120);
    panel->UpdateKelvarinInfomation();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("KelvarinInfoCommand")), Qt::LeftButton);
    auto* start = panel->findChild<QPushButton*>(QStringLiteral("LogCommand_0"));
    // Waits until the panel has read the logger and its start button is enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Idle() && panel->isEnabled() && start->isEnabled(); }, 30000))
        << panel->findChild<QWidget*>(QStringLiteral("KelvarinStatusPicture"))->accessibleDescription().toStdString()
        << " enabled " << panel->isEnabled();

    // Yes to the undownloaded-records question downloads them instead of opening the start dialog.
    dialogs.yesNoCancelAnswers = {DialogBackend::Answer::Yes};
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.value(0), DevicePanel::UndownloadedQuestion());
    EXPECT_EQ(panel->findChild<RecStartForm*>(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.made.isEmpty() && Idle(); }, 30000));
    // The download makes one window of 120 samples, and the logger is not started.
    EXPECT_EQ(windows.made.front()->samples, 120);
    EXPECT_FALSE(logger->state().recording) << "nothing was started";
}

TEST_F(RecStartFrames, AnUnpluggedLoggerIsReportedAtOk)
{
    RecStartForm::RecordStart(core(), mainForm.get());
    form = mainForm->findChild<RecStartForm*>();
    ASSERT_NE(form, nullptr);
    adapters->removeDevice(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core().CurrentDeviceType().isEmpty(); }, 5000));
    // The dialog may already have closed when the logger was unplugged; OK is clicked only if it
    // is still open.
    if (form)
        Click(QStringLiteral("ActionCommand_0"));
    EXPECT_TRUE(dialogs.messages.contains(QStringLiteral("Unconnection")));
    EXPECT_TRUE(SettingFrames().isEmpty());
}

} // namespace
