#pragma once

#include "ApplicationCore.h"
#include "CommandZEQ02001.h"
#include "FrontEnd.h"

// A protocol object of its own for one input, reporting to a front end that shows nothing.
class FuzzProtocol {
public:
    CommandZEQ02001& protocol() { return m_protocol; }

private:
    class SilentFrontEnd : public FrontEnd {
    public:
        void MessageOk(const QString&, const QString&) override {}
        bool MessageYesNo(const QString&, const QString&) override { return false; }
        void DevicePanelSetEnabled(bool) override {}
        void UpdateKelvarinInfomation() override {}
        void MainWindowSetEnabled(bool) override {}
        void MainWindowToFront() override {}
        void MainWindowToBack() override {}
        void Disp_ProgressRatio(double, const QString&, const QString&) override {}
        void ProgressClose() override {}
        DataWindow* CreateDataWindow() override { return nullptr; }
    };

    SilentFrontEnd m_frontEnd;
    ApplicationCore m_core{m_frontEnd};
    CommandZEQ02001 m_protocol{m_core};
};
