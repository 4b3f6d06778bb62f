#pragma once

#include <QStringList>
#include <QWidget>

// The data information drawn in a data window's information panel: the title, the labelled
// items of the data set (recognition name to firmware version), then what was changed or left
// out while the data were taken, if anything.
class DataInfoPicture : public QWidget {
    Q_OBJECT

public:
    explicit DataInfoPicture(QWidget* parent = nullptr);

    // `items` are the data set's first seven information texts, `notices` its notices.
    void SetInfo(const QString& title, const QStringList& items, const QStringList& notices = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QStringList m_items;
    QStringList m_notices;
};
