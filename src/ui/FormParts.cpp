#include "FormParts.h"

#include "ApplicationCore.h"
#include "LangageSet.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace FormParts {

QString DisplayLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

OkCancelRow MakeOkCancel(QWidget* dialog, const QString& okCaption, const QString& cancelCaption)
{
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("OKCommand"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("CancelCommand"));
    if (auto* asDialog = qobject_cast<QDialog*>(dialog))
        QObject::connect(cancel, &QPushButton::clicked, asDialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {row, ok, cancel};
}

int IntervalComboShow(const ApplicationCore& core, QComboBox* combo, int unit, int value)
{
    constexpr int Fallback = 10;
    combo->clear();
    combo->addItems(core.IntervalComboSet(unit));
    const QString word = LangageSet::GetStatusText(unit == 0 ? 0 : 1);
    int index = combo->findText(QString::number(value) + word);
    if (index < 0) {
        value = Fallback;
        index = combo->findText(QString::number(value) + word);
    }
    combo->setCurrentIndex(index);
    return value;
}

} // namespace FormParts
