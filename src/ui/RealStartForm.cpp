/*
 * Runs the dialog that picks the sampling interval and its unit for a real-time recording, then
 * starts it. The constructor restores the last interval and unit from the settings. Each unit
 * click redisplays the combo through FormParts, which returns the value it settled on. Start
 * checks the typed entry, saves it, closes the dialog, and only then asks the core to start,
 * calling the refused callback when the core declines. Open makes a self-deleting, window-modal
 * instance.
 */
#include "RealStartForm.h"

#include "ApplicationCore.h"
#include "FormParts.h"
#include "HardStatus.h"
#include "LangageSet.h"
#include "RealTimeController.h"
#include "RecordSetup.h"
#include "Settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RealStartForm::RealStartForm(ApplicationCore& core, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_core(core)
{
    setObjectName(QStringLiteral("RealStartForm"));
    setWindowTitle(LangageSet::GetMessageText(Msg::RealTimeRecordCaption));
    // With a null owner the window icon is left at its default.
    if (owner)
        setWindowIcon(owner->window()->windowIcon());

    auto* frame = new QGroupBox(LangageSet::GetMessageText(Msg::IntervalFrame), this);
    frame->setObjectName(QStringLiteral("IntervalFrame"));
    m_secondOption = new QRadioButton(LangageSet::GetStatusText(StatusWord::Seconds), frame);
    m_secondOption->setObjectName(QStringLiteral("IntervalUnitSecOption"));
    m_minuteOption = new QRadioButton(LangageSet::GetStatusText(StatusWord::Minutes), frame);
    m_minuteOption->setObjectName(QStringLiteral("IntervalUnitMinOption"));
    m_combo = new QComboBox(frame);
    m_combo->setObjectName(QStringLiteral("IntervalCombo"));
    FormParts::MakeIntervalCombo(m_combo);
    m_combo->setAccessibleName(LangageSet::GetMessageText(Msg::IntervalFrame));
    // The accessible names drop the leading and trailing spaces of the translated labels.
    for (QRadioButton* option : {m_secondOption, m_minuteOption})
        option->setAccessibleName(option->text().trimmed());
    auto* row = new QHBoxLayout(frame);
    row->addWidget(m_secondOption);
    row->addWidget(m_minuteOption);
    row->addWidget(m_combo, 1);

    auto* note = new QLabel(LangageSet::GetMessageText(Msg::CapacityNote), this);
    note->setObjectName(QStringLiteral("MessLabel"));
    note->setWordWrap(true);

    auto* start = new QPushButton(LangageSet::GetMessageText(Msg::RecordingStart), this);
    start->setObjectName(QStringLiteral("ActionCommand_0"));
    start->setDefault(true);
    auto* cancel = new QPushButton(LangageSet::GetMessageText(Msg::Cancel), this);
    cancel->setObjectName(QStringLiteral("ActionCommand_1"));
    for (QPushButton* button : {start, cancel})
        button->setAccessibleName(button->text().trimmed());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addWidget(frame);
    column->addWidget(note);
    column->addLayout(buttons);
    // With a fixed size constraint the window takes its layout's size hint and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The interval of the last recording started, as long as this logger takes it.
    const QString section = QString::fromLatin1(SettingsKey::RealStartFormSection);
    // Any stored unit other than "1" after trimming means seconds, and so does a missing setting.
    m_unit = Settings::Read(section, QString::fromLatin1(SettingsKey::RealIntervalUnit)).trimmed() == u"1" ? 1 : 0;
    // A stored interval that TypedInterval does not accept leaves m_value as it was.
    if (const std::optional<int> last =
            RecordSetup::TypedInterval(Settings::Read(section, QString::fromLatin1(SettingsKey::RealInterval))))
        m_value = *last;
    ShowInterval();
    connect(m_secondOption, &QRadioButton::clicked, this, [this] {
        m_unit = 0;
        ShowInterval();
    });
    connect(m_minuteOption, &QRadioButton::clicked, this, [this] {
        m_unit = 1;
        ShowInterval();
    });
    connect(start, &QPushButton::clicked, this, &RealStartForm::Start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

RealStartForm* RealStartForm::Open(ApplicationCore& core, QWidget* owner,
                                   std::function<void()> refused)
{
    // WA_DeleteOnClose deletes the form once it is closed, so the returned pointer is good only
    // until then.
    auto* form = new RealStartForm(core, owner);
    form->m_refused = std::move(refused);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and leaves the dialog window-modal; Start or reject closes it.
    form->open();
    return form;
}

void RealStartForm::ShowInterval()
{
    (m_unit == 0 ? m_secondOption : m_minuteOption)->setChecked(true);
    // m_value takes what IntervalComboShow returns, so the next unit switch starts from the value
    // the combo settled on.
    m_value = FormParts::IntervalComboShow(m_core, m_combo, m_unit, m_value);
}

void RealStartForm::Start()
{
    const std::optional<int> value = FormParts::IntervalComboValue(m_core, m_combo, m_unit);
    // A refused entry keeps the dialog open: the core shows the reason, and the combo text is
    // selected for retyping.
    if (!value) {
        m_core.ShowMessage(RecordSetup::TypedIntervalRefusal(m_core.GetHardStatus(), m_combo->currentText(), m_unit));
        m_combo->setFocus();
        m_combo->lineEdit()->selectAll();
        return;
    }
    const QString section = QString::fromLatin1(SettingsKey::RealStartFormSection);
    // Saved before the core is asked, so even a start the core refuses is remembered for the next
    // dialog.
    Settings::Write(section, QString::fromLatin1(SettingsKey::RealInterval), QString::number(*value));
    Settings::Write(section, QString::fromLatin1(SettingsKey::RealIntervalUnit), QString::number(m_unit));
    const int intervalSeconds = RealInterval::Of(*value, m_unit).seconds;
    // The dialog may be gone once the core has let events run.
    const std::function<void()> refused = m_refused;
    ApplicationCore& core = m_core;
    accept();
    // The callback runs only when the core declines the start and a callback was given.
    if (!core.RealDataFormStart(intervalSeconds) && refused)
        refused();
}
