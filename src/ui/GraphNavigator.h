#pragma once

#include "DataSet.h"
#include "DateView.h"
#include "GraphNavigation.h"
#include "PressAndHold.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <vector>

// Wires a data window's graph pictures and navigation buttons to the widget-free
// navigation: press-and-hold, full range, drag zoom, read-out, and the redraws they need.
class GraphNavigator : public QObject {
    Q_OBJECT

public:
    GraphNavigator(DataSet& data, DateView& dates, QObject* parent = nullptr);

    DataSet& Data() { return m_data; }
    const DataSet& Data() const { return m_data; }
    const DateView& Dates() const { return m_dates; }
    const GraphNavigation::NavigationState& State() const { return m_state; }

    // Channel i's picture, or nullptr while channel i is not displayed. Pictures are drawn at
    // their size and device pixel ratio; one that shows what it describes listens to
    // `pictureChanged`.
    void SetPicture(int channel, QWidget* picture);
    // Buttons that follow `navigation_enabled`.
    void AddNavigationControl(QWidget* control);
    void SetNavigationEnabled(bool enabled);

    // Renders every displayed channel (GraphDrawAll) and shows the result.
    void RedrawAll();
    void RedrawChannel(int channel);
    // One RedrawAll once control returns to the event loop, however often it is asked for.
    void ScheduleRedrawAll();

    void PressStep(GraphNavigation::Operation operation, int channel = -1);
    void ReleaseStep();
    void FullRange();
    // One step at once, as a key asks for it.
    void Step(GraphNavigation::Operation operation, int channel = -1);
    // The wheel over channel `channel`'s picture at graph point `point`: `steps` notches
    // (positive away from the user) zoom the time axis around the point, or with
    // `valueAxis` that channel's value axis.
    void WheelZoom(int channel, QPointF point, double steps, bool valueAxis);

    // Mouse on channel `channel`'s picture, in its graph coordinates.
    void MousePress(int channel, QPointF point);
    void MouseMove(int channel, QPointF point);
    void MouseRelease(int channel, QPointF point);

    // What the pictures draw over their snapshot.
    std::int32_t ReadOutSample() const { return m_readOut; }
    bool IsDragging(int channel) const;
    QPointF DragFrom() const;
    QPointF DragTo() const { return m_dragTo; }

signals:
    // Every displayed graph was rendered again.
    void redrawnAll();
    // Channel `channel`'s picture is about to show another rendering or read-out.
    void pictureChanged(int channel);

private:
    void RunStep(GraphNavigation::Operation operation, int channel);
    void UpdatePictures();

    DataSet& m_data;
    DateView& m_dates;
    GraphNavigation::NavigationState m_state;
    PressAndHold m_hold;
    std::vector<QPointer<QWidget>> m_pictures;
    std::vector<QPointer<QWidget>> m_controls;
    std::int32_t m_readOut = 0;
    QPointF m_dragTo;
    bool m_redrawPending = false;
};
