#include "WindowPlacement.h"

#include "HostedDataWindow.h"
#include "MainFormGeometry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <utility>

WindowPlacement::WindowPlacement(QMdiArea& area, LeastContentSize leastContent)
    : m_area(area)
    , m_leastContent(std::move(leastContent))
{
}

void WindowPlacement::SetPanel(QMdiSubWindow* panel)
{
    m_panel = panel;
}

std::optional<QRect> WindowPlacement::PanelRect() const
{
    if (!m_panel || !m_panel->isVisible() || m_panel->isMinimized())
        return std::nullopt;
    return m_panel->geometry();
}

QSize WindowPlacement::LeastWindowSize(QMdiSubWindow* window) const
{
    const QSize least = m_leastContent ? m_leastContent(window) : QSize();
    if (!least.isValid() || window->widget() == nullptr)
        return window->minimumSizeHint();
    // The frame and title bar around the content.
    const QSize frame = window->size() - window->widget()->size();
    return least + frame.expandedTo(QSize(0, 0));
}

QSize WindowPlacement::LeastWindowSize(const QList<QMdiSubWindow*>& windows) const
{
    QSize least(1, 1);
    for (QMdiSubWindow* window : windows)
        least = least.expandedTo(LeastWindowSize(window));
    return least;
}

int WindowPlacement::CascadeStep(QMdiSubWindow* window)
{
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 4;
}

void WindowPlacement::PlaceNew(QMdiSubWindow* window) const
{
    const QRect area = m_area.viewport()->rect();
    const QSize least = LeastWindowSize(window);
    const std::optional<QRect> panel = PanelRect();
    const QRect free = MainFormGeometry::FreeArea(area, panel, least);
    // No new window hides another one's title bar by lying exactly over it.
    QList<QPoint> taken;
    if (panel)
        taken.append(panel->topLeft());
    for (QMdiSubWindow* sub : m_area.subWindowList()) {
        if (sub != window && sub != m_panel && sub->isVisible() && !sub->isMinimized())
            taken.append(sub->pos());
    }
    window->setGeometry(MainFormGeometry::NewWindowRect(window->size(), free, least, CascadeStep(window), taken));
}

void WindowPlacement::KeepBesidePanel(const QSize& oldPanelSize) const
{
    const std::optional<QRect> panel = PanelRect();
    if (!panel || !oldPanelSize.isValid())
        return;
    // The panel grows when the logger's state arrives: windows placed beside it move along.
    const QRect before(panel->topLeft(), oldPanelSize);
    const QRect area = m_area.viewport()->rect();
    for (QMdiSubWindow* window : ArrangedWindows()) {
        if (window->isMaximized() || before.intersects(window->geometry()) || !panel->intersects(window->geometry()))
            continue;
        // Beside the panel while there is room, else over it, never smaller than the content.
        const QSize least = LeastWindowSize(window);
        const QRect free = MainFormGeometry::FreeArea(area, panel, least);
        window->setGeometry(
            MainFormGeometry::PlaceInside(window->size().expandedTo(least), free, window->pos() - free.topLeft()));
    }
}

QList<QMdiSubWindow*> WindowPlacement::ArrangedWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (sub != m_panel && sub->isVisible() && !sub->isMinimized())
            windows.append(sub);
    }
    return windows;
}

std::optional<QRect> WindowPlacement::ArrangePanel() const
{
    std::optional<QRect> panel = PanelRect();
    if (!panel)
        return panel;
    if (m_panel->isMaximized())
        m_panel->showNormal();
    // The fixed-size panel keeps its size at the top left; the other windows share the rest.
    m_panel->move(m_area.viewport()->rect().topLeft());
    return m_panel->geometry();
}

void WindowPlacement::Tile() const
{
    const QList<QMdiSubWindow*> windows = ArrangedWindows();
    const std::optional<QRect> panel = ArrangePanel();
    if (windows.isEmpty())
        return;
    const std::optional<QList<QRect>> tiles = MainFormGeometry::TileRects(
        static_cast<int>(windows.size()), m_area.viewport()->rect(), panel, LeastWindowSize(windows));
    // Windows squeezed below their least size would show scroll bars instead of data.
    if (!tiles) {
        Cascade();
        return;
    }
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(tiles->at(i));
        window->setProperty(ArrangedSizeProperty, window->size());
    }
}

void WindowPlacement::Cascade() const
{
    const QList<QMdiSubWindow*> windows = ArrangedWindows();
    const std::optional<QRect> panel = ArrangePanel();
    if (windows.isEmpty())
        return;
    const QSize least = LeastWindowSize(windows);
    const QRect area = MainFormGeometry::FreeArea(m_area.viewport()->rect(), panel, least);
    const int step = CascadeStep(windows.front());
    const auto count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(MainFormGeometry::CascadeRect(i, count, area, step, least));
        window->setProperty(ArrangedSizeProperty, window->size());
        window->raise();
    }
    m_area.setActiveSubWindow(windows.back());
    windows.back()->raise();
}
