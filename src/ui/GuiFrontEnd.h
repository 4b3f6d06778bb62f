#pragma once

#include "FrontEnd.h"

class AdapterDetection;
class MainForm;

// The windows as the core's front end: messages owned by the main window (a connection
// failure with the reasons found for it), the device panel (when there is one), the main
// window's work area, the progress dialog and new data windows in the work area.
class GuiFrontEnd : public FrontEnd {
public:
    explicit GuiFrontEnd(MainForm& mainForm);

    // The adapter of the logger whose connection failures the messages explain.
    void SetDetection(const AdapterDetection* detection) { m_detection = detection; }

    void MessageOk(const QString& text, const QString& title) override;
    void MessageInfo(const QString& text, const QString& title) override;
    bool MessageYesNo(const QString& text, const QString& title) override;
    QuestionAnswer MessageYesNoCancel(const QString& text, const QString& title) override;
    void DevicePanelSetEnabled(bool enabled) override;
    void UpdateKelvarinInfomation() override;
    void MainWindowSetEnabled(bool enabled) override;
    void MainWindowToFront() override;
    // A tool window of the main window already stays above it.
    void MainWindowToBack() override {}
    void Disp_ProgressRatio(double rate, const QString& message, const QString& msgTitle) override;
    void ProgressClose() override;
    void ProgressCancelOffer(std::function<void()> cancel) override;
    DataWindow* CreateDataWindow() override;

private:
    QString explained(const QString& text) const;

    MainForm& m_mainForm;
    const AdapterDetection* m_detection = nullptr;
};
