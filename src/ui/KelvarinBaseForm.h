#pragma once

#include "DevicePanel.h"
#include "HostedDataWindow.h"

#include <QWidget>
#include <functional>

class ApplicationCore;
class QGroupBox;
class QPushButton;

// The painted status block of the device panel: the lines of DevicePanel::PanelStateOf, or
// its notice centred. Its accessible description says what it shows.
class KelvarinStatusPicture : public QWidget {
    Q_OBJECT

public:
    explicit KelvarinStatusPicture(QWidget* parent = nullptr);
    void SetState(const DevicePanel::PanelState& state);
    const DevicePanel::PanelState& state() const { return m_state; }
    // Where a line's label ends and its value starts, in pixels.
    int LabelRight() const;
    int ValueLeft() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont BlockFont() const;
    DevicePanel::PanelState m_state;
};

// The device panel: the logger's state and the operations its state allows. There is one
// for the whole run; closing it only hides it.
class KelvarinBaseForm : public QWidget, public DevicePanelView {
    Q_OBJECT

public:
    // The panel of the logger of `core`. `connected` tells whether a logger is attached; by
    // default whether the core knows the device type of an adapter.
    explicit KelvarinBaseForm(ApplicationCore& core, std::function<bool()> connected = {},
                              QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    void DevicePanelSetEnabled(bool enabled) override;
    void UpdateKelvarinInfomation() override;

    bool settingsUnfolded() const { return m_unfolded; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyLogArea(const DevicePanel::LogArea& area);
    void SetUnfolded(bool unfolded);
    void FitToContents();
    void LogCommand0Click();
    void LogCommand1Click();
    void RealCommandClick();

    ApplicationCore& m_core;
    std::function<bool()> m_connected;
    KelvarinStatusPicture* m_picture;
    QPushButton* m_infoCommand;
    QGroupBox* m_logFrame;
    QPushButton* m_logCommand[2];
    QGroupBox* m_realFrame;
    QPushButton* m_realCommand;
    QPushButton* m_settingCommand;
    QGroupBox* m_settingFrame;
    QPushButton* m_clockSetCommand;
    bool m_unfolded = false;
};
