#pragma once

#include <QDialog>

// The version box: product logo, program version and maker.
class VersionForm : public QDialog {
    Q_OBJECT

public:
    explicit VersionForm(QWidget* owner);

    // The product logo as drawn here.
    static QPixmap Logo(const QSize& size, const QFont& font);
};
