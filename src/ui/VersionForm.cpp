#include "VersionForm.h"

#include "ApplicationStatus.h"
#include "LangageSet.h"
#include "Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr double LogoWidthTwips = 1725;
constexpr double LogoHeightTwips = 360;

} // namespace

QPixmap VersionForm::Logo(const QSize& size, const QFont& font)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x4E, 0x8C));
    painter.drawRoundedRect(box, size.height() / 4.0, size.height() / 4.0);
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(std::max(8, size.height() * 3 / 5));
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, ApplicationStatus::GetProductName());
    return picture;
}

VersionForm::VersionForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(LangageSet::GetMessageText(Msg::Version));
    if (owner)
        setWindowIcon(owner->windowIcon());

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("KelvarinImage"));
    logo->setPixmap(Logo(QSize(Twips::ToPixelsX(LogoWidthTwips, *this),
                               Twips::ToPixelsY(LogoHeightTwips, *this)),
                         font()));
    logo->setAccessibleName(ApplicationStatus::GetProductName());

    auto* version = new QLabel(LangageSet::GetMessageText(Msg::SoftVersion) + QStringLiteral("  ")
                                   + ApplicationStatus::GetAppVersion(),
                               this);
    version->setObjectName(QStringLiteral("AppVerLabel"));
    auto* company = new QLabel(LangageSet::GetCompanyName(), this);
    company->setObjectName(QStringLiteral("CompanyNameLabel"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK_Command"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(16);
    grid->addWidget(logo, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(version, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(company, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(ok, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}
