#include "AppSettingForm.h"

#include "ApplicationStatus.h"
#include "FormParts.h"
#include "LangageSet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The small unit sign beside an option.
QPixmap UnitSign(const QString& sign, const QFont& font, const QPalette& colours)
{
    QFont large = font;
    large.setPointSizeF(font.pointSizeF() * 1.4);
    large.setBold(true);
    const QFontMetrics metrics(large);
    const QSize size(metrics.horizontalAdvance(sign) + 6, metrics.height() + 2);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(large);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(picture.rect(), Qt::AlignCenter, sign);
    return picture;
}

} // namespace

AppSettingForm::AppSettingForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AppSettingForm"));
    setWindowTitle(LangageSet::GetMessageText(Msg::Setting));
    if (owner)
        setWindowIcon(owner->windowIcon());

    auto* frame = new QGroupBox(LangageSet::GetMessageText(Msg::TemperatureUnitSetting), this);
    frame->setObjectName(QStringLiteral("TempSettingFrame"));
    auto* rows = new QGridLayout(frame);
    auto* group = new QButtonGroup(this);
    const int captions[2] = {Msg::Centigrade, Msg::Fahrenheit};
    const int signs[2] = {Msg::CelsiusSign, Msg::FahrenheitSign};
    for (int i = 0; i < 2; ++i) {
        const QString caption = LangageSet::GetMessageText(captions[i]);
        auto* option = new QRadioButton(frame);
        option->setObjectName(QStringLiteral("TempModeOption_%1").arg(i));
        option->setAccessibleName(caption);
        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("TempModeLabel_%1").arg(i));
        label->setBuddy(option);
        auto* picture = new QLabel(frame);
        picture->setObjectName(QStringLiteral("TempModeUnitPicture_%1").arg(i));
        const QString sign = LangageSet::GetMessageText(signs[i]);
        picture->setPixmap(UnitSign(sign, font(), palette()));
        picture->setAccessibleName(sign);
        rows->addWidget(option, i, 0, Qt::AlignVCenter);
        rows->addWidget(label, i, 1, Qt::AlignVCenter);
        rows->addWidget(picture, i, 2, Qt::AlignVCenter);
        group->addButton(option, i);
        m_options[i] = option;
    }
    rows->setColumnStretch(3, 1);

    const FormParts::OkCancelRow buttons = FormParts::MakeOkCancel(
        this, LangageSet::GetMessageText(Msg::Setting), LangageSet::GetMessageText(Msg::Cancel));

    auto* page = new QVBoxLayout(this);
    page->addWidget(frame);
    page->addLayout(buttons.row);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_unitInForce = ApplicationStatus::GetTempMode() == 1 ? 1 : 0;
    m_unit = m_unitInForce;
    m_options[m_unit]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_unit = id; });
    connect(buttons.ok, &QPushButton::clicked, this, &AppSettingForm::store);
}

void AppSettingForm::store()
{
    ApplicationStatus::SetTempMode(static_cast<std::uint8_t>(m_unit));
    if (m_unit != m_unitInForce)
        emit tempModeChanged(m_unit);
    accept();
}
