#pragma once

#include <QString>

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

// Fills an interval list for the unit (0 seconds, 1 minutes) and selects `value` followed by
// the unit word; a value not in the list becomes 10. Returns the value selected.
int IntervalComboShow(const ApplicationCore& core, QComboBox* combo, int unit, int value);

} // namespace FormParts
