#pragma once

#include "FrontEnd.h"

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
};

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
