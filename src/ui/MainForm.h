#pragma once

#include "HostedDataWindow.h"
#include "WindowPlacement.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class ApplicationCore;
class MessageForm;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class RecordingFiles;

// The main window: the work area with the device panel and the data windows, the menus,
// file drops, and its own size and position kept in the settings.
class MainForm : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int WindowItemCount = 10;

    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // The logger's core: the windows it makes belong to it, and the window shows its status.
    void SetCore(ApplicationCore& core);
    void SetDataWindowFactory(DataWindowFactory factory);
    // The panel is shown in the work area and listed first in the Window menu while visible.
    void SetDevicePanel(DevicePanelView* panel);
    DevicePanelView* devicePanel() const { return m_panel; }

    // A new data window from the factory, hosted hidden in the work area (it shows itself);
    // it belongs to the logger of the main window.
    HostedDataWindow* CreateDataWindow();
    // The same for a window of no logger: a file's.
    HostedDataWindow* HostDataWindow();
    QList<HostedDataWindow*> dataWindows() const;

    // While the core runs a download or a file load, the work area and the menus are off;
    // the dialogs of the work itself stay usable.
    void SetWorkEnabled(bool enabled);
    void BringToFront();
    MessageForm& messageForm();
    void CloseProgress();
    // The logger line of the status bar.
    void ShowLoggerStatus();
    // What opens the maker's web page: the desktop's browser unless a test puts another.
    // False when no browser could be started.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // Opens CSV files inside one progress bracket, as a drop does (see RecordingFiles), with
    // or without a logger. Files that come while a download or another load runs wait for
    // its end.
    void OpenFiles(const QStringList& paths);

    // Rebuilds the Window menu's list: when the menu opens, when the active window changes
    // and when the logger's windows come or go.
    void WindowCheck();
    // The child windows the Window menu lists: the visible device panel, the data windows in
    // creation order, the active one moved to the front.
    QList<QMdiSubWindow*> LoadWindowsCollect() const;
    QString CaptionOf(QMdiSubWindow* window) const;
    // The Window menu's Tile and Cascade (see WindowPlacement).
    void TileSideBySide();
    void Cascade();

    QMdiArea* mdiArea() const { return m_mdi; }
    QMenu* windowMenu() const { return m_windowMenu; }
    QAction* settingItem() const { return m_settingItem; }

    void MainFormSizeLoad();
    void MainFormSizeSave() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The restored size is that of the inside: once the frame is known, the window shrinks
    // and moves so that the frame too lies on the screen's work area.
    void KeepFrameOnScreen();
    QMargins FrameMargins() const;
    void MenuCreate();
    void WindowMenuUpdate(const QList<QMdiSubWindow*>& windows);
    void windowItemClicked(int index);
    void showWindowSelect();
    void showSetting();
    void ShowTempMode(int tempMode);
    void showVersion();
    void OpenWebPage();
    void showDevicePanel();
    void bringWindowToFront(QMdiSubWindow* window, bool restore);
    bool acceptsDrop(const QMimeData* data) const;
    // A new data window, placed, is made the active window once the work area is usable.
    void PlaceNewWindow(QMdiSubWindow* window);
    void ActivatePending();

    ApplicationCore* m_core = nullptr;
    DataWindowFactory m_factory;
    DevicePanelView* m_panel = nullptr;
    QPointer<QMdiSubWindow> m_panelWindow;
    QMdiArea* m_mdi;
    WindowPlacement m_placement;
    QPointer<MessageForm> m_messageForm;
    QLabel* m_loggerLabel = nullptr;
    UrlOpener m_urlOpener;
    RecordingFiles* m_files = nullptr;

    QMenu* m_windowMenu = nullptr;
    QAction* m_settingItem = nullptr;
    QAction* m_panelItem = nullptr;
    QAction* m_windowSeparator = nullptr;
    QAction* m_windowItems[WindowItemCount] = {};
    QAction* m_windowSelectItem = nullptr;
    QList<QPointer<QMdiSubWindow>> m_listed;
    QPointer<QMdiSubWindow> m_pendingActive;
    bool m_workEnabled = true;
    bool m_keepFrameOnScreen = true;
    QStringList m_waitingFiles;
};
