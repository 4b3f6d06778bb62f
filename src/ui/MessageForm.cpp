/*
 * Shows a small progress window with a message, a bar and its percentage drawn by RatePicture, and
 * a Cancel button that appears only while a cancel function is set. Disp_ProgressRatio lays the
 * window out on its first call after each close, then only updates the title, text and rate.
 * ProgressClose hides Cancel and closes the window; the user's close and Escape are both ignored.
 * Sizes come from twips constants converted for this window.
 */
#include "MessageForm.h"

#include "FormParts.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window's size, the bar's height, and the bar's top measured from the window's top, all in
// twips.
constexpr double WidthTwips = 6500;
constexpr double HeightTwips = 1400;
constexpr double BarHeightTwips = 300;
constexpr double BarTopTwips = 600;

} // namespace

RatePicture::RatePicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RatePicture"));
    setAccessibleName(QStringLiteral("Progress"));
    setAccessibleDescription(rateText());
    setAutoFillBackground(false);
}

QColor RatePicture::BarColour()
{
    return QColor(0x80, 0x80, 0xFF);
}

void RatePicture::setRate(double rate)
{
    m_rate = rate;
    // The description follows the rate, so screen readers give the same percentage as the painted
    // text.
    setAccessibleDescription(rateText());
    update();
}

QString RatePicture::rateText() const
{
    return NumberFormat::Pattern(m_rate, LangageSet::GetMessageText(Msg::WholeNumber)) + QLatin1Char('%');
}

void RatePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // Below 1 % no bar is drawn; above 100 the bar stays at full width.
    if (m_rate >= 1.0) {
        const double share = std::min(m_rate, 100.0) / 100.0;
        painter.fillRect(QRectF(0, 0, width() * share, height()), BarColour());
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, rateText());
}

// CustomizeWindowHint with only the title hint gives a title bar without the close button.
MessageForm::MessageForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_messageLabel(new QLabel(this))
    , m_ratePicture(new RatePicture(this))
    , m_cancelCommand(new QPushButton(LangageSet::GetMessageText(Msg::Cancel), this))
{
    setObjectName(QStringLiteral("MessageForm"));
    setModal(false);
    m_messageLabel->setObjectName(QStringLiteral("MessageLabel"));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_cancelCommand->setObjectName(QStringLiteral("CancelCommand"));
    m_cancelCommand->setAccessibleName(LangageSet::GetMessageText(Msg::Cancel));
    m_cancelCommand->setVisible(false);
    // The call may end the progress, which takes the function back: a copy is called.
    connect(m_cancelCommand, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> cancel = m_cancel)
            cancel();
    });
}

void MessageForm::Disp_ProgressRatio_FirstTime()
{
    m_laidOut = true;
    setFixedSize(Twips::ToPixelsX(WidthTwips, *this), Twips::ToPixelsY(HeightTwips, *this));
    // The bar is 95 % of the inner width, centred; the label lines up with it above.
    const int side = width() * 5 / 200;
    // Any layout left from an earlier progress is removed first. A widget holds one layout, so the
    // new QVBoxLayout would not take its place otherwise.
    delete layout();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(side, side, side, side);
    column->setSpacing(0);
    column->addWidget(m_messageLabel, 1);
    const int barTop = Twips::ToPixelsY(BarTopTwips, *this);
    // The label fills from the top margin down to BarTopTwips, so the bar starts at that designed
    // height.
    const int labelHeight = std::max(0, barTop - side);
    m_messageLabel->setMinimumHeight(labelHeight);
    m_ratePicture->setFixedHeight(Twips::ToPixelsY(BarHeightTwips, *this));
    column->addWidget(m_ratePicture);
    column->addStretch(1);
    column->addSpacing(side);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancelCommand);
    column->addLayout(buttonRow);
    fitSize();
    // The window is centred on the owner's frame; without an owner, the window system places it.
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    setWindowIcon(parentWidget() ? parentWidget()->windowIcon() : QIcon());
    show();
}

void MessageForm::Disp_ProgressRatio(double rate, const QString& message, const QString& msgTitle)
{
    // ProgressClose clears m_laidOut, so each new progress lays out and centres the window again.
    if (!m_laidOut)
        Disp_ProgressRatio_FirstTime();
    setWindowTitle(msgTitle);
    m_messageLabel->setText(FormParts::DisplayLines(message));
    m_messageLabel->setAccessibleName(FormParts::DisplayLines(message));
    m_ratePicture->setRate(rate);
}

void MessageForm::SetCancel(std::function<void()> cancel)
{
    m_cancel = std::move(cancel);
    m_cancelCommand->setVisible(static_cast<bool>(m_cancel));
    if (m_laidOut)
        fitSize();
}

void MessageForm::fitSize()
{
    const int designed = Twips::ToPixelsY(HeightTwips, *this);
    layout()->activate();
    // The height is never below the designed one, and grows when a shown Cancel row needs more.
    // activate makes the minimum size account for a button just shown or hidden.
    setFixedHeight(std::max(designed, layout()->minimumSize().height()));
}

void MessageForm::ProgressClose()
{
    SetCancel({});
    // close sends the close event at once, so the flag is set only while that runs, and closeEvent
    // accepts just this one close.
    m_closingByProgram = true;
    close();
    m_closingByProgram = false;
    m_laidOut = false;
}

void MessageForm::reject()
{
    // Escape: the work goes on, so the window stays.
}

void MessageForm::closeEvent(QCloseEvent* event)
{
    if (m_closingByProgram) {
        event->accept();
        return;
    }
    // Any other close, such as one from the title bar or the system, is refused.
    event->ignore();
}
