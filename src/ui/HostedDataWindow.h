#pragma once

#include "FrontEnd.h"

#include <QSize>

#include <functional>

class QWidget;

// What the main window needs of a data window: the core's DataWindow, the widget it hosts
// in its work area, and the save question. The caption is DataWindow::Caption().
class HostedDataWindow : public DataWindow {
public:
    // The window's widget. It has no parent when made; the main window hosts it and owns it
    // from then on, and deleting the widget deletes the data window.
    virtual QWidget* Widget() = 0;
    // Asked once before the window closes, by the user or because the program ends: true
    // when it may close (the data were saved, or the user chose not to save). The window
    // does not ask again in its own close event.
    virtual bool FileSaveCheck() = 0;
    // The least size of the window's content that shows it without scrolling; the main
    // window places new and arranged windows beside the panel only where this fits.
    virtual QSize LeastContentSize() const { return {}; }
    // The temperature unit setting changed (1 Fahrenheit, else Celsius): the window shows its
    // temperatures in the new unit.
    virtual void ShowTempMode(int /*tempMode*/) {}
};

// Set on a hosted window's frame (a QSize) by the main window when tiling or cascading gave
// it that size: a size that only arranging gave is not the one future windows start with.
inline constexpr char ArrangedSizeProperty[] = "kelvarinArrangedSize";

// Makes a new, still hidden data window; nullptr when none can be made.
using DataWindowFactory = std::function<HostedDataWindow*()>;

// The logger's device panel as the main window hosts it.
class DevicePanelView {
public:
    virtual ~DevicePanelView() = default;
    // The panel's widget, hosted and owned like a data window's; closing it only hides it.
    virtual QWidget* Widget() = 0;
    virtual void DevicePanelSetEnabled(bool enabled) = 0;
    virtual void UpdateKelvarinInfomation() = 0;
};
