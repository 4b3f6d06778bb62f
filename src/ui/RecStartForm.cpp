/*
 * Builds the dialog that collects recording settings and either starts a recording or applies a
 * single setting. The constructor loads the logger's status from the core into the working copy
 * m_work, and every control reads from it and writes back to it. ReserveCheckPicture paints the
 * reservation time, highlights the selected date, hour or minute, and sends clicks, arrow keys and
 * digits to the form, which edits m_reservation. A 10 ms timer keeps the clock and the estimated
 * end current. On OK, m_mode decides whether typed values are checked, whether a reservation is
 * stored and which command the core starts.
 */
#include "RecStartForm.h"

#include "ApplicationCore.h"
#include "ArrowControl.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "FormParts.h"
#include "LangageSet.h"
#include "Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using RecordSetup::ReservePart;

namespace {

// Indices passed to LangageSet::GetInfoTitle for frame captions and accessible names.
constexpr int InfoClock = 19;
constexpr int InfoName = 0;
constexpr int InfoRecordMode = 10;
constexpr int InfoAlarm = 11;
constexpr int InfoUpperAlarm = 12;
constexpr int InfoLowerAlarm = 13;
constexpr int InfoReservation = 20;
constexpr int InfoInterval = 3;

// Period of the timer that refreshes the clock label and the end estimate.
constexpr int ClockTimerMs = 10;
// Window width used by the single-frame forms; OpenSingle subtracts the side margins from it.
constexpr int SingleWidthTwips = 3780;

QString Message(int index)
{
    return LangageSet::GetMessageText(index);
}

// The object name lets the control be found by name. The caption is trimmed for the accessible
// name because captions may carry padding spaces.
QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setAccessibleName(caption.trimmed());
    return option;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

// An empty slot never matches, not even code 0, so an absent alarm switch is neither on nor off.
bool HoldsCode(const StatusValue& value, int code)
{
    return !value.isEmpty() && value.toDouble() == code;
}

// Selects the whole text when the box gets the focus.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // The select-all is queued so it runs after the box has handled the focus-in itself. Otherwise
    // that handling, such as placing the cursor at a click, would undo the selection. Returning
    // false lets the event carry on to the box.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

// StrongFocus lets Tab and clicks give the picture keyboard focus, which keyPressEvent needs for
// digits and arrows.
ReserveCheckPicture::ReserveCheckPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReserveCheckPicture"));
    setAccessibleName(LangageSet::GetInfoTitle(InfoReservation));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

// The description gives screen readers the time and the selected part. The table is read by the
// part's integer value, the same numbering keyPressEvent uses through 3 - int(part): Minute 1,
// Hour 2, Date 3. A disabled picture gets an empty description.
void ReserveCheckPicture::SetTime(double reservation, ReservePart selected)
{
    m_time = reservation;
    m_selected = selected;
    static const char* const partNames[] = {"", " (minute selected)", " (hour selected)", " (date selected)"};
    setAccessibleDescription(isEnabled() ? DateTimeValue::Format(m_time, Message(Msg::ReservationPattern))
                                     + QLatin1String(partNames[int(selected)])
                                         : QString());
    update();
}

// Running SetTime again after the enabled state changes clears or restores the accessible
// description. It also repaints, since SetTime calls update.
void ReserveCheckPicture::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Unticked, there is no reservation to show.
    if (event->type() == QEvent::EnabledChange)
        SetTime(m_time, m_selected);
}

// Measures two leading spaces plus the time formatted with a partial pattern. Each part's edges
// are therefore found as widths of leading pieces of the full text. This works only while each
// pattern formats a leading piece of ReservationPattern.
int ReserveCheckPicture::WidthOf(int patternText) const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("  ")
                                           + DateTimeValue::Format(m_time, Message(patternText)));
}

// Returns the pixel start and end of a part. For example, Hour runs from the width of "  date " to
// the width of "  date hour". Date starts after the two leading spaces.
QPair<int, int> ReserveCheckPicture::SpanOf(ReservePart part) const
{
    switch (part) {
    case ReservePart::Date:
        return {fontMetrics().horizontalAdvance(QStringLiteral("  ")), WidthOf(Msg::DatePattern)};
    case ReservePart::Hour:
        return {WidthOf(Msg::DateSpacePattern), WidthOf(Msg::HourPattern)};
    case ReservePart::Minute:
        return {WidthOf(Msg::HourColonPattern), WidthOf(Msg::MinutePattern)};
    case ReservePart::None:
        break;
    }
    return {0, 0};
}

