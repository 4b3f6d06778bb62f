#pragma once

#include <QWidget>

class GraphNavigator;

// One channel's graph: its rendered snapshot, with the drag box or the cursor read-out
// drawn over it. Object name "GraphPicture_<channel>".
class GraphPicture : public QWidget {
    Q_OBJECT

public:
    // Registers itself with the navigator, which forgets it when it is destroyed, and follows
    // what the navigator shows in it.
    GraphPicture(GraphNavigator& navigator, int channel, QWidget* parent = nullptr);

    int Channel() const { return m_channel; }
    // Says what the picture shows: channel, samples and the statistics of the view.
    void UpdateDescription();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointF GraphPoint(QPointF position) const;

    GraphNavigator& m_navigator;
    int m_channel;
};
