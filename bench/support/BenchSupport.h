#pragma once

#include "FrontEnd.h"

#include <functional>

// The core's front end in a benchmark: no windows, messages and panel redraws counted; data
// windows come from `createWindow` (none without it).
class QuietFrontEnd : public FrontEnd {
public:
    void MessageOk(const QString&, const QString&) override { ++messages; }
    bool MessageYesNo(const QString&, const QString&) override
    {
        ++messages;
        return false;
    }
    void DevicePanelSetEnabled(bool enabled) override { panelEnabled = enabled; }
    void UpdateKelvarinInfomation() override { ++redraws; }
    void MainWindowSetEnabled(bool) override {}
    void MainWindowToFront() override {}
    void MainWindowToBack() override {}
    void Disp_ProgressRatio(double, const QString&, const QString&) override {}
    void ProgressClose() override {}
    DataWindow* CreateDataWindow() override { return createWindow ? createWindow() : nullptr; }

    std::function<DataWindow*()> createWindow;
    int messages = 0;
    int redraws = 0;
    bool panelEnabled = true;
};

// Serves events until `done` holds; false when `limitMs` passed first.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 120000);

// User and system CPU time of this process so far.
double ProcessCpuSeconds();

// The main() of a benchmark program: settings and journals in temporary folders, a Qt
// application, `setUp`, then the benchmarks the command line selects.
int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {});
