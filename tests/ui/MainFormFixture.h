#pragma once

#include "TestPrinters.h"
#include "UiTestSupport.h"

#include "ApplicationCore.h"
#include "GuiFrontEnd.h"
#include "MainForm.h"
#include "Settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A logger that counts as attached: a real-time window opens only for one.
class AttachedLogger : public DeviceProtocol {
public:
    explicit AttachedLogger(ApplicationCore& core)
        : m_core(core)
    {
        m_core.RegisterDeviceProtocol(QStringLiteral("ZEQ02001"), this);
        m_core.SetDeviceTypeSource([] { return QStringLiteral("ZEQ02001"); });
    }
    ~AttachedLogger() override
    {
        m_core.SetDeviceTypeSource({});
        m_core.RegisterDeviceProtocol(QStringLiteral("ZEQ02001"), nullptr);
    }
    void ModeCommandSet(quint16) override {}
    void ModeResult(const QStringList&) override {}

private:
    ApplicationCore& m_core;
};

// A main window wired to a core as the program wires it, with its own settings folder,
// test data windows and dialogs that answer at once. The core is the fixture's own until a
// test hands the window a session's.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override { Settings::SetStorageFolder(settingsFolder.path()); }

    void TearDown() override
    {
        ownCore.reset();
        frontEnd.reset();
        mainForm.reset();
        Settings::SetStorageFolder(QString());
    }

    MainForm& Start()
    {
        mainForm = std::make_unique<MainForm>();
        frontEnd = std::make_unique<GuiFrontEnd>(*mainForm);
        ownCore = std::make_unique<ApplicationCore>(*frontEnd);
        UseCore(*ownCore);
        mainForm->SetDataWindowFactory(windows.factory());
        mainForm->show();
        mainForm->activateWindow();
        return *mainForm;
    }

    // A data window opened through the core, as a download or a file opens one.
    TestDataWindow* OpenWindow()
    {
        core().DataFormOpen({{11.0, 20.5}}, {0.0, 40000.0}, {0}, 2, {});
        return windows.made.isEmpty() ? nullptr : windows.made.last().data();
    }

    ApplicationCore& core() const { return *m_core; }
    // The core the main window works with from now on.
    void UseCore(ApplicationCore& core)
    {
        m_core = &core;
        mainForm->SetCore(core);
    }
    // Back to the fixture's own core, before a session's goes.
    void UseOwnCore()
    {
        UseCore(*ownCore);
        frontEnd->SetDetection(nullptr);
    }

    static QMdiSubWindow* HostOf(QWidget* window)
    {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    }

    template <typename T>
    T* Find(const QString& name) const
    {
        return mainForm->findChild<T*>(name);
    }

    QTemporaryDir settingsFolder;
    ScriptedDialogs dialogs;
    TestWindowFactory windows;
    std::unique_ptr<MainForm> mainForm;
    std::unique_ptr<GuiFrontEnd> frontEnd;
    std::unique_ptr<ApplicationCore> ownCore;
    ApplicationCore* m_core = nullptr;
};
