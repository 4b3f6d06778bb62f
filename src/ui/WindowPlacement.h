#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QMdiArea;
class QMdiSubWindow;

// Where the windows of the work area go: a new data window in the free part beside or below
// the device panel, windows that keep beside the panel as it grows, and the Tile and Cascade
// arrangements. Every window of the area but the panel counts as a data window.
class WindowPlacement {
public:
    // The least size of a window's content that shows it without scrolling; invalid when it
    // has none (its frame's least size counts then).
    using LeastContentSize = std::function<QSize(QMdiSubWindow*)>;

    WindowPlacement(QMdiArea& area, LeastContentSize leastContent);

    // The fixed-size panel, placed at the top left by the arrangements; nullptr for none.
    void SetPanel(QMdiSubWindow* panel);

    // A new window wholly inside the free area, on a cascade step no other window holds.
    void PlaceNew(QMdiSubWindow* window) const;
    // The panel grew from `oldPanelSize`: windows it now reaches into, which lay beside it
    // before, move beside it again where there is room.
    void KeepBesidePanel(const QSize& oldPanelSize) const;
    // A grid of columns beside and below the panel, each window at least its least size;
    // cascaded when they do not fit.
    void Tile() const;
    // Each window a title bar further right and down, the last one active.
    void Cascade() const;

private:
    std::optional<QRect> PanelRect() const;
    QList<QMdiSubWindow*> ArrangedWindows() const;
    // Puts the panel at the top left; its place, while it is shown.
    std::optional<QRect> ArrangePanel() const;
    QSize LeastWindowSize(QMdiSubWindow* window) const;
    QSize LeastWindowSize(const QList<QMdiSubWindow*>& windows) const;
    static int CascadeStep(QMdiSubWindow* window);

    QMdiArea& m_area;
    LeastContentSize m_leastContent;
    QPointer<QMdiSubWindow> m_panel;
};