// The bounds are strict, so a click exactly on an edge, in the leading spaces or past the minute
// gives None.
ReservePart ReserveCheckPicture::PartAt(int x) const
{
    for (ReservePart part : {ReservePart::Date, ReservePart::Hour, ReservePart::Minute}) {
        const auto [start, end] = SpanOf(part);
        if (x > start && x < end)
            return part;
    }
    return ReservePart::None;
}

// Four average characters of slack past the full text, and 4 pixels above the font height, leave
// room for the dotted focus frame.
QSize ReserveCheckPicture::sizeHint() const
{
    return {WidthOf(Msg::ReservationPattern) + fontMetrics().averageCharWidth() * 4,
            fontMetrics().height() + 4};
}

// The text is drawn twice: first whole in the normal colour, then clipped to the highlight box in
// the highlighted-text colour. This inverts the selected part without splitting the string. A
// disabled picture shows the window colour and no text.
void ReserveCheckPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Window));
    if (isEnabled() && m_selected != ReservePart::None) {
        const auto [start, end] = SpanOf(m_selected);
        painter.fillRect(QRect(start, 0, end - start, height()), palette().color(QPalette::Highlight));
    }
    // The Active colour group keeps the text colour the same when the dialog loses activation.
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    const QString text = isEnabled()
        ? QStringLiteral("  ") + DateTimeValue::Format(m_time, Message(Msg::ReservationPattern))
        : QString();
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (isEnabled() && m_selected != ReservePart::None) {
        // The selected part in the highlight's text colour over its box.
        const auto [start, end] = SpanOf(m_selected);
        painter.setClipRect(QRect(start, 0, end - start, height()));
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Clipping is turned off first because the highlight pass may have left a clip rectangle that
    // would cut the focus frame.
    if (hasFocus()) {
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// A click outside every part emits None, and the form then clears the selection.
void ReserveCheckPicture::mousePressEvent(QMouseEvent* event)
{
    emit partChosen(PartAt(int(event->position().x())));
}

// Only ASCII digits are typed, so digits from other scripts fall through to the base handler. With
// nothing selected, at starts at -1 and either arrow lands on Date. With Minute selected, at is 2,
// and Left gives 1, which is Hour. Moves are clamped at both ends and do not wrap.
void ReserveCheckPicture::keyPressEvent(QKeyEvent* event)
{
    // Left and Right walk date, hour, minute as the mouse would pick them.
    const QString text = event->text();
    if (text.size() == 1 && text.front().isDigit() && text.front().unicode() < 0x80) {
        emit digitTyped(text.front().digitValue());
        return;
    }
    const int order[] = {int(ReservePart::Date), int(ReservePart::Hour), int(ReservePart::Minute)};
    int at = m_selected == ReservePart::None ? -1 : 3 - int(m_selected);
    if (event->key() == Qt::Key_Left)
        at = std::max(0, at - 1);
    else if (event->key() == Qt::Key_Right)
        at = std::min(2, at + 1);
    else {
        // Other keys go to the base class so Tab, Escape and Enter keep working in the dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    emit partChosen(ReservePart(order[at]));
}

// m_tempMode is read once here, so alarms stay in that temperature unit for the life of the
// dialog. The constructor builds every frame, lays out two columns, and only then loads m_work
// into the controls.
RecStartForm::RecStartForm(ApplicationCore& core, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_core(core)
    , m_tempMode(core.TempMode())
{
    setObjectName(QStringLiteral("RecStartForm"));
    setWindowTitle(Message(Msg::RecordStartCaption));
    if (owner)
        setWindowIcon(owner->window()->windowIcon());

    // Clock
    m_clockFrame = MakeFrame(this, QStringLiteral("ClockSetFrame"), LangageSet::GetInfoTitle(InfoClock));
    m_clockLabel = new QLabel(m_clockFrame);
    m_clockLabel->setObjectName(QStringLiteral("ClockSetLabel"));
    m_clockLabel->setAccessibleName(LangageSet::GetInfoTitle(InfoClock));
    m_clockLabel->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(m_clockFrame))->addWidget(m_clockLabel);

    // Recognition name
    m_nameFrame = MakeFrame(this, QStringLiteral("RecoNameFrame"), LangageSet::GetInfoTitle(InfoName));
    m_nameText = new QLineEdit(m_nameFrame);
    m_nameText->setObjectName(QStringLiteral("RecoNameText"));
    m_nameText->setAccessibleName(LangageSet::GetInfoTitle(InfoName));
    m_nameText->setMaxLength(RecordSetup::RecognitionNameLength);
    m_nameText->setMaximumWidth(Twips::ToPixelsX(900, *this));
    // The filter is parented to the box, so it is deleted with it.
    m_nameText->installEventFilter(new SelectAllOnFocus(m_nameText));
    (new QVBoxLayout(m_nameFrame))->addWidget(m_nameText);

    // Record mode
    m_recModeFrame = MakeFrame(this, QStringLiteral("RecModeFrame"), LangageSet::GetInfoTitle(InfoRecordMode));
    m_oneTimeOption = MakeOption(m_recModeFrame, QStringLiteral("RecModeOneTimeOption"),
                                 LangageSet::GetStatusText(StatusWord::OneTime));
    m_loopOption = MakeOption(m_recModeFrame, QStringLiteral("RecModelLoopOption"), LangageSet::GetStatusText(StatusWord::Loop));
    auto* modeRow = new QHBoxLayout(m_recModeFrame);
    modeRow->addWidget(m_oneTimeOption);
    modeRow->addWidget(m_loopOption);

    // Alarms
    m_alarmFrame = MakeFrame(this, QStringLiteral("AlarmFrame"), LangageSet::GetInfoTitle(InfoAlarm));
    auto* alarmColumn = new QVBoxLayout(m_alarmFrame);
    for (int i = 0; i < 2; ++i) {
        const QString side = i == 0 ? QStringLiteral("Upper") : QStringLiteral("Lower");
        const QString title = LangageSet::GetInfoTitle(i == 0 ? InfoUpperAlarm : InfoLowerAlarm);
        AlarmControls& alarm = m_alarm[i];
        alarm.frame = MakeFrame(m_alarmFrame, QStringLiteral("Alarm%1Frame").arg(side), title);
        alarm.off = MakeOption(alarm.frame, QStringLiteral("Alarm%1OffOption").arg(side),
                               LangageSet::GetStatusText(StatusWord::Off));
        alarm.on = MakeOption(alarm.frame, QStringLiteral("Alarm%1OnOption").arg(side),
                              LangageSet::GetStatusText(StatusWord::On));
        alarm.off->setAccessibleName(title + QLatin1Char(' ') + alarm.off->text());
        alarm.on->setAccessibleName(title + QLatin1Char(' ') + alarm.on->text());
        alarm.label = new QLineEdit(alarm.frame);
        alarm.label->setObjectName(QStringLiteral("Alarm%1Label").arg(side));
        alarm.label->setAccessibleName(title);
        alarm.label->setAlignment(Qt::AlignCenter);
        alarm.label->setMaxLength(16);
        alarm.label->setMinimumWidth(Twips::ToPixelsX(900, *this));
        alarm.label->installEventFilter(new SelectAllOnFocus(alarm.label));
        // A typed limit is taken when editing ends. A bad value is ignored here without a message
        // and is reported only by OK.
        connect(alarm.label, &QLineEdit::editingFinished, this, &RecStartForm::TakeTypedAlarms);
        alarm.arrows = new ArrowControl(QStringLiteral("Alarm%1VScroll").arg(side),
                                        i == 0 ? QStringLiteral("the upper alarm") : QStringLiteral("the lower alarm"),
                                        alarm.frame);
        auto* row = new QHBoxLayout(alarm.frame);
        row->addWidget(alarm.off);
        row->addWidget(alarm.on);
        row->addStretch(1);
        row->addWidget(alarm.label);
        row->addWidget(alarm.arrows);
        alarmColumn->addWidget(alarm.frame);
        const bool upper = i == 0;
        // Switching an alarm changes only m_work. AlarmDisplay then enables or disables the limit
        // box and arrows to match.
        connect(alarm.on, &QRadioButton::clicked, this, [this, upper] {
            RecordSetup::SetAlarmSwitch(m_work, upper, true);
            AlarmDisplay();
        });
        connect(alarm.off, &QRadioButton::clicked, this, [this, upper] {
            RecordSetup::SetAlarmSwitch(m_work, upper, false);
            AlarmDisplay();
        });
        connect(alarm.arrows, &ArrowControl::stepped, this, [this, upper](int delta) { StepAlarm(upper, delta); });
    }

    // Reservation
    m_reserveFrame = MakeFrame(this, QStringLiteral("ReserveFrame"), LangageSet::GetInfoTitle(InfoReservation));
    m_reserveCheck = new QCheckBox(Message(Msg::ReserveCheck), m_reserveFrame);
    m_reserveCheck->setObjectName(QStringLiteral("ReserveCheck"));
    m_reserveCheck->setAccessibleName(Message(Msg::ReserveCheck).simplified());
    m_reservePicture = new ReserveCheckPicture(m_reserveFrame);
    m_reserveArrows = new ArrowControl(QStringLiteral("ReserveDateVScroll"),
                                       QStringLiteral("the selected part of the reservation"), m_reserveFrame);
    auto* reserveGrid = new QGridLayout(m_reserveFrame);
    reserveGrid->addWidget(m_reserveCheck, 0, 0, 1, 2);
    reserveGrid->addWidget(m_reservePicture, 1, 0);
    reserveGrid->addWidget(m_reserveArrows, 1, 1);
    reserveGrid->setColumnStretch(0, 1);
    connect(m_reserveCheck, &QCheckBox::toggled, this, &RecStartForm::ApplyReserveCheck);
    // Picking another part, or no part, drops any half-typed digits so they cannot be combined
    // with the new part.
    connect(m_reservePicture, &ReserveCheckPicture::partChosen, this, [this](ReservePart part) {
        m_part = part;
        m_typedDigits.clear();
        ShowReservation();
    });
    connect(m_reservePicture, &ReserveCheckPicture::digitTyped, this, &RecStartForm::TypeReservation);
    connect(m_reserveArrows, &ArrowControl::stepped, this, &RecStartForm::StepReservation);

    // Interval
    m_intervalFrame = MakeFrame(this, QStringLiteral("IntervalFrame"), LangageSet::GetInfoTitle(InfoInterval));
    m_secondOption = MakeOption(m_intervalFrame, QStringLiteral("IntervalUnitSecOption"),
                                LangageSet::GetStatusText(StatusWord::Seconds));
    m_minuteOption = MakeOption(m_intervalFrame, QStringLiteral("IntervalUnitMinOption"),
                                LangageSet::GetStatusText(StatusWord::Minutes));
    m_intervalCombo = new QComboBox(m_intervalFrame);
    m_intervalCombo->setObjectName(QStringLiteral("IntervalCombo"));
    FormParts::MakeIntervalCombo(m_intervalCombo);
    m_intervalCombo->setAccessibleName(LangageSet::GetInfoTitle(InfoInterval));
    auto* endFrame = MakeFrame(m_intervalFrame, QStringLiteral("RecEndDateFrame"), Message(Msg::EndFrame));
    m_endLabel = new QLabel(endFrame);
    m_endLabel->setObjectName(QStringLiteral("RecEndDateLabel"));
    m_endLabel->setAccessibleName(Message(Msg::EndFrame));
    (new QVBoxLayout(endFrame))->addWidget(m_endLabel);
    auto* intervalGrid = new QGridLayout(m_intervalFrame);
    intervalGrid->addWidget(m_secondOption, 0, 0);
    intervalGrid->addWidget(m_minuteOption, 0, 1);
    intervalGrid->addWidget(m_intervalCombo, 0, 2);
    intervalGrid->addWidget(endFrame, 1, 0, 1, 3);
    // The unit code is written first, and then ShowInterval redisplays the combo in that unit and
    // writes the value it shows back into m_work.
    connect(m_secondOption, &QRadioButton::clicked, this, [this] {
        m_work[StatusSlot::IntervalUnit] = StatusValue::number(0);
        ShowInterval();
    });
    connect(m_minuteOption, &QRadioButton::clicked, this, [this] {
        m_work[StatusSlot::IntervalUnit] = StatusValue::number(1);
        ShowInterval();
    });
    // The end estimate follows the typing; a value the logger cannot take waits for OK.
    connect(m_intervalCombo, &QComboBox::currentTextChanged, this, [this] {
        // Only a value the helper accepts is stored. An unreadable one leaves the last good value,
        // so the end estimate keeps using it.
        if (const std::optional<int> value = FormParts::IntervalComboValue(
                m_core, m_intervalCombo, m_work[StatusSlot::IntervalUnit].toInt()))
            m_work[StatusSlot::IntervalValue] = StatusValue::number(*value);
    });

    // Buttons
    m_commandPicture = new QWidget(this);
    m_commandPicture->setObjectName(QStringLiteral("CommandPicture"));
    m_commandPicture->setAccessibleName(QStringLiteral("Buttons"));
    m_okCommand = new QPushButton(Message(Msg::RecordStartCaption), m_commandPicture);
    m_okCommand->setObjectName(QStringLiteral("ActionCommand_0"));
    m_okCommand->setAccessibleName(Message(Msg::RecordStartCaption));
    // As the default button, OK also answers Enter pressed in the line edits.
    m_okCommand->setDefault(true);
    auto* cancel = new QPushButton(Message(Msg::Cancel), m_commandPicture);
    cancel->setObjectName(QStringLiteral("ActionCommand_1"));
    cancel->setAccessibleName(Message(Msg::Cancel));
    auto* buttonRow = new QHBoxLayout(m_commandPicture);
    buttonRow->addWidget(m_okCommand);
    buttonRow->addWidget(cancel);
    connect(m_okCommand, &QPushButton::clicked, this, &RecStartForm::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The columns are kept in members so OpenSingle can move the buttons from the right column to
    // the left.
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(m_clockFrame, 2);
    topRow->addWidget(m_nameFrame, 1);
    auto* left = new QVBoxLayout;
    m_leftColumn = left;
    left->addLayout(topRow);
    left->addWidget(m_recModeFrame);
    left->addWidget(m_alarmFrame);
    auto* right = new QVBoxLayout;
    m_rightColumn = right;
    right->addWidget(m_reserveFrame);
    right->addWidget(m_intervalFrame);
    right->addStretch(1);
    right->addWidget(m_commandPicture, 0, Qt::AlignHCenter);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right);
    // The fixed size follows the size hint, so hiding frames in OpenSingle shrinks the window.
    columns->setSizeConstraint(QLayout::SetFixedSize);

    // Load
    m_clockTimer.setObjectName(QStringLiteral("ClocksetTimer"));
    m_clockTimer.setInterval(ClockTimerMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &RecStartForm::ShowClock);
    m_clockTimer.start();
    // Every control below reads its start value from this copy, so it must be loaded before any
    // display call. The timer cannot fire before this because its timeout is delivered only by the
    // event loop.
    m_work = m_core.GetHardStatus();
    m_nameText->setText(m_work[StatusSlot::RecognitionName].toText());
    connect(m_nameText, &QLineEdit::textEdited, this, &RecStartForm::NameEdited);
    (RecordSetup::ShownRecordMode(m_work) == StatusWord::Loop ? m_loopOption : m_oneTimeOption)->setChecked(true);
    connect(m_oneTimeOption, &QRadioButton::clicked, this,
            [this] { m_work[StatusSlot::NextRecordMode] = StatusValue::number(StatusWord::OneTime); });
    connect(m_loopOption, &QRadioButton::clicked, this,
            [this] { m_work[StatusSlot::NextRecordMode] = StatusValue::number(StatusWord::Loop); });
    ShowInterval();
    // Defaults are applied before the first AlarmDisplay, so the switches and limits shown are the
    // ones OK would send.
    RecordSetup::ApplyAlarmDefaults(m_work);
    AlarmDisplay();
    // This sets the reservation controls from the box's initial state and sets the start mode.
    ApplyReserveCheck();
    ShowClock();
}

// open() shows the dialog modal to its owner and returns at once. With WA_DeleteOnClose the form
// deletes itself when closed, so the returned pointer is valid only until then.
RecStartForm* RecStartForm::RecordStart(ApplicationCore& core, QWidget* owner)
{
    auto* form = new RecStartForm(core, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
    return form;
}

RecStartForm* RecStartForm::ClockSet(ApplicationCore& core, QWidget* owner)
{
    return OpenSingle(core, owner, Mode::ClockSet);
}

RecStartForm* RecStartForm::RecoNameSet(ApplicationCore& core, QWidget* owner)
{
    return OpenSingle(core, owner, Mode::RecoNameSet);
}

RecStartForm* RecStartForm::RecModeSet(ApplicationCore& core, QWidget* owner)
{
    return OpenSingle(core, owner, Mode::RecModeSet);
}

// Builds the full form but shows only one frame, with the buttons under it. The mode is set after
// construction, so Ok then skips the alarm and interval checks and the reservation. The whole
// m_work is still sent to the core.
RecStartForm* RecStartForm::OpenSingle(ApplicationCore& core, QWidget* owner, Mode mode)
{
    auto* form = new RecStartForm(core, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QGroupBox* shown = mode == Mode::ClockSet      ? form->m_clockFrame
                       : mode == Mode::RecoNameSet ? form->m_nameFrame
                                                   : form->m_recModeFrame;
    const int caption = mode == Mode::ClockSet ? Msg::ClockSetting
        : mode == Mode::RecoNameSet            ? Msg::RecoNameSetting
                                               : Msg::RecModeSetting;
    for (QGroupBox* frame : {form->m_clockFrame, form->m_nameFrame, form->m_recModeFrame, form->m_alarmFrame,
                             form->m_reserveFrame, form->m_intervalFrame})
        frame->setVisible(frame == shown);
    // The buttons go directly below the one frame, centred.
    form->m_rightColumn->removeWidget(form->m_commandPicture);
    form->m_leftColumn->addWidget(form->m_commandPicture, 0, Qt::AlignHCenter);
    form->setWindowTitle(Message(caption));
    form->m_okCommand->setText(Message(Msg::Setting));
    form->m_okCommand->setAccessibleName(Message(Msg::Setting));
    form->m_mode = mode;
    // The window is 3780 twips wide; the frame leaves 120 on each side.
    shown->setMinimumWidth(Twips::ToPixelsX(SingleWidthTwips - 240, *form));
    form->open();
    return form;
}

// Runs on every timer tick. The end estimate starts from the reservation in Reserve mode and from
// now otherwise. It uses the interval in m_work, so it follows typing in the combo.
void RecStartForm::ShowClock()
{
    const double now = Clock::Now();
    m_clockLabel->setText(DateTimeValue::Format(now, Message(Msg::DateTimePattern)));
    const std::optional<double> reservation =
        m_mode == Mode::Reserve ? std::optional<double>(m_reservation) : std::nullopt;
    m_endLabel->setText(DateTimeValue::Format(
        RecordSetup::EstimatedEnd(now, reservation, m_work[StatusSlot::IntervalValue].toInt(),
                                  m_work[StatusSlot::IntervalUnit].toInt()),
        Message(Msg::DateTimePattern)));
}

// The combo helper may adjust the value when showing it, and the result is written back so m_work
// matches what is displayed.
void RecStartForm::ShowInterval()
{
    const RecordSetup::Interval shown = RecordSetup::ShownInterval(m_work);
    (shown.unit == StatusWord::Seconds ? m_secondOption : m_minuteOption)->setChecked(true);
    m_work[StatusSlot::IntervalValue] =
        StatusValue::number(FormParts::IntervalComboShow(m_core, m_intervalCombo, shown.unit, shown.value));
}

// On a forbidden character the whole edit is undone and the last accepted name is put back, not
// just the one character removed.
void RecStartForm::NameEdited(const QString& name)
{
    if (RecordSetup::ForbiddenNameCharacter(name)) {
        m_core.ShowMessage(RecordSetup::ForbiddenNameMessage());
        m_nameText->setText(m_work[StatusSlot::RecognitionName].toText());
        return;
    }
    m_work[StatusSlot::RecognitionName] = StatusValue::text(name);
}

// A temperature mode of 1 selects Fahrenheit slots and sign. An empty switch slot disables that
// alarm's controls. The limit box and arrows are enabled only when the alarm is on. The label
// shows the limit to 15 significant digits with the sign, or the Off text.
void RecStartForm::AlarmDisplay()
{
    const bool fahrenheit = m_tempMode == 1;
    const QString sign = Message(fahrenheit ? Msg::FahrenheitSign : Msg::CelsiusSign);
    const StatusSlot switchSlots[2] = {StatusSlot::UpperAlarmSwitch, StatusSlot::LowerAlarmSwitch};
    const StatusSlot limitSlots[2] = {fahrenheit ? StatusSlot::UpperLimitF : StatusSlot::UpperLimitC,
                                      fahrenheit ? StatusSlot::LowerLimitF : StatusSlot::LowerLimitC};
    for (int i = 0; i < 2; ++i) {
        AlarmControls& alarm = m_alarm[i];
        const StatusValue& state = m_work[switchSlots[i]];
        const bool present = !state.isEmpty();
        const bool on = HoldsCode(state, StatusWord::On);
        for (QWidget* control : {static_cast<QWidget*>(alarm.frame), static_cast<QWidget*>(alarm.off),
                                 static_cast<QWidget*>(alarm.on), static_cast<QWidget*>(alarm.label)})
            control->setEnabled(present);
        alarm.label->setEnabled(present && on);
        alarm.arrows->setEnabled(present && on);
        if (!present)
            continue;
        (on ? alarm.on : alarm.off)->setChecked(true);
        alarm.label->setText(on ? QString::number(m_work[limitSlots[i]].toDouble(), 'g', 15) + sign
                                : LangageSet::GetStatusText(StatusWord::Off));
    }
    m_alarmFrame->setEnabled(!m_work[StatusSlot::UpperAlarmSwitch].isEmpty()
                             || !m_work[StatusSlot::LowerAlarmSwitch].isEmpty());
}

// Reads the typed limits without changing m_work. It parses the boxes of alarms that are on,
// checks each value against its bounds, applies the values, and then enforces the minimum gap
// between upper and lower. On refusal, faulty names the box to correct.
RecStartForm::TypedAlarms RecStartForm::ReadTypedAlarms() const
{
    TypedAlarms typed;
    typed.limits = RecordSetup::AlarmLimitsOf(m_work);
    const RecordSetup::AlarmBounds bounds = RecordSetup::AlarmBoundsOf(m_tempMode);
    const bool fahrenheit = m_tempMode == 1;
    const auto refuse = [&](int i) {
        typed.faulty = m_alarm[i].label;
        typed.refusal = RecordSetup::TypedAlarmRefusal(m_alarm[i].frame->title(), m_alarm[i].label->text(), m_tempMode);
        return typed;
    };
    const StatusSlot switchSlots[2] = {StatusSlot::UpperAlarmSwitch, StatusSlot::LowerAlarmSwitch};
    std::optional<double> values[2];
    for (int i = 0; i < 2; ++i) {
        if (!HoldsCode(m_work[switchSlots[i]], StatusWord::On))
            continue;
        // values[i] is set only for an alarm that is on. A later test on values therefore also
        // tells which alarms are on.
        values[i] = RecordSetup::TypedAlarmLimit(m_alarm[i].label->text());
        if (!values[i])
            return refuse(i);
    }
    if (values[0] && (*values[0] < bounds.upperLeast || *values[0] > bounds.upperMost))
        return refuse(0);
    if (values[1] && (*values[1] < bounds.lowerLeast || *values[1] > bounds.lowerMost))
        return refuse(1);
    // The upper limit is kept from before the change so that, when both are typed, the one the
    // user changed is the one blamed.
    const double upperBefore = fahrenheit ? typed.limits.upperF : typed.limits.upperC;
    RecordSetup::SetAlarmLimits(typed.limits, values[0], values[1], m_tempMode);
    const double upper = fahrenheit ? typed.limits.upperF : typed.limits.upperC;
    const double lower = fahrenheit ? typed.limits.lowerF : typed.limits.lowerC;
    if (upper - lower >= bounds.minWidth)
        return typed;
    // When both alarms are on and too close, the typed value that moved is refused. For example,
    // with a minimum gap of 1, if the stored upper is 25, the typed upper is 20 and the typed
    // lower is 19.5, upper changed and its box is refused.
    if (values[0] && values[1])
        return refuse(upper != upperBefore ? 0 : 1);
    // The limit of an alarm that is off follows as the arrows push it.
    if (values[0])
        RecordSetup::SetAlarmLimits(typed.limits, std::nullopt, upper - bounds.minWidth, m_tempMode);
    else
        RecordSetup::SetAlarmLimits(typed.limits, lower + bounds.minWidth, std::nullopt, m_tempMode);
    return typed;
}

// A faulty entry leaves m_work and the box text untouched, so the bad text stays visible until OK
// reports it.
void RecStartForm::TakeTypedAlarms()
{
    const TypedAlarms typed = ReadTypedAlarms();
    if (typed.faulty)
        return;
    RecordSetup::StoreAlarmLimits(m_work, typed.limits);
    AlarmDisplay();
}

// Only the start modes check typed values, so the single-setting forms pass straight through.
// Alarm limits are stored before the interval is checked, so a refused interval still leaves the
// new limits in m_work.
bool RecStartForm::CheckTypedValues()
{
    if (m_mode != Mode::StartNow && m_mode != Mode::Reserve)
        return true;
    const TypedAlarms typed = ReadTypedAlarms();
    if (typed.faulty) {
        m_core.ShowMessage(typed.refusal);
        typed.faulty->setFocus();
        typed.faulty->selectAll();
        return false;
    }
    RecordSetup::StoreAlarmLimits(m_work, typed.limits);
    const int unit = m_work[StatusSlot::IntervalUnit].toInt();
    const std::optional<int> interval = FormParts::IntervalComboValue(m_core, m_intervalCombo, unit);
    // The refusal message, focus and selected text point the user at the combo to correct it.
    if (!interval) {
        m_core.ShowMessage(RecordSetup::TypedIntervalRefusal(m_work, m_intervalCombo->currentText(), unit));
        m_intervalCombo->setFocus();
        m_intervalCombo->lineEdit()->selectAll();
        return false;
    }
    m_work[StatusSlot::IntervalValue] = StatusValue::number(*interval);
    return true;
}

// If the typed text is faulty, the step starts from the stored limit instead, and AlarmDisplay
// then replaces the bad text.
void RecStartForm::StepAlarm(bool upper, int delta)
{
    // A typed limit is where the step starts from.
    TakeTypedAlarms();
    RecordSetup::AlarmLimits limits = RecordSetup::AlarmLimitsOf(m_work);
    if (upper)
        RecordSetup::StepUpper(limits, delta, m_tempMode);
    else
        RecordSetup::StepLower(limits, delta, m_tempMode);
    RecordSetup::StoreAlarmLimits(m_work, limits);
    AlarmDisplay();
}

// Only StartNow and Reserve toggle here, so the single-setting modes keep their mode. Each time
// the box is ticked, the reservation resets to the default taken from the current time. The
// selected part is kept.
void RecStartForm::ApplyReserveCheck()
{
    const bool reserve = m_reserveCheck->isChecked();
    if (m_mode == Mode::StartNow || m_mode == Mode::Reserve)
        m_mode = reserve ? Mode::Reserve : Mode::StartNow;
    m_reservePicture->setEnabled(reserve);
    m_reserveArrows->setEnabled(reserve);
    if (reserve)
        m_reservation = RecordSetup::DefaultReservation(Clock::Now());
    ShowReservation();
}

// A first digit that a second could not extend completes at once. For example, for Hour, 3 gives
// 30 > 23 and is applied now, while 1 waits for a second digit such as 4, which gives 14. Each
// digit is tried at once. A refused complete value restores the reservation from before the first
// digit and shows a message. A refused incomplete value is dropped without a message.
void RecStartForm::TypeReservation(int digit)
{
    if (m_part == ReservePart::None)
        m_part = ReservePart::Minute;
    if (m_typedDigits.isEmpty())
        m_beforeTyping = m_reservation;
    m_typedDigits += QChar(u'0' + digit);
    const int most = m_part == ReservePart::Date ? 31 : m_part == ReservePart::Hour ? 23 : 59;
    const int value = m_typedDigits.toInt();
    // A first digit that a second could still extend waits for it ("1" of "14").
    const bool complete = m_typedDigits.size() >= 2 || value * 10 > most;
    const double now = Clock::Now();
    const std::optional<double> typed = RecordSetup::TypedReservation(m_reservation, m_part, value, now);
    if (complete)
        m_typedDigits.clear();
    if (typed) {
        m_reservation = *typed;
    } else if (complete) {
        m_reservation = m_beforeTyping;
        m_core.ShowMessage(RecordSetup::TypedReservationRefusal(m_part, value, now));
    }
    ShowReservation();
}

// Stepping ends any typing in progress. With no part selected, the minute is stepped.
void RecStartForm::StepReservation(int delta)
{
    m_typedDigits.clear();
    if (m_part == ReservePart::None)
        m_part = ReservePart::Minute;
    m_reservation = RecordSetup::StepReservation(m_reservation, m_part, delta, Clock::Now());
    ShowReservation();
}

void RecStartForm::ShowReservation()
{
    m_reservePicture->SetTime(m_reservation, m_part);
}

void RecStartForm::Ok()
{
    // A logger unplugged while the dialog was open would take nothing and say nothing.
    if (m_core.CurrentDeviceType().isEmpty()) {
        m_core.ShowMessage(Message(Msg::Unconnection));
        reject();
        return;
    }
    if (!CheckTypedValues())
        return;
    // The settings are written before the reservation is checked, so they reach the core even when
    // the reservation is refused and the dialog stays open.
    m_core.SetRecordSetting(m_work);
    if (m_mode == Mode::Reserve) {
        const double now = Clock::Now();
        // A reservation outside the allowed range resets to the default through ApplyReserveCheck,
        // and the dialog stays open to try again.
        if (!RecordSetup::IsReservable(m_reservation, now)) {
            m_core.ShowMessage(RecordSetup::ReservationRangeMessage(now));
            ApplyReserveCheck();
            return;
        }
        // The settings are written a second time, now including the reservation.
        RecordSetup::StoreReservation(m_work, m_reservation);
        m_core.SetRecordSetting(m_work);
    }
    // The command is chosen from the mode. Accepting then closes the dialog, which deletes itself.
    m_core.CommandModeStart(RecordSetup::CommandMode(m_mode));
    accept();
}
