#pragma once

#include <QString>
#include <optional>

class ApplicationCore;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Pieces the small dialogs share.
namespace FormParts {

// Texts of the core may break lines with CR LF; a label shows LF.
QString DisplayLines(QString text);

struct OkCancelRow {
    QHBoxLayout* row;
    QPushButton* ok;     // "OKCommand", the default button
    QPushButton* cancel; // "CancelCommand", rejects the dialog
};
// The two buttons at the right of a row, children of `dialog`.
OkCancelRow MakeOkCancel(QWidget* dialog, const QString& okCaption, const QString& cancelCaption);

// An interval box: a few common values of the unit chosen beside it, and any other typed.
void MakeIntervalCombo(QComboBox* combo);
// Fills an interval box with the common values of the unit (0 seconds, 1 minutes) and shows
// `value`; a value the logger does not take becomes 10. Returns the value shown.
int IntervalComboShow(const ApplicationCore& core, QComboBox* combo, int unit, int value);
// The interval the box holds when the logger takes it in `unit`.
std::optional<int> IntervalComboValue(const ApplicationCore& core, const QComboBox* combo, int unit);

} // namespace FormParts
