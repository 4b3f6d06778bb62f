#pragma once

#include <QStringList>
#include <QWidget>

// The data information drawn in a data window's information panel: the title, then the
// labelled items of the data set (recognition name to firmware version).
class DataInfoPicture : public QWidget {
    Q_OBJECT

public:
    explicit DataInfoPicture(QWidget* parent = nullptr);

    // `items` are the data set's first seven information texts.
    void SetInfo(const QString& title, const QStringList& items);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QStringList m_items;
};
