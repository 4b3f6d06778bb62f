/*
 * Builds the logger's device panel: a painted status block, the log and real-time buttons, an
 * Update button and a foldable row of setting buttons. UpdateKelvarinInfomation reads the
 * connection state, the recording window and the hard status from the core, and turns them into a
 * DevicePanel::PanelState. It hands the lines to KelvarinStatusPicture, applies the log area and
 * the real-time button, and then FitToContents resizes the panel. Clicks go to core commands or to
 * RecStartForm and RealStartForm dialogs. Sizes are written in twips and converted to pixels with
 * Twips against this widget.
 */
#include "KelvarinBaseForm.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "LangageSet.h"
#include "RealStartForm.h"
#include "RecStartForm.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The mode the Update button starts with CommandModeStart.
constexpr quint16 ModeStatusRead = 2;

constexpr int PanelWidthTwips = 7110;
// Labels end LabelEndTwips left of the centre and values start ValueStartTwips left of it. The gap
// between the two columns is therefore 400 - 200 = 200 twips.
constexpr int LabelEndTwips = 400;  // left of the centre
constexpr int ValueStartTwips = 200;
constexpr int GapTwips = 100;
constexpr int BlockPointSize = 10;

// Black, and any value the switch does not list, give black.
QColor ColourOf(DevicePanel::LineColour colour)
{
    switch (colour) {
    // Dark enough to read on the panel's background (contrast above 4.5:1).
    case DevicePanel::LineColour::Red:
        return QColor(192, 0, 0);
    case DevicePanel::LineColour::Green:
        return QColor(0, 112, 0);
    case DevicePanel::LineColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

QString Text(int index)
{
    return LangageSet::GetMessageText(index);
}

// A caption padded with spaces to fall onto a second line in a narrow button breaks there.
// A long caption breaks at the space nearest its middle.
QString ButtonLines(const QString& caption)
{
    // Static, so the pattern is compiled once for all buttons.
    static const QRegularExpression padding(QStringLiteral(" {3,}"));
    // A run of three or more spaces becomes a line break, so "Start   recording" turns into
    // "Start\nrecording".
    QString lines = QString(caption).replace(padding, QStringLiteral("\n")).trimmed();
    constexpr int LongCaption = 24;
    // A caption already split, or of at most 24 characters, is kept as it is.
    if (lines.contains(QLatin1Char('\n')) || lines.size() <= LongCaption)
        return lines;
    const int middle = int(lines.size() / 2);
    const int before = int(lines.lastIndexOf(QLatin1Char(' '), middle));
    const int after = int(lines.indexOf(QLatin1Char(' '), middle));
    // The nearer space wins, and a tie goes to the one before. Example: "Download the data from
    // logger" is 29 long, so middle is 14. The spaces before and after are at 12 and 17, and 14-12
    // <= 17-14 picks 12. The result is "Download the\ndata from logger".
    const int at = before < 0 ? after : (after < 0 || middle - before <= after - middle) ? before : after;
    // No space at all gives -1, and the caption is then left on one line.
    if (at > 0)
        lines[at] = QLatin1Char('\n');
    return lines;
}

void SetCaption(QPushButton* button, const QString& caption)
{
    button->setText(ButtonLines(caption));
    // The spoken name has the padding and the inserted breaks collapsed into single spaces, so it
    // reads as one phrase.
    button->setAccessibleName(caption.simplified());
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Enter presses the button with the focus, as in a dialog.
    button->setAutoDefault(true);
    SetCaption(button, caption);
    return button;
}

// The product picture: a small drawing of the logger.
QPixmap ProductPicture(const QSize& size)
{
    QPixmap picture(size);
    // A transparent fill keeps the corners outside the rounded body see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
    painter.setBrush(QColor(40, 70, 120));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(body, body.height() / 3, body.height() / 3);
    painter.setBrush(QColor(200, 220, 240));
    const QRectF display(body.left() + body.width() * 0.62, body.top() + body.height() * 0.22,
                         body.width() * 0.3, body.height() * 0.56);
    painter.drawRect(display);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // The pixel size of the text has a floor of 8, so a very small picture still gets readable
    // text.
    font.setPixelSize(std::max(8, int(body.height() * 0.5)));
    painter.setFont(font);
    painter.drawText(QRectF(body.left() + body.height() * 0.4, body.top(), body.width() * 0.55, body.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, ApplicationStatus::GetProductName());
    return picture;
}

} // namespace

KelvarinStatusPicture::KelvarinStatusPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KelvarinStatusPicture"));
    setAccessibleName(Text(Msg::StatusFrame));
    setAutoFillBackground(true);
    // Tab focus lets keyboard users reach the block and hear its accessible description.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void KelvarinStatusPicture::SetState(const DevicePanel::PanelState& state)
{
    m_state = state;
    setAccessibleDescription(DevicePanel::AccessibleDescription(state));
    // minimumSizeHint depends on the lines, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QFont KelvarinStatusPicture::BlockFont() const
{
    QFont block = font();
    block.setPointSize(BlockPointSize);
    block.setBold(false);
    return block;
}

// The height mirrors paintEvent: gap/2 above the first row, gap/2 below the last, one font height
// per line, and a full gap after each line marked gapAfter.
QSize KelvarinStatusPicture::minimumSizeHint() const
{
    const QFontMetrics metrics(BlockFont());
    const int margin = metrics.averageCharWidth();
    const int gap = Twips::ToPixelsY(GapTwips, *this);
    int widestLabel = 0;
    int widestValue = 0;
    int height = gap;
    for (const DevicePanel::StatusLine& line : m_state.lines) {
        widestLabel = std::max(widestLabel, metrics.horizontalAdvance(line.label));
        widestValue = std::max(widestValue, metrics.horizontalAdvance(line.value));
        height += metrics.height() + (line.gapAfter ? gap : 0);
    }
    // Wide enough for the widest value after either label column (see LabelRight).
    const int valueGap = Twips::ToPixelsX(LabelEndTwips - ValueStartTwips, *this);
    // Width is the largest of three: a fixed floor; twice the room a value needs when it starts
    // ValueStartTwips left of the centre; and the room for a label column pushed right by a long
    // label, followed by the column gap and the widest value.
    const int width = std::max({Twips::ToPixelsX(3975, *this),
                                2 * (widestValue + margin - Twips::ToPixelsX(ValueStartTwips, *this)),
                                widestLabel + margin + valueGap + widestValue + margin});
    return {width, height};
}

int KelvarinStatusPicture::LabelRight() const
{
    // The designed column, moved right where a label would be cut off at the left edge.
    const QFontMetrics metrics(BlockFont());
    int widest = 0;
    for (const DevicePanel::StatusLine& line : m_state.lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.label));
    // For example, in a 500-pixel block where 400 twips come to 27 pixels, labels end at 223. A
    // widest label of 240 pixels plus one average character moves them further right.
    return std::max(width() / 2 - Twips::ToPixelsX(LabelEndTwips, *this), widest + metrics.averageCharWidth());
}

int KelvarinStatusPicture::ValueLeft() const
{
    return LabelRight() + Twips::ToPixelsX(LabelEndTwips - ValueStartTwips, *this);
}

void KelvarinStatusPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(BlockFont());
    const QFontMetrics metrics(painter.font());
    // With no lines, the notice alone is drawn, centred, in its own colour.
    if (m_state.lines.isEmpty()) {
        painter.setPen(ColourOf(m_state.noticeColour));
        painter.drawText(rect(), Qt::AlignCenter, m_state.notice);
        return;
    }
    const int gap = Twips::ToPixelsY(GapTwips, *this);
    int top = gap / 2;
    for (const DevicePanel::StatusLine& line : m_state.lines) {
        const QRect row(0, top, width(), metrics.height());
        // Labels are black; each value has its line's colour.
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, top, LabelRight(), metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         line.label);
        painter.setPen(ColourOf(line.colour));
        painter.drawText(QRect(ValueLeft(), top, width() - ValueLeft(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line.value);
        // The next row starts below this one, with the extra gap when the line asks for it.
        top = row.bottom() + 1 + (line.gapAfter ? gap : 0);
    }
}

KelvarinBaseForm::KelvarinBaseForm(ApplicationCore& core, std::function<bool()> connected,
                                   QWidget* parent)
    : QWidget(parent)
    , m_core(core)
    , m_connected(connected ? std::move(connected)
                            : [&core] { return !core.CurrentDeviceType().isEmpty(); })
    , m_picture(new KelvarinStatusPicture)
{
    setObjectName(QStringLiteral("KelvarinBaseForm"));
    setWindowTitle(Text(Msg::PanelCaption));
    setAccessibleName(Text(Msg::PanelCaption));

    auto* statusFrame = new QGroupBox(Text(Msg::StatusFrame));
    statusFrame->setObjectName(QStringLiteral("KelvarinStatusFrame"));
    m_infoCommand = MakeButton(statusFrame, QStringLiteral("KelvarinInfoCommand"), Text(Msg::Update));
    auto* statusColumn = new QVBoxLayout(statusFrame);
    statusColumn->addWidget(m_picture, 1);
    statusColumn->addWidget(m_infoCommand);

    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("KelvarinImage"));
    image->setAccessibleName(ApplicationStatus::GetProductName());
    image->setPixmap(ProductPicture(QSize(Twips::ToPixelsX(1725, *this), Twips::ToPixelsY(360, *this))));
    image->setAlignment(Qt::AlignCenter);

    m_logFrame = new QGroupBox(Text(Msg::LogFrame));
    m_logFrame->setObjectName(QStringLiteral("LogFrame"));
    auto* logColumn = new QVBoxLayout(m_logFrame);
    // The two log buttons get their captions and enabled state from ApplyLogArea.
    for (int i = 0; i < 2; ++i) {
        m_logCommand[i] = MakeButton(m_logFrame, QStringLiteral("LogCommand_%1").arg(i), QString());
        m_logCommand[i]->setMinimumHeight(Twips::ToPixelsY(495, *this));
        logColumn->addWidget(m_logCommand[i]);
    }

    m_realFrame = new QGroupBox(Text(Msg::RealTime));
    m_realFrame->setObjectName(QStringLiteral("RealFrame"));
    m_realCommand = MakeButton(m_realFrame, QStringLiteral("RealCommand"), Text(Msg::RecordingStart));
    m_realCommand->setMinimumHeight(Twips::ToPixelsY(495, *this));
    (new QVBoxLayout(m_realFrame))->addWidget(m_realCommand);

    // The text of the settings toggle comes from SetUnfolded.
    m_settingCommand = MakeButton(this, QStringLiteral("SettingCommand"), QString());
    m_settingCommand->setAccessibleName(QStringLiteral("More settings"));

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(image);
    rightColumn->addWidget(m_logFrame);
    rightColumn->addWidget(m_realFrame);
    rightColumn->addStretch(1);
    rightColumn->addWidget(m_settingCommand);

    m_settingFrame = new QGroupBox;
    m_settingFrame->setObjectName(QStringLiteral("SettingFrame"));
    m_settingFrame->setAccessibleName(QStringLiteral("More settings"));
    auto* settingRow = new QHBoxLayout(m_settingFrame);
    m_clockSetCommand =
        MakeButton(m_settingFrame, QStringLiteral("ClockSetCommand"), Text(Msg::ClockSetting));
    auto* recoNameSetCommand =
        MakeButton(m_settingFrame, QStringLiteral("RecoNameSetCommand"), Text(Msg::RecoNameSetting));
    auto* recModeSetCommand =
        MakeButton(m_settingFrame, QStringLiteral("RecModeSetCommand"), Text(Msg::RecModeSetting));
    for (QPushButton* button : {m_clockSetCommand, recoNameSetCommand, recModeSetCommand})
        settingRow->addWidget(button);

    // The status frame sits on the left and the right column beside it; the setting row spans both
    // columns below. Column 0 and row 0 stretch, so the status block takes any spare room.
    auto* grid = new QGridLayout(this);
    grid->addWidget(statusFrame, 0, 0);
    grid->addLayout(rightColumn, 0, 1);
    grid->addWidget(m_settingFrame, 1, 0, 1, 2);
    m_logFrame->setMinimumWidth(Twips::ToPixelsX(2535, *this));
    m_realFrame->setMinimumWidth(Twips::ToPixelsX(2535, *this));
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    connect(m_infoCommand, &QPushButton::clicked, this,
            [this] { m_core.CommandModeStart(ModeStatusRead); });
    connect(m_logCommand[0], &QPushButton::clicked, this, &KelvarinBaseForm::LogCommand0Click);
    connect(m_logCommand[1], &QPushButton::clicked, this, &KelvarinBaseForm::LogCommand1Click);
    connect(m_realCommand, &QPushButton::clicked, this, &KelvarinBaseForm::RealCommandClick);
    // Focus moves to the first setting button on unfolding and back to Update on folding, so it
    // never stays on a button that has just been hidden.
    connect(m_settingCommand, &QPushButton::clicked, this, [this] {
        SetUnfolded(!m_unfolded);
        (m_unfolded ? static_cast<QWidget*>(m_clockSetCommand) : m_infoCommand)->setFocus();
    });
    connect(m_clockSetCommand, &QPushButton::clicked, this, [this] { RecStartForm::ClockSet(m_core, this); });
    connect(recoNameSetCommand, &QPushButton::clicked, this, [this] { RecStartForm::RecoNameSet(m_core, this); });
    connect(recModeSetCommand, &QPushButton::clicked, this, [this] { RecStartForm::RecModeSet(m_core, this); });

    // Until the first update, the panel shows folded settings and the not-connected log area.
    SetUnfolded(false);
    ApplyLogArea(DevicePanel::LogAreaOf(DevicePanel::LogLayout::NotConnected));

}

void KelvarinBaseForm::DevicePanelSetEnabled(bool enabled)
{
    setEnabled(enabled);
}

void KelvarinBaseForm::UpdateKelvarinInfomation()
{
    const DevicePanel::PanelState state = DevicePanel::PanelStateOf(
        m_connected(), m_core.GetRealDataForm() != nullptr, m_core.GetHardStatus());
    m_picture->SetState(state);
    // A state code the panel does not know leaves the controls as they were.
    if (state.layout)
        ApplyLogArea(DevicePanel::LogAreaOf(*state.layout));
    // Without real-time data in the state, the real-time frame and button keep their current state
    // and caption.
    if (state.real) {
        m_realFrame->setEnabled(state.real->enabled);
        m_realCommand->setEnabled(state.real->enabled);
        SetCaption(m_realCommand, Text(state.real->captionText));
    }
    // New lines or captions can change the least size, so the panel refits after each update.
    FitToContents();
}

void KelvarinBaseForm::ApplyLogArea(const DevicePanel::LogArea& area)
{
    const int texts[2] = {area.logCommand0Text, area.logCommand1Text};
    const bool enabled[2] = {area.logCommand0Enabled, area.logCommand1Enabled};
    for (int i = 0; i < 2; ++i) {
        SetCaption(m_logCommand[i], Text(texts[i]));
        m_logCommand[i]->setEnabled(enabled[i]);
    }
    m_infoCommand->setEnabled(area.infoEnabled);
    m_logFrame->setEnabled(area.logFrameEnabled);
    // The log area can fold the settings but never unfolds them.
    if (area.foldSettings)
        SetUnfolded(false);
    m_settingCommand->setEnabled(area.settingCommandEnabled);
}

void KelvarinBaseForm::SetUnfolded(bool unfolded)
{
    m_unfolded = unfolded;
    m_settingCommand->setText(Text(DevicePanel::SettingCommandText(unfolded)));
    m_settingFrame->setVisible(unfolded);
    FitToContents();
}

void KelvarinBaseForm::FitToContents()
{
    // The designed height depends on whether the setting row is shown.
    const int designedHeight = Twips::ToPixelsY(
        m_unfolded ? DevicePanel::UnfoldedHeightTwips : DevicePanel::FoldedHeightTwips, *this);
    // Large fonts or long values must not cut anything off: the designed size is the least.
    // The status block's new size must reach this layout now, not after the next event round.
    m_picture->parentWidget()->updateGeometry();
    layout()->activate();
    const QSize least = layout()->minimumSize();
    // The height is fixed, so the panel cannot be stretched taller, but it grows when the content
    // needs more than the designed height.
    setFixedHeight(std::max(designedHeight, least.height()));
    setMinimumWidth(std::max(Twips::ToPixelsX(PanelWidthTwips, *this), least.width()));
    // Hosted in a sub-window, the frame is resized so it follows the panel's new size.
    if (auto* host = qobject_cast<QMdiSubWindow*>(parentWidget()))
        host->adjustSize();
    else
        adjustSize();
}

void KelvarinBaseForm::LogCommand0Click()
{
    const HardStatus status = m_core.GetHardStatus();
    // Log_StartCheck decides between three cases. Download starts the same command the second log
    // button starts, OpenDialog opens the recording start dialog, and Stopped does nothing.
    switch (DevicePanel::Log_StartCheck(m_core, status, DevicePanel::AskThroughFrontEnd(m_core))) {
    case DevicePanel::StartCheck::Download:
        m_core.CommandModeStart(DevicePanel::LogCommand1Mode(status));
        break;
    case DevicePanel::StartCheck::OpenDialog:
        RecStartForm::RecordStart(m_core, this);
        break;
    case DevicePanel::StartCheck::Stopped:
        break;
    }
}

void KelvarinBaseForm::LogCommand1Click()
{
    m_core.CommandModeStart(DevicePanel::LogCommand1Mode(m_core.GetHardStatus()));
}

void KelvarinBaseForm::RealCommandClick()
{
    // While a real-time recording window exists the button ends that recording; otherwise it opens
    // the start dialog.
    if (DataWindow* recording = m_core.GetRealDataForm()) {
        recording->RealEnd();
        return;
    }
    // The guarded pointer lets the dialog's callback refresh the panel only if the panel still
    // exists.
    RealStartForm::Open(m_core, this, [panel = QPointer<KelvarinBaseForm>(this)] {
        if (panel)
            panel->UpdateKelvarinInfomation();
    });
}

void KelvarinBaseForm::closeEvent(QCloseEvent* event)
{
    // Hosted in the main window's work area the host hides it; alone it hides itself too.
    if (QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}
