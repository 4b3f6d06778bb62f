/*
 * Runs the main window: a QMdiArea hosting the device panel in a PanelHost and each data window in
 * a DataWindowHost, plus menus, a logger status line, file drops and a stored window geometry.
 * Data windows come from the factory through HostDataWindow and stay hidden until they show
 * themselves. On their first show, m_placement places them and they become the pending active
 * window. WindowCheck rebuilds the numbered Window menu list and m_listed whenever a window is
 * activated, the core reports a change, a data frame is destroyed, or the menu opens.
 * SetWorkEnabled turns the menus, the work area and drops on or off; files that arrive while work
 * is off wait in m_waitingFiles. The geometry is read from Settings in twips at construction,
 * written back on close, and kept on screen with MainFormGeometry::Fit.
 */
#include "MainForm.h"

#include "AppSettingForm.h"
#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "DialogBackend.h"
#include "File.h"
#include "HardStatus.h"
#include "LangageSet.h"
#include "MainFormGeometry.h"
#include "MessageForm.h"
#include "Module_Dialog.h"
#include "ProgramIcon.h"
#include "RecordingFiles.h"
#include "Settings.h"
#include "Twips.h"
#include "VersionForm.h"
#include "WindowSelectForm.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>

namespace {

QString Text(int index)
{
    return LangageSet::GetMessageText(index);
}

// The accessible name of a menu item: its caption without the accelerator mark.
QString Plain(QString caption)
{
    // "(&X)" marks are removed whole, then any remaining "&", so "Files (&F)" and "&Files" both
    // become "Files".
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

QAction* Item(QMenu* menu, const QString& name, int text)
{
    QAction* action = menu->addAction(Text(text));
    action->setObjectName(name);
    return action;
}

// A data window in the work area. It asks its save question before it closes.
class DataWindowHost : public QMdiSubWindow {
public:
    DataWindowHost(HostedDataWindow* window, std::function<void(DataWindowHost*)> firstShown)
        : m_window(window), m_firstShown(std::move(firstShown))
    {
        // Closing deletes the frame, and with it the hosted widget and so the data window.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("DataFormWindow"));
    }
    HostedDataWindow* window() const { return m_window; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMdiSubWindow::showEvent(event);
        // The callback is cleared before it runs, so later shows never place the window again.
        if (m_firstShown)
            std::exchange(m_firstShown, nullptr)(this);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // When the user keeps the data open, the close is ignored and the window stays.
        if (!m_window->FileSaveCheck()) {
            event->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(event);
    }

private:
    HostedDataWindow* m_window;
    std::function<void(DataWindowHost*)> m_firstShown;
};

// The device panel lives as long as the program: closing it hides it.
class PanelHost : public QMdiSubWindow {
public:
    PanelHost() { setObjectName(QStringLiteral("KelvarinBaseFormWindow")); }

protected:
    void changeEvent(QEvent* event) override
    {
        QMdiSubWindow::changeEvent(event);
        // The work area maximises a window activated after a maximised one; the panel has
        // a fixed size and stays as it is.
        if (event->type() == QEvent::WindowStateChange && isMaximized())
            QTimer::singleShot(0, this, [this] {
                if (isMaximized())
                    showNormal();
            });
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Ignored and hidden, so the panel and its widget survive; showDevicePanel shows it again.
        event->ignore();
        hide();
    }
};

QScreen* ScreenFor(const QRect& rect)
{
    // The screen under the rectangle's centre, else the primary one. The result can be null when
    // there is no screen at all, and callers check for that.
    if (QScreen* screen = QGuiApplication::screenAt(rect.center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

MainForm::MainForm(QWidget* parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
    , m_placement(*m_mdi, [](QMdiSubWindow* window) {
        auto* host = dynamic_cast<DataWindowHost*>(window);
        return host != nullptr ? host->window()->LeastContentSize() : QSize();
    })
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(ProgramIcon());
    setWindowTitle(ApplicationStatus::GetAppTitle() + QLatin1Char(' ')
                   + ApplicationStatus::GetAppVersion());
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setAccessibleName(QStringLiteral("Windows"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    setAcceptDrops(true);
    m_mdi->viewport()->setAcceptDrops(true);
    // Drags over the work area arrive at its viewport; the filter forwards them to the window's
    // drag handlers.
    m_mdi->viewport()->installEventFilter(this);

    m_loggerLabel = new QLabel(this);
    m_loggerLabel->setObjectName(QStringLiteral("LoggerStatusLabel"));
    statusBar()->addWidget(m_loggerLabel, 1);
    // With no core set yet, this shows the not-connected text.
    ShowLoggerStatus();

    // Made before MenuCreate, which connects the Open item to it.
    m_files = new RecordingFiles(*this);
    MainFormSizeLoad();
    MenuCreate();

    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainForm::WindowCheck);
    // Starts with an empty window list.
    WindowCheck();
}

MainForm::~MainForm()
{
    // The work area's windows go before this window's members, and their going must not
    // call back into a window that is half destroyed.
    disconnect(m_mdi, nullptr, this, nullptr);
    delete m_mdi;
}

void MainForm::SetCore(ApplicationCore& core)
{
    // Drops the previous core's connections, so only one core's notices reach this window.
    if (m_core)
        disconnect(m_core, nullptr, this, nullptr);
    m_core = &core;
    // Queued: a window that goes tells it from its destructor, while its frame still lists it.
    connect(m_core, &ApplicationCore::windowsChanged, this, &MainForm::WindowCheck, Qt::QueuedConnection);
}

void MainForm::SetDataWindowFactory(DataWindowFactory factory)
{
    m_factory = std::move(factory);
}

void MainForm::SetDevicePanel(DevicePanelView* panel)
{
    // Deleting the old host also deletes the widget it owns.
    if (m_panelWindow)
        delete m_panelWindow;
    m_placement.SetPanel(nullptr);
    m_panel = panel;
    if (m_panel != nullptr) {
        auto* host = new PanelHost;
        // A fixed window: no minimise or maximise box.
        host->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint);
        host->setWidget(m_panel->Widget());
        m_mdi->addSubWindow(host);
        m_panelWindow = host;
        m_placement.SetPanel(host);
        // Watched for resizes so the placement can keep other windows beside the panel.
        host->installEventFilter(this);
        host->show();
    }
    // The panel item can be used only while a panel is set.
    m_panelItem->setEnabled(m_panel != nullptr);
    WindowCheck();
}

HostedDataWindow* MainForm::CreateDataWindow()
{
    HostedDataWindow* window = HostDataWindow();
    // Without a core, the window is hosted but not adopted.
    if (window != nullptr && m_core)
        m_core->Adopt(window);
    return window;
}

HostedDataWindow* MainForm::HostDataWindow()
{
    // With no factory, or a factory that makes nothing, no frame is added.
    if (!m_factory)
        return nullptr;
    HostedDataWindow* window = m_factory();
    if (window == nullptr)
        return nullptr;
    auto* host = new DataWindowHost(window, [this](DataWindowHost* shown) { PlaceNewWindow(shown); });
    host->setWidget(window->Widget());
    m_mdi->addSubWindow(host);
    // A file's window has no logger to tell of its going: the list is made again once its
    // frame has gone.
    connect(host, &QObject::destroyed, this, &MainForm::WindowCheck, Qt::QueuedConnection);
    // The window shows itself once it holds its data.
    host->hide();
    return window;
}

QList<HostedDataWindow*> MainForm::dataWindows() const
{
    QList<HostedDataWindow*> windows;
    // In creation order, with the panel left out.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* host = dynamic_cast<DataWindowHost*>(sub))
            windows.append(host->window());
    }
    return windows;
}

void MainForm::SetWorkEnabled(bool enabled)
{
    m_workEnabled = enabled;
    menuBar()->setEnabled(enabled);
    m_mdi->setEnabled(enabled);
    // A new window whose activation waited while work was off is activated now.
    if (enabled)
        ActivatePending();
    if (enabled && !m_waitingFiles.isEmpty()) {
        // After the running work has closed its progress.
        QTimer::singleShot(0, this, [this] { OpenFiles(std::exchange(m_waitingFiles, {})); });
    }
}

void MainForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // Also activates a new window that was waiting for activation.
    ActivatePending();
}

void MainForm::PlaceNewWindow(QMdiSubWindow* window)
{
    m_placement.PlaceNew(window);
    // Activation waits until work is enabled, and ActivatePending clears this once done.
    m_pendingActive = window;
    if (m_workEnabled)
        ActivatePending();
}

void MainForm::ActivatePending()
{
    QMdiSubWindow* window = m_pendingActive;
    // The pending window is kept until the area is enabled and the window is visible.
    if (window == nullptr || !m_mdi->isEnabled() || !window->isVisible())
        return;
    m_pendingActive = nullptr;
    bringWindowToFront(window, true);
    // The focus the work area would give back on activation is the new window's.
    if (QWidget* content = window->widget())
        content->setFocus(Qt::ActiveWindowFocusReason);
    WindowCheck();
}

MessageForm& MainForm::messageForm()
{
    // Created on first use, with this window as its parent.
    if (!m_messageForm)
        m_messageForm = new MessageForm(this);
    return *m_messageForm;
}

void MainForm::CloseProgress()
{
    if (m_messageForm)
        m_messageForm->ProgressClose();
}

void MainForm::ShowLoggerStatus()
{
    const HardStatus status = m_core ? m_core->GetHardStatus() : HardStatus{};
    QString line = Text(Msg::Unconnection);
    // With no model, the line says the logger is not connected; otherwise it gives the model, then
    // two spaces and the trimmed recognition name when there is one.
    if (!status[StatusSlot::Model].isEmpty()) {
        line = status[StatusSlot::Model].toText();
        const QString name = status[StatusSlot::RecognitionName].toText().trimmed();
        if (!name.isEmpty())
            line += QStringLiteral("  ") + name;
    }
    m_loggerLabel->setText(line);
    m_loggerLabel->setAccessibleName(line);
}

void MainForm::MenuCreate()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(Text(Msg::FileMenu));
    file->setObjectName(QStringLiteral("MenuMain_0"));
    QAction* open = Item(file, QStringLiteral("MenuSub_0_0"), Msg::Open);
    open->setShortcut(QKeySequence::Open);
    file->addSeparator()->setObjectName(QStringLiteral("MenuSub_0_1"));
    QAction* end = Item(file, QStringLiteral("MenuSub_0_2"), Msg::EndItem);
    connect(open, &QAction::triggered, m_files, &RecordingFiles::OpenChosen);
    connect(end, &QAction::triggered, this, &QWidget::close);

    QMenu* tool = bar->addMenu(Text(Msg::ToolMenu));
    tool->setObjectName(QStringLiteral("MenuMain_1"));
    m_settingItem = Item(tool, QStringLiteral("MenuSub_1_0"), Msg::SettingItem);
    connect(m_settingItem, &QAction::triggered, this, &MainForm::showSetting);

    m_windowMenu = bar->addMenu(Text(Msg::WindowMenu));
    m_windowMenu->setObjectName(QStringLiteral("MenuMain_2"));
    QAction* tile = Item(m_windowMenu, QStringLiteral("MenuSub_2_0"), Msg::TileSideBySide);
    QAction* cascade = Item(m_windowMenu, QStringLiteral("MenuSub_2_1"), Msg::Cascade);
    connect(tile, &QAction::triggered, this, &MainForm::TileSideBySide);
    connect(cascade, &QAction::triggered, this, &MainForm::Cascade);
    m_windowSeparator = m_windowMenu->addSeparator();
    m_windowSeparator->setObjectName(QStringLiteral("MenuSub_2_2"));
    // All numbered items exist from the start and are shown, hidden and retitled by
    // WindowMenuUpdate.
    for (int i = 0; i < WindowItemCount; ++i) {
        QAction* item = m_windowMenu->addAction(QString());
        item->setObjectName(QStringLiteral("MenuSub_2_%1").arg(i + 3));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { windowItemClicked(i); });
        m_windowItems[i] = item;
    }
    m_windowSelectItem = Item(m_windowMenu, QStringLiteral("MenuSub_2_13"), Msg::WindowSelect);
    connect(m_windowSelectItem, &QAction::triggered, this, &MainForm::showWindowSelect);
    // Captions change with the data's saved state: the list is made when it is looked at.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &MainForm::WindowCheck);

    QMenu* version = bar->addMenu(Text(Msg::VersionMenu));
    version->setObjectName(QStringLiteral("MenuMain_3"));
    QAction* about = Item(version, QStringLiteral("MenuSub_3_0"), Msg::VersionItem);
    // The version menu is the program's help.
    about->setShortcut(QKeySequence::HelpContents);
    QAction* web = Item(version, QStringLiteral("MenuSub_3_1"), Msg::WebPageItem);
    connect(about, &QAction::triggered, this, &MainForm::showVersion);
    connect(web, &QAction::triggered, this, &MainForm::OpenWebPage);

    m_panelItem = bar->addAction(Text(Msg::PanelItem));
    m_panelItem->setObjectName(QStringLiteral("MuneKelvarinControl"));
    m_panelItem->setEnabled(false);
    connect(m_panelItem, &QAction::triggered, this, &MainForm::showDevicePanel);

    for (QMenu* menu : {file, tool, m_windowMenu, version})
        menu->setAccessibleName(Plain(menu->title()));

    WindowMenuUpdate({});
}

void MainForm::WindowCheck()
{
    const QList<QMdiSubWindow*> windows = LoadWindowsCollect();
    WindowMenuUpdate(windows);
    // m_listed keeps the order the menu shows, so item i of the menu stands for m_listed[i].
    m_listed.clear();
    for (QMdiSubWindow* window : windows)
        m_listed.append(window);
}

QList<QMdiSubWindow*> MainForm::LoadWindowsCollect() const
{
    QList<QMdiSubWindow*> windows;
    // Hidden windows are left out, such as a data window not yet shown or a panel closed into
    // hiding.
    if (m_panelWindow && m_panelWindow->isVisible())
        windows.append(m_panelWindow);
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (dynamic_cast<DataWindowHost*>(sub) != nullptr && sub->isVisible())
            windows.append(sub);
    }
    if (windows.isEmpty())
        return windows;
    // The active window goes first and the ones before it move back by one; with no active
    // window among them, the last one goes first.
    qsizetype active = windows.indexOf(m_mdi->activeSubWindow());
    if (active < 0)
        active = windows.size() - 1;
    // For example, with [panel, A, B, C] and B active, the list becomes [B, panel, A, C]; with
    // none of them active, it becomes [C, panel, A, B].
    windows.move(active, 0);
    return windows;
}

QString MainForm::CaptionOf(QMdiSubWindow* window) const
{
    // A data window's title carries the mark of unsaved data.
    if (auto* host = dynamic_cast<DataWindowHost*>(window))
        return host->window()->Widget()->windowTitle();
    return window->windowTitle();
}

void MainForm::WindowMenuUpdate(const QList<QMdiSubWindow*>& windows)
{
    m_windowSeparator->setVisible(!windows.isEmpty());
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    for (int i = 0; i < WindowItemCount; ++i) {
        QAction* item = m_windowItems[i];
        const bool listed = i < windows.size();
        item->setVisible(listed);
        if (!listed) {
            item->setChecked(false);
            continue;
        }
        // The item's number is its mnemonic ("1" to "9", then the "0" of "10"); a caption's
        // "&" is text.
        QString number = QString::number(i + 1);
        // i = 0 gives "&1", and i = 9 gives "1&0".
        number.insert(number.size() - 1, QLatin1Char('&'));
        item->setText(number + QLatin1Char(' ') + CaptionOf(windows[i]).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setChecked(windows[i] == active);
    }
    // The select item appears only when more windows are open than there are numbered items.
    m_windowSelectItem->setVisible(windows.size() > WindowItemCount);
}

void MainForm::windowItemClicked(int index)
{
    // The list can have changed since the menu was built, so the index is checked first.
    if (index < m_listed.size())
        bringWindowToFront(m_listed[index], true);
    WindowCheck();
}

void MainForm::bringWindowToFront(QMdiSubWindow* window, bool restore)
{
    if (window == nullptr)
        return;
    // A minimised window is restored only when the caller asks for it; the select dialog does not.
    if (restore && window->isMinimized())
        window->showNormal();
    m_mdi->setActiveSubWindow(window);
    window->raise();
}

void MainForm::showWindowSelect()
{
    const QList<QMdiSubWindow*> windows = LoadWindowsCollect();
    QStringList captions;
    for (QMdiSubWindow* window : windows)
        captions << CaptionOf(window);
    auto* dialog = new WindowSelectForm(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog gets the same order and captions as the Window menu.
    dialog->WindowListUpdate(windows, captions);
    connect(dialog, &WindowSelectForm::windowChosen, this,
            [this](QMdiSubWindow* window) { bringWindowToFront(window, false); });
    dialog->open();
}

void MainForm::showSetting()
{
    auto* dialog = new AppSettingForm(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &AppSettingForm::tempModeChanged, this, &MainForm::ShowTempMode);
    dialog->open();
}

void MainForm::ShowTempMode(int tempMode)
{
    for (HostedDataWindow* window : dataWindows())
        window->ShowTempMode(tempMode);
    // The panel's alarm values follow the setting.
    if (m_panel != nullptr)
        m_panel->UpdateKelvarinInfomation();
}

void MainForm::showVersion()
{
    auto* dialog = new VersionForm(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainForm::OpenWebPage()
{
    const QUrl page(Text(Msg::WebPage));
    // A URL opener, when set, is used in place of QDesktopServices.
    const bool opened = m_urlOpener ? m_urlOpener(page) : QDesktopServices::openUrl(page);
    if (!opened) {
        Module_Dialog::Backend().MessageOk(
            this, QStringLiteral("No web browser could be started to open %1.").arg(page.toString()),
            ApplicationStatus::GetAppTitle());
    }
}

void MainForm::showDevicePanel()
{
    if (!m_panelWindow)
        return;
    // showNormal also shows a panel that closing had hidden.
    m_panelWindow->showNormal();
    bringWindowToFront(m_panelWindow, true);
}

void MainForm::TileSideBySide()
{
    m_placement.Tile();
}

void MainForm::Cascade()
{
    m_placement.Cascade();
}

void MainForm::OpenFiles(const QStringList& given)
{
    // An empty name names no file: it must not ask for one as File -> Open does.
    QStringList paths = given;
    paths.removeAll(QString());
    if (paths.isEmpty())
        return;
    // A second progress bracket inside a running one would end the running one's progress.
    if (!m_workEnabled) {
        // Opened by SetWorkEnabled(true) once work is allowed again.
        m_waitingFiles << paths;
        return;
    }
    m_files->Open(paths);
}

bool MainForm::acceptsDrop(const QMimeData* data) const
{
    // While work is off, no drop is accepted, so the cursor shows a refusal.
    return m_workEnabled && !File::DroppedFilePaths(data).isEmpty();
}

void MainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void MainForm::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    const QStringList paths = File::DroppedFilePaths(event->mimeData());
    // The drag source waits for the drop to finish: open the files after it returns.
    QTimer::singleShot(0, this, [this, paths] { OpenFiles(paths); });
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panelWindow && event->type() == QEvent::Resize)
        m_placement.KeepBesidePanel(static_cast<QResizeEvent*>(event)->oldSize());
    if (watched == m_mdi->viewport()) {
        if (event->type() == QEvent::DragEnter) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            // Drag events on the viewport are handled here and go no further.
            return true;
        }
        if (event->type() == QEvent::DragMove) {
            auto* move = static_cast<QDragMoveEvent*>(event);
            if (acceptsDrop(move->mimeData()))
                move->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // Each data window asks its own save question; one that stays open keeps the program.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        // The most recently active windows are closed first. The first refusal stops the loop, and
        // windows already closed stay closed.
        if (dynamic_cast<DataWindowHost*>(sub) != nullptr && !sub->close()) {
            event->ignore();
            return;
        }
    }
    // The geometry is saved only once every data window has closed.
    MainFormSizeSave();
    if (m_messageForm)
        m_messageForm->ProgressClose();
    event->accept();
}

void MainForm::MainFormSizeLoad()
{
    const QString section = QString::fromLatin1(SettingsKey::MainFormSection);
    // Gives nullopt for a missing value or one that does not start with a number.
    const auto stored = [&](const char* key, bool horizontal) -> std::optional<int> {
        const std::optional<double> twips =
            MainFormGeometry::LeadingNumber(Settings::Read(section, QString::fromLatin1(key)));
        if (!twips)
            return std::nullopt;
        return horizontal ? Twips::ToPixelsX(*twips, *this) : Twips::ToPixelsY(*twips, *this);
    };
    const std::optional<int> width = stored(SettingsKey::SizeW, true);
    const std::optional<int> height = stored(SettingsKey::SizeH, false);
    const std::optional<int> top = stored(SettingsKey::PosiT, false);
    const std::optional<int> left = stored(SettingsKey::PosiL, true);

    // Missing values default only to choose a screen; Fit receives the optionals themselves.
    QRect wanted(left.value_or(0), top.value_or(0), width.value_or(1), height.value_or(1));
    QScreen* screen = ScreenFor(wanted);
    // With no screen, an 800 by 600 area stands in.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QRect placed = MainFormGeometry::Fit(width, height, top, left, available);
    resize(placed.size());
    move(placed.topLeft());
}

void MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Some window systems tell the frame only once the window manager has framed the window;
    // a move follows then.
    if (m_keepFrameOnScreen)
        KeepFrameOnScreen();
}

void MainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Acts only once the window system reports a frame.
    if (m_keepFrameOnScreen && !FrameMargins().isNull())
        KeepFrameOnScreen();
}

QMargins MainForm::FrameMargins() const
{
    // Asked of the window system each time: the widget's own copy may predate the frame.
    const QWindow* handle = windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void MainForm::KeepFrameOnScreen()
{
    // Only a normal, visible window is fitted.
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QMargins margins = FrameMargins();
    // Once the frame is there; a window system that draws none never gets one.
    if (!margins.isNull())
        m_keepFrameOnScreen = false;
    // The whole frame, title bar included, is what must fit on the screen.
    const QRect frame = geometry().marginsAdded(margins);
    QScreen* screen = ScreenFor(frame);
    if (screen == nullptr)
        return;
    const QRect fitted =
        MainFormGeometry::Fit(frame.width(), frame.height(), frame.top(), frame.left(), screen->availableGeometry());
    if (fitted == frame)
        return;
    // The margins are taken off again, because setGeometry places the client area.
    setGeometry(fitted.marginsRemoved(margins));
}

void MainForm::MainFormSizeSave() const
{
    // A maximised or minimised window keeps the size it had before.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QString section = QString::fromLatin1(SettingsKey::MainFormSection);
    const auto write = [&](const char* key, double twips) {
        // Stored as float text in twips; MainFormSizeLoad reads back the leading number.
        Settings::Write(section, QString::fromLatin1(key), QString::number(static_cast<float>(twips)));
    };
    write(SettingsKey::SizeW, Twips::FromPixelsX(width(), *this));
    write(SettingsKey::SizeH, Twips::FromPixelsY(height(), *this));
    write(SettingsKey::PosiT, Twips::FromPixelsY(pos().y(), *this));
    write(SettingsKey::PosiL, Twips::FromPixelsX(pos().x(), *this));
}
