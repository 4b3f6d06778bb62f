/*
 * Small builders shared by dialogs: a CR LF to LF conversion for labels, an OK/Cancel row, and an
 * editable interval box that is filled and read back against the logger's hardware status.
 * IntervalComboShow and IntervalComboValue both test a value with RecordSetup::IntervalOffered for
 * the current status and unit, so what the box offers and what it returns follow the same rule.
 */
#include "FormParts.h"

#include "ApplicationCore.h"
#include "LangageSet.h"
#include "RecordSetup.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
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
    // Being the default button, OK is the one Enter presses in the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelCaption, dialog);
    cancel->setObjectName(QStringLiteral("CancelCommand"));
    // Cancel is wired to reject only when the parent is a QDialog; OK is left for the caller to
    // connect.
    if (auto* asDialog = qobject_cast<QDialog*>(dialog))
        QObject::connect(cancel, &QPushButton::clicked, asDialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {row, ok, cancel};
}

void MakeIntervalCombo(QComboBox* combo)
{
    combo->setEditable(true);
    // NoInsert keeps typed values out of the item list, so the list holds only the common values.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(6);
}

int IntervalComboShow(const ApplicationCore& core, QComboBox* combo, int unit, int value)
{
    constexpr int Fallback = 10;
    const HardStatus status = core.GetHardStatus();
    combo->clear();
    for (const int common : RecordSetup::CommonIntervals(status, unit))
        combo->addItem(QString::number(common));
    // A value the status and unit do not offer is replaced by 10, and the caller gets that 10
    // back.
    if (!RecordSetup::IntervalOffered(status, value, unit))
        value = Fallback;
    // A value that is not among the common items is shown as edit text instead of a selected item.
    const int index = combo->findText(QString::number(value));
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(QString::number(value));
    return value;
}

std::optional<int> IntervalComboValue(const ApplicationCore& core, const QComboBox* combo, int unit)
{
    // The result is nullopt when the text does not parse as an interval or when the logger does
    // not take it in this unit.
    const std::optional<int> value = RecordSetup::TypedInterval(combo->currentText());
    if (!value || !RecordSetup::IntervalOffered(core.GetHardStatus(), *value, unit))
        return std::nullopt;
    return value;
}

} // namespace FormParts
