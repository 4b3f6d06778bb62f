/*
 * Connects graph pictures and buttons to the GraphNavigation functions, which change the shared
 * DataSet, DateView and NavigationState, and turns the Redraw each one returns into a render of
 * every channel or of just one. Pictures and controls are held as QPointer, so a destroyed widget
 * reads as null and is skipped. Button steps go through PressAndHold, which is built on m_state,
 * while keys, the wheel and mouse drags call the navigation functions directly. Redraws asked for
 * during painting or resizing are gathered into one RedrawAll on the next turn of the event loop.
 * A drag or a read-out only repaints the pictures over their existing snapshots.
 */
#include "GraphNavigator.h"

#include "GraphDraw.h"

#include <QTimer>

#include <cmath>

using GraphNavigation::Operation;
using GraphNavigation::Redraw;

GraphNavigator::GraphNavigator(DataSet& data, DateView& dates, QObject* parent)
    : QObject(parent), m_data(data), m_dates(dates), m_hold(m_state, this)
{
}

void GraphNavigator::SetPicture(int channel, QWidget* picture)
{
    // A negative channel is ignored; the vector grows so that a higher channel can be set before
    // lower ones, and the gaps stay null.
    if (channel < 0)
        return;
    if (m_pictures.size() <= static_cast<std::size_t>(channel))
        m_pictures.resize(static_cast<std::size_t>(channel) + 1);
    m_pictures[static_cast<std::size_t>(channel)] = picture;
}

void GraphNavigator::AddNavigationControl(QWidget* control)
{
    m_controls.emplace_back(control);
    // A control added later starts in the current state instead of waiting for the next
    // SetNavigationEnabled.
    control->setEnabled(m_state.navigation_enabled);
}

void GraphNavigator::SetNavigationEnabled(bool enabled)
{
    m_state.navigation_enabled = enabled;
    // Disabling also calls Release on the hold, as a button release would.
    if (!enabled)
        m_hold.Release();
    for (const QPointer<QWidget>& control : m_controls) {
        if (control)
            control->setEnabled(enabled);
    }
}

void GraphNavigator::RedrawAll()
{
    // Clearing the flag first makes a scheduled redraw that is still queued do nothing when it
    // fires.
    m_redrawPending = false;
    // New pictures carry no read-out until the pointer moves again.
    m_readOut = 0;
    for (std::size_t i = 0; i < m_data.channels.size(); ++i) {
        const QWidget* picture = i < m_pictures.size() ? m_pictures[i].data() : nullptr;
        if (picture)
            DataGraph::GraphDraw(m_data, m_dates, static_cast<int>(i), picture->size(), picture->devicePixelRatioF());
        else
            m_data.channels[i].view.graph_image = QImage();
    }
    UpdatePictures();
    emit redrawnAll();
}

void GraphNavigator::RedrawChannel(int channel)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= m_pictures.size())
        return;
    QWidget* picture = m_pictures[static_cast<std::size_t>(channel)].data();
    if (!picture)
        return;
    DataGraph::GraphDraw(m_data, m_dates, channel, picture->size(), picture->devicePixelRatioF());
    emit pictureChanged(channel);
    picture->update();
}

void GraphNavigator::ScheduleRedrawAll()
{
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    // The zero-delay single shot runs once pending events are handled, and with this as its
    // context it is dropped if the navigator is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (m_redrawPending)
            RedrawAll();
    });
}

void GraphNavigator::PressStep(Operation operation, int channel)
{
    if (!m_state.navigation_enabled)
        return;
    m_hold.Press([this, operation, channel] { RunStep(operation, channel); });
}

void GraphNavigator::ReleaseStep()
{
    m_hold.Release();
}

void GraphNavigator::FullRange()
{
    if (m_state.navigation_enabled)
        RunStep(Operation::FullRange, -1);
}

void GraphNavigator::Step(Operation operation, int channel)
{
    // Keys are ignored while navigation is off or a drag is in progress.
    if (m_state.navigation_enabled && !m_state.drag.dragging)
        RunStep(operation, channel);
}

void GraphNavigator::WheelZoom(int channel, QPointF point, double steps, bool valueAxis)
{
    if (!m_state.navigation_enabled || m_state.drag.dragging || steps == 0.0 || channel < 0
        || static_cast<std::size_t>(channel) >= m_data.channels.size())
        return;
    // Each notch zooms by a fifth.
    const double factor = std::pow(0.8, steps);
    if (valueAxis) {
        if (GraphNavigation::ValueZoomAt(m_data.channels[static_cast<std::size_t>(channel)].view, point.y(), factor))
            RedrawChannel(channel);
    } else if (GraphNavigation::DateZoomAt(m_dates, point.x() + m_dates.center, factor)) {
        RedrawAll();
    }
}

void GraphNavigator::RunStep(Operation operation, int channel)
{
    // RunOperation reports how much changed: All, Channel (the given channel only) or None.
    switch (GraphNavigation::RunOperation(m_state, operation, m_data, m_dates, channel)) {
    case Redraw::All:
        RedrawAll();
        break;
    case Redraw::Channel:
        RedrawChannel(channel);
        break;
    case Redraw::None:
        break;
    }
}

void GraphNavigator::MousePress(int channel, QPointF point)
{
    if (GraphNavigation::DragStart(m_state, m_data, m_dates, channel, point)) {
        // The drag box starts with zero size at the press point.
        m_dragTo = DragFrom();
        UpdatePictures();
    }
}

void GraphNavigator::MouseMove(int channel, QPointF point)
{
    if (m_state.drag.dragging) {
        // During a drag the box follows the pointer in the drag's own channel, whichever picture
        // reports the move, and only that picture repaints.
        m_dragTo = GraphNavigation::DragPoint(m_state, m_data, m_dates, point);
        if (QWidget* picture = m_pictures[static_cast<std::size_t>(m_state.drag.channel)].data())
            picture->update();
        return;
    }
    if (channel < 0 || static_cast<std::size_t>(channel) >= m_data.channels.size())
        return;
    const std::int32_t sample = GraphNavigation::ReadOutIndex(m_data, m_dates, point.x() + m_dates.center);
    // Outside the samples the pictures keep what they show.
    if (sample != 0 && sample != m_readOut) {
        m_readOut = sample;
        UpdatePictures();
    }
}

void GraphNavigator::MouseRelease(int, QPointF point)
{
    if (!m_state.drag.dragging)
        return;
    // When DragEnd reports a change, every channel is rendered again; otherwise the pictures only
    // repaint over their snapshots.
    if (GraphNavigation::DragEnd(m_state, m_data, m_dates, point))
        RedrawAll();
    else
        UpdatePictures();
}

bool GraphNavigator::IsDragging(int channel) const
{
    return m_state.drag.dragging && m_state.drag.channel == channel;
}

QPointF GraphNavigator::DragFrom() const
{
    return {m_state.drag.x1, m_state.drag.y1};
}

void GraphNavigator::UpdatePictures()
{
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        if (QWidget* picture = m_pictures[i].data()) {
            // The signal goes out before update, so a picture refreshes its description before it
            // repaints.
            emit pictureChanged(static_cast<int>(i));
            picture->update();
        }
    }
}
