/*
 * A widget showing one channel. It draws the navigator's prerendered image and paints the limit
 * lines, the focus frame and either the drag box or the read-out over it. It forwards mouse, wheel
 * and key input to the GraphNavigator in graph coordinates. It registers with the navigator when
 * constructed and refreshes its accessible name and description whenever the navigator signals a
 * change to its channel. When the image does not match the widget's device size and pixel ratio,
 * it paints the background and asks the navigator for one gathered redraw of all channels.
 */
#include "GraphPicture.h"

#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "LangageSet.h"
#include "LimitLines.h"
#include "NumberFormat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

namespace {

QString Value(double value)
{
    // Formats with the pattern held in the language set's TwoDecimals message.
    return NumberFormat::Pattern(value, LangageSet::GetMessageText(Msg::TwoDecimals));
}

} // namespace

GraphPicture::GraphPicture(GraphNavigator& navigator, int channel, QWidget* parent)
    : QWidget(parent), m_navigator(navigator), m_channel(channel)
{
    setObjectName(QStringLiteral("GraphPicture_%1").arg(channel));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Graph"));
    m_navigator.SetPicture(channel, this);
    // Every picture receives every pictureChanged, so the channel check keeps each picture to its
    // own channel.
    connect(&m_navigator, &GraphNavigator::pictureChanged, this, [this](int changed) {
        if (changed == m_channel)
            UpdateDescription();
    });
    UpdateDescription();
}

QSize GraphPicture::sizeHint() const
{
    return {600, 200};
}

QSize GraphPicture::minimumSizeHint() const
{
    return {200, 100};
}

void GraphPicture::UpdateDescription()
{
    const DataSet& data = m_navigator.Data();
    // Before the data have a channel for this picture, the name and description stay as they were.
    if (m_channel < 0 || static_cast<std::size_t>(m_channel) >= data.channels.size())
        return;
    const ChannelData& channel = data.channels[static_cast<std::size_t>(m_channel)];
    const ChannelView& view = channel.view;
    // A window may make its pictures before its data arrive: the name follows the data.
    setAccessibleName(DataGraph::ChannelName(view) + QStringLiteral(" graph"));
    QString text = QStringLiteral("%1, %2 samples").arg(DataGraph::ChannelName(view)).arg(data.sample_count);
    // view_min_index 0 stands for an empty view; otherwise both indices point into the channel's
    // values.
    if (view.view_min_index != 0) {
        text += QStringLiteral("; in view: minimum %1, maximum %2, average %3")
                    .arg(Value(channel.values[static_cast<std::size_t>(view.view_min_index)]),
                         Value(channel.values[static_cast<std::size_t>(view.view_max_index)]),
                         Value(view.view_average));
    } else {
        text += QStringLiteral("; no sample in view");
    }
    setAccessibleDescription(text);
}

QPointF GraphPicture::GraphPoint(QPointF position) const
{
    const ChannelView& view = m_navigator.Data().channels[static_cast<std::size_t>(m_channel)].view;
    // Maps widget pixels to graph coordinates with the same scale the painting uses, at the
    // widget's current size.
    return DataGraph::ScaleOf(m_navigator.Dates(), view, QSizeF(size())).ToGraph(position);
}

void GraphPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const DataSet& data = m_navigator.Data();
    // A channel beyond the data shows only the background; a negative channel converts to a huge
    // size and also takes this branch.
    if (static_cast<std::size_t>(m_channel) >= data.channels.size()) {
        painter.fillRect(rect(), DataGraph::BackgroundColour);
        return;
    }
    const ChannelView& view = data.channels[static_cast<std::size_t>(m_channel)].view;
    const QImage& snapshot = view.graph_image;
    // Three cases make the snapshot unusable: no image yet, a device size other than the widget
    // needs, or another pixel ratio.
    if (snapshot.isNull() || snapshot.size() != DataGraph::PictureDeviceSize(size(), devicePixelRatioF())
        || !qFuzzyCompare(snapshot.devicePixelRatio(), devicePixelRatioF())) {
        // A new size or screen density: render again for it, show black meanwhile.
        painter.fillRect(rect(), DataGraph::BackgroundColour);
        m_navigator.ScheduleRedrawAll();
        return;
    }
    // The image is drawn into the logical rectangle, and its own pixel ratio maps its device
    // pixels onto it.
    painter.drawImage(QRectF(rect()), snapshot);
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(m_navigator.Dates(), view, QSizeF(size()));
    // The overlays need a valid scale; without one only the image is shown.
    if (!scale.IsValid())
        return;
    LimitLines::Draw(painter, scale, m_navigator.Dates(), view, data.channels[static_cast<std::size_t>(m_channel)].limits);
    if (hasFocus()) {
        // The keyboard's place: a dotted frame inside the picture's edge.
        painter.setPen(QPen(DataGraph::TextColour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The 0.5 offsets put the 1-pixel pen on pixel centres, so the whole frame lies inside the
        // widget.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -1.5));
    }
    // The drag box is shown only in the channel being dragged, and while any drag runs no picture
    // shows a read-out.
    if (m_navigator.IsDragging(m_channel))
        GraphNavigation::DrawDragBox(painter, scale, m_navigator.DragFrom(), m_navigator.DragTo());
    else if (m_navigator.ReadOutSample() != 0 && !m_navigator.State().drag.dragging)
        GraphNavigation::DrawReadOut(painter, data, m_navigator.Dates(), m_channel, m_navigator.ReadOutSample(), scale);
}

void GraphPicture::resizeEvent(QResizeEvent*)
{
    // Any resize makes the snapshot the wrong size, so a redraw is scheduled; many resizes in one
    // event-loop turn still give one redraw.
    m_navigator.ScheduleRedrawAll();
}

void GraphPicture::mousePressEvent(QMouseEvent* event)
{
    m_navigator.MousePress(m_channel, GraphPoint(event->position()));
}

void GraphPicture::mouseMoveEvent(QMouseEvent* event)
{
    m_navigator.MouseMove(m_channel, GraphPoint(event->position()));
}

void GraphPicture::mouseReleaseEvent(QMouseEvent* event)
{
    m_navigator.MouseRelease(m_channel, GraphPoint(event->position()));
}

void GraphPicture::wheelEvent(QWheelEvent* event)
{
    // One notch is 120 eighths of a degree; the wheel away from the user zooms in.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0) {
        event->ignore();
        return;
    }
    // With Ctrl the wheel zooms this channel's value axis instead of the time axis.
    m_navigator.WheelZoom(m_channel, GraphPoint(event->position()), steps,
                          event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void GraphPicture::keyPressEvent(QKeyEvent* event)
{
    using GraphNavigation::Operation;
    // Keys drive only the time axis; Step ignores them while navigation is off or a drag runs.
    switch (event->key()) {
    case Qt::Key_Left:
        m_navigator.Step(Operation::ScrollEarlier);
        break;
    case Qt::Key_Right:
        m_navigator.Step(Operation::ScrollLater);
        break;
    case Qt::Key_Plus:
    // Equal is taken as well as Plus, so "+" works whether or not Shift is held.
    case Qt::Key_Equal:
        m_navigator.Step(Operation::DateZoomIn);
        break;
    case Qt::Key_Minus:
        m_navigator.Step(Operation::DateZoomOut);
        break;
    default:
        // Other keys go to the base class, which leaves them to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GraphPicture::focusInEvent(QFocusEvent* event)
{
    // Repainting makes the dotted focus frame appear or disappear.
    QWidget::focusInEvent(event);
    update();
}

void GraphPicture::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
