/*
 * Builds a data window and fills it from one data set. A scrolling base holds the information
 * panel, a button that hides or shows it, and a tab strip with the graph page, the list and the
 * summary. AllDataSet takes new data: it resets the state, shows the data in the unit in force,
 * rebuilds one row of graph controls per channel, then sizes, lays out and shows the window. Each
 * channel's check box decides whether its row shows and whether the shared GraphNavigator is
 * handed its picture, and LayoutGraphs keeps the two in step. The window's size is read from the
 * settings and written back to them in twips.
 */
#include "DataForm.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "DataFormParts.h"
#include "DataInfoPicture.h"
#include "DataListView.h"
#include "GraphButtons.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "LangageSet.h"
#include "PrintOutForm.h"
#include "PrintText.h"
#include "Settings.h"
#include "SummaryPage.h"
#include "Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using DataFormParts::ClickLabel;
using DataFormParts::CommandButton;
using DataFormParts::Text;

// The width of the strip to the right of each graph, which holds its close button and its value
// arrows.
constexpr double StripWidthTwips = 570;
// Used only when the settings hold no usable size: the window takes this fraction of the reference
// widget's size.
constexpr double DefaultSizeRatio = 0.9;

// Compares exactly against the kind held as a double. Channels of these kinds get a cleared check
// box, so their rows start hidden.
bool StartsHidden(double kind)
{
    // Dew point channels.
    return kind == 14.0 || kind == 15.0;
}

// The designed least size, grown to what the layout needs to show every text whole; below
// it the window scrolls instead of cutting labels.
class LeastSizeWidget : public QWidget {
public:
    explicit LeastSizeWidget(QSize least) : m_least(least) {}
    // Takes the larger of the layout's own hint and the fixed least size, one dimension at a time.
    // For example, a least size of 570×430 and a layout needing 600×400 give 600×430.
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(m_least); }

private:
    QSize m_least;
};

} // namespace

// The navigator keeps m_data and m_dates. They are declared before it, so they are built before it
// is.
DataForm::DataForm(QWidget* sizeReference)
    : m_navigator(new GraphNavigator(m_data, m_dates, this))
    , m_sizeReference(sizeReference)
{
    setObjectName(QStringLiteral("DataForm"));
    setAccessibleName(QStringLiteral("Data window"));
    BuildControls();
}

DataForm::~DataForm()
{
    // A recording whose window goes ends with it (ApplicationCore::Forget), told to a
    // window no more.
    if (m_live)
        disconnect(m_live, nullptr, this, nullptr);
}

void DataForm::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_windowPicture = new QScrollArea(this);
    m_windowPicture->setObjectName(QStringLiteral("WindowPicture"));
    m_windowPicture->setAccessibleName(QStringLiteral("Data window"));
    m_windowPicture->setFrameShape(QFrame::NoFrame);
    m_windowPicture->setWidgetResizable(true);
    m_windowPicture->horizontalScrollBar()->setObjectName(QStringLiteral("WindowHScroll"));
    m_windowPicture->verticalScrollBar()->setObjectName(QStringLiteral("WindowVScroll"));
    outer->addWidget(m_windowPicture);

    // The fixed least size comes from the twip constants, converted with this widget's screen
    // scale.
    auto* base = new LeastSizeWidget(QSize(Twips::ToPixelsX(MinWidthTwips, *this), Twips::ToPixelsY(MinHeightTwips, *this)));
    base->setObjectName(QStringLiteral("BasePicture"));
    auto* baseLayout = new QVBoxLayout(base);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    baseLayout->setSpacing(0);
    baseLayout->addWidget(BuildPanel());

    m_panelToggle = new QToolButton(base);
    m_panelToggle->setObjectName(QStringLiteral("MianControlDispSelectCommand"));
    QFont small = m_panelToggle->font();
    small.setPointSize(6);
    m_panelToggle->setFont(small);
    m_panelToggle->setFixedWidth(Twips::ToPixelsX(2895, *this));
    m_panelToggle->setText(Text(Msg::PanelShown));
    m_panelToggle->setAccessibleName(QStringLiteral("Hide the information panel"));
    connect(m_panelToggle, &QToolButton::clicked, this, &DataForm::PanelToggle);
    baseLayout->addWidget(m_panelToggle, 0, Qt::AlignHCenter);

    m_tabs = new QTabWidget(base);
    m_tabs->setObjectName(QStringLiteral("MainTabStrip"));
    m_tabs->setAccessibleName(QStringLiteral("Graph and list"));
    m_tabs->addTab(BuildGraphPage(), Text(Msg::GraphTab));
    auto* listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("List_Picture"));
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new DataListView(listPage);
    listLayout->addWidget(m_list);
    m_tabs->addTab(listPage, Text(Msg::List));
    // The summary shares m_data and m_dates. When it reports new limits, every graph picture and
    // the list viewport repaint so the limits show at once.
    m_summary = new SummaryPage(m_data, m_dates);
    m_tabs->addTab(m_summary, QStringLiteral("Summary"));
    connect(m_summary, &SummaryPage::LimitsChanged, this, [this] {
        for (const ChannelControls& controls : m_channels)
            controls.picture->update();
        m_list->viewport()->update();
    });
    // One converted margin of 100 twips on the left, right and bottom of the tabs, and none on
    // top, so the tabs sit directly under the panel toggle.
    auto* tabMargins = new QHBoxLayout;
    const int side = Twips::ToPixelsX(100, *this);
    tabMargins->setContentsMargins(side, 0, side, side);
    tabMargins->addWidget(m_tabs);
    baseLayout->addLayout(tabMargins, 1);
    m_windowPicture->setWidget(base);
    m_base = base;
    // Focus given to the window goes to the tab strip.
    setFocusProxy(m_tabs);

    // The standard keys of the window in front (its frame closes it with Ctrl+W).
    const auto shortcut = [this](const QKeySequence& keys, const QString& name, auto run) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    // The action does not follow the button's state, so each shortcut checks its button first and
    // does nothing while that command is disabled.
    shortcut(QKeySequence::Save, QStringLiteral("SaveShortcut"), [this] {
        if (m_saveButton->isEnabled())
            FileSaveCommand();
    });
    shortcut(QKeySequence::Print, QStringLiteral("PrintShortcut"), [this] {
        if (m_printButton->isEnabled())
            PrintOutCommand();
    });
}

// ensurePolished applies the style before the hint is taken. The hint then includes
// LeastSizeWidget's floor.
QSize DataForm::LeastContentSize() const
{
    // Measured with the style's sizes, also before the window was first shown.
    m_base->ensurePolished();
    return m_base->minimumSizeHint();
}

QWidget* DataForm::BuildPanel()
{
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("MianControlPicture"));
    auto* layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, Twips::ToPixelsX(100, *this), 0);
    m_info = new DataInfoPicture(m_panel);
    layout->addWidget(m_info, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(BuildRealFrame());
    right->addStretch();

    auto* saveFrame = new QFrame(m_panel);
    saveFrame->setObjectName(QStringLiteral("DataSaveFrame"));
    auto* saveLayout = new QHBoxLayout(saveFrame);
    m_printButton = CommandButton(QStringLiteral("PrintOutCommand"), Msg::Print, saveFrame);
    m_saveButton = CommandButton(QStringLiteral("FileSaveCommand"), Msg::Save, saveFrame);
    // Both buttons get the same converted minimum size of 1095 × 495 twips.
    for (QPushButton* button : {m_printButton, m_saveButton}) {
        button->setMinimumSize(Twips::ToPixelsX(1095, *this), Twips::ToPixelsY(495, *this));
        saveLayout->addWidget(button);
    }
    // Both stay disabled until data arrive. AllDataSet enables print, and ShowSavedState decides
    // about save.
    m_saveButton->setEnabled(false);
    m_printButton->setEnabled(false);
    connect(m_printButton, &QPushButton::clicked, this, &DataForm::PrintOutCommand);
    connect(m_saveButton, &QPushButton::clicked, this, &DataForm::FileSaveCommand);
    right->addWidget(saveFrame);
    layout->addLayout(right);
    return m_panel;
}

QWidget* DataForm::BuildGraphPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Graph_Picture"));
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_graphScroll = new QScrollArea(page);
    m_graphScroll->setObjectName(QStringLiteral("GraphScrollArea"));
    m_graphScroll->setAccessibleName(QStringLiteral("Graphs"));
    m_graphScroll->setFrameShape(QFrame::NoFrame);
    m_graphScroll->setWidgetResizable(true);
    m_graphScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphScroll->verticalScrollBar()->setObjectName(QStringLiteral("G_VScroll"));
    m_graphs = new QWidget;
    m_graphs->setObjectName(QStringLiteral("GraphStack"));
    m_graphLayout = new QVBoxLayout(m_graphs);
    m_graphLayout->setContentsMargins(0, 0, 0, 0);
    m_graphLayout->setSpacing(0);
    // This stretch stays last: channel rows are inserted at their own index before it, each with
    // stretch 1, so the rows share the height in channel order.
    m_graphLayout->addStretch();
    m_graphScroll->setWidget(m_graphs);
    layout->addWidget(m_graphScroll, 1);

    auto* bar = new QFrame(page);
    bar->setObjectName(QStringLiteral("GraphControlPicture"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* barLayout = new QHBoxLayout(bar);
    m_dispFrame = new QGroupBox(Text(Msg::DisplayData), bar);
    m_dispFrame->setObjectName(QStringLiteral("DataDispFrame"));
    m_dispLayout = new QHBoxLayout(m_dispFrame);
    m_dispLayout->setSpacing(0);
    barLayout->addWidget(m_dispFrame);
    barLayout->addStretch();
    m_graphPrintButton = CommandButton(QStringLiteral("GraphPrintOutCommand"), Msg::Print, bar);
    connect(m_graphPrintButton, &QPushButton::clicked, this, &DataForm::PrintOutCommand);
    // The graph print button is handed to the navigator as one of its navigation controls.
    // Navigation then stays disabled until AllDataSet enables it.
    m_navigator->AddNavigationControl(m_graphPrintButton);
    barLayout->addWidget(m_graphPrintButton);
    barLayout->addWidget(new GraphTimeButtons(*m_navigator, bar));
    layout->addWidget(bar);
    m_navigator->SetNavigationEnabled(false);
    return page;
}

// Each picture is taken away from the navigator before its row is deleted, so the navigator is
// never left with a deleted picture. Deleting the row also removes its picture, strip and close
// button. The check box and label belong to the display frame, so they are deleted separately.
void DataForm::ClearChannelControls()
{
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        m_navigator->SetPicture(static_cast<int>(i), nullptr);
        delete m_channels[i].row;
        delete m_channels[i].check;
        delete m_channels[i].label;
    }
    m_channels.clear();
}

void DataForm::CreateChannelControls()
{
    const int graphHeight = Twips::ToPixelsY(MinGraphHeightTwips, *this);
    for (std::size_t c = 0; c < m_data.channels.size(); ++c) {
        const int i = static_cast<int>(c);
        ChannelControls controls;

        controls.row = new QWidget(m_graphs);
        controls.row->setObjectName(QStringLiteral("GraphRow_%1").arg(i));
        controls.row->setMinimumHeight(graphHeight);
        auto* rowLayout = new QHBoxLayout(controls.row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        controls.picture = new GraphPicture(*m_navigator, i, controls.row);
        controls.picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        rowLayout->addWidget(controls.picture, 1);

        auto* strip = new QWidget(controls.row);
        strip->setObjectName(QStringLiteral("SepaGraphControlPicture_%1").arg(i));
        strip->setFixedWidth(Twips::ToPixelsX(StripWidthTwips, *this));
        auto* stripLayout = new QVBoxLayout(strip);
        stripLayout->setContentsMargins(2, 2, 2, 2);
        auto* close = new QToolButton(strip);
        close->setObjectName(QStringLiteral("G_Close_Command_%1").arg(i));
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        close->setFocusPolicy(Qt::TabFocus);
        controls.close = close;
        stripLayout->addWidget(close, 0, Qt::AlignHCenter);
        stripLayout->addStretch();
        stripLayout->addWidget(new GraphValueButtons(*m_navigator, i, strip), 0, Qt::AlignHCenter);
        rowLayout->addWidget(strip);
        // Inserted at index i, ahead of the trailing stretch, so the rows stay in channel order.
        m_graphLayout->insertWidget(i, controls.row, 1);

        controls.check = new QCheckBox(m_dispFrame);
        controls.check->setObjectName(QStringLiteral("DataDispCheck_%1").arg(i));
        // The check state is set before toggled is connected, so building the rows triggers no
        // LayoutGraphs. AllDataSet lays out once afterwards.
        controls.check->setChecked(!StartsHidden(m_data.channels[c].view.kind));
        QCheckBox* check = controls.check;
        // A click on the label flips the check box even while the box is disabled. A partially
        // checked box is left alone.
        controls.label = new ClickLabel(QString(), [check] {
            if (check->checkState() != Qt::PartiallyChecked)
                check->setChecked(!check->isChecked());
        }, m_dispFrame);
        controls.label->setObjectName(QStringLiteral("DataDispLabel_%1").arg(i));
        m_dispLayout->addWidget(controls.check);
        m_dispLayout->addWidget(controls.label);
        connect(controls.check, &QCheckBox::toggled, this, &DataForm::LayoutGraphs);
        // Closing a graph only clears its check box. The toggled connection then hides the row.
        connect(close, &QToolButton::clicked, check, [check] { check->setChecked(false); });
        m_channels.push_back(controls);
    }
    TitleChannelControls();
}

void DataForm::TitleChannelControls()
{
    // Bounded by both sizes, so a mismatch between controls and channels never reads past either
    // one.
    for (std::size_t c = 0; c < m_channels.size() && c < m_data.channels.size(); ++c) {
        const QString title = LangageSet::GetColumnTitle(static_cast<int>(m_data.channels[c].view.kind));
        const ChannelControls& controls = m_channels[c];
        controls.close->setAccessibleName(QStringLiteral("Hide the graph of ") + title);
        controls.check->setAccessibleName(title);
        // The trailing spaces keep the label apart from the next channel's check box.
        controls.label->setText(title + QStringLiteral("   "));
        controls.label->setAccessibleName(title);
    }
}

// Example: with three channels and only channel 1 checked, displayed is 1. Channel 1's check box
// and all three close buttons are disabled, while the check boxes of channels 0 and 2 stay
// enabled.
void DataForm::LayoutGraphs()
{
    int displayed = 0;
    for (const ChannelControls& controls : m_channels)
        displayed += controls.check->isChecked() ? 1 : 0;
    for (std::size_t c = 0; c < m_channels.size(); ++c) {
        const ChannelControls& controls = m_channels[c];
        const bool shown = controls.check->isChecked();
        controls.row->setVisible(shown);
        // The last displayed graph keeps its check box; its label can still hide it.
        controls.check->setEnabled(!shown || displayed > 1);
        controls.close->setEnabled(displayed > 1);
        m_navigator->SetPicture(static_cast<int>(c), shown ? controls.picture : nullptr);
    }
    // While m_layoutMode is 0, during setup in AllDataSet, visibility and pictures change but no
    // redraw is scheduled.
    if (m_layoutMode != 0)
        m_navigator->ScheduleRedrawAll();
}

// Layout mode, progress and the saved file name are reset first, so nothing during the rebuild
// counts as laid out or saved.
void DataForm::AllDataSet(std::shared_ptr<const ::Recording> taken)
{
    m_layoutMode = 0;
    m_progress = 0.0;
    m_savedFile.clear();
    m_data.AllDataSet(std::move(taken));
    // When the new data are the watched recording's own, the data set gets a source that asks the
    // live recording for its data in the requested unit. The QPointer is captured by value.
    if (Recording() && m_data.Taken() == m_live->Taken())
        m_data.SetGrowingSource([live = m_live](int tempMode) { return live->InTempMode(tempMode); });
    // Data taken in the other unit (a file, a recovered journal) show in the one in force,
    // their graphs fitted in it.
    if (m_data.ShowTempMode(Core() != nullptr ? Core()->TempMode() : ApplicationStatus::GetTempMode())) {
        for (ChannelData& channel : m_data.channels)
            DataSet::FitValueRange(channel);
    }
    // The date view is set up after the conversion, and the controls are rebuilt after it, so new
    // rows start from the final data.
    DataGraph::DateViewInit(m_dates, m_data);
    SetCaption();
    ClearChannelControls();
    CreateChannelControls();
    m_list->AllDataSet(m_data);
    m_summary->DataLoaded();
    // The ratio compares the list's row count with the data set's sample count.
    m_progress = ::DataSettingProgressRatio(m_list->model()->rowCount(), m_data.sample_count);
    m_tabs->setCurrentIndex(0);
    m_panel->show();
    m_panelToggle->setText(Text(Msg::PanelShown));
    // The size is applied before show(), so the window first appears at its stored or default
    // size.
    SizeFromSettings();
    if (m_sizeReference != nullptr)
        setWindowIcon(m_sizeReference->window()->windowIcon());

    // The real-time frame belongs to a running recording, not to the data kind: a recording
    // recovered from its journal is saved like a download.
    const bool recording = Recording() && m_data.data_form_type == DataFormRealtime;
    m_realFrame->setVisible(recording);
    m_printButton->setEnabled(true);
    m_navigator->SetNavigationEnabled(true);

    // Switching to mode 1 before LayoutGraphs makes this layout schedule the redraw of every shown
    // graph.
    m_layoutMode = 1;
    LayoutGraphs();
    // The real-time frame shows only for a running recording of real-time data; only then is
    // FirstSampleShown called.
    if (recording)
        FirstSampleShown();
    ShowSavedState();
    show();
    // When hosted, the host frame is shown and raised too, so the window comes to the front.
    if (QWidget* host = parentWidget()) {
        host->show();
        host->raise();
    }
    raise();
}

void DataForm::ShowTempMode(int tempMode)
{
    // Nothing follows when the data set reports no change. Otherwise titles, list, summary and
    // automatic scroll all follow the new unit.
    if (!m_data.ShowTempMode(tempMode))
        return;
    TitleChannelControls();
    m_list->ValuesConverted();
    m_summary->UnitChanged();
    AutoScrollUnitChanged();
    ApplyAutoScroll();
}

void DataForm::SetDataNotices(const QStringList& notices)
{
    m_data.notices = notices;
    ShowInfo();
}

void DataForm::SizeFromSettings()
{
    // When hosted, the parent frame is what gets sized.
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    const QString section = QString::fromLatin1(SettingsKey::DataFormSection);
    bool widthOk = false;
    bool heightOk = false;
    const double width = Settings::Read(section, QString::fromLatin1(SettingsKey::SizeW)).toDouble(&widthOk);
    const double height = Settings::Read(section, QString::fromLatin1(SettingsKey::SizeH)).toDouble(&heightOk);
    // A setting that is missing, not numeric or not positive keeps the default. For example, a
    // 1000×800 reference gives 900×720; with no reference, the frame's size hint is used.
    QSize size = m_sizeReference != nullptr ? m_sizeReference->size() * DefaultSizeRatio : frame->sizeHint();
    if (widthOk && width > 0)
        size.setWidth(Twips::ToPixelsX(width, *this));
    if (heightOk && height > 0)
        size.setHeight(Twips::ToPixelsY(height, *this));
    frame->resize(size);
}

void DataForm::SaveSize() const
{
    const QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    if (frame->isMinimized() || frame->isMaximized() || m_data.channels.empty())
        return;
    // Tile and cascade choose sizes for the moment, not for the next window.
    if (frame->property(ArrangedSizeProperty).toSize() == frame->size())
        return;
    // The frame's size is stored as whole twips, so SizeFromSettings converts it back to pixels at
    // the screen's scale.
    const QString section = QString::fromLatin1(SettingsKey::DataFormSection);
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeW),
                    QString::number(std::lround(Twips::FromPixelsX(frame->width(), *this))));
    Settings::Write(section, QString::fromLatin1(SettingsKey::SizeH),
                    QString::number(std::lround(Twips::FromPixelsY(frame->height(), *this))));
}

// A running recording is ended here instead of saving the size; the size is saved only when no
// recording runs.
void DataForm::closeEvent(QCloseEvent* event)
{
    // The save question was asked by whoever closes the window (HostedDataWindow).
    if (Recording())
        RealEnd();
    else
        SaveSize();
    event->accept();
}

void DataForm::PanelToggle()
{
    const bool show = !m_panel->isVisible();
    m_panel->setVisible(show);
    m_panelToggle->setText(Text(show ? Msg::PanelShown : Msg::PanelHidden));
    m_panelToggle->setAccessibleName(show ? QStringLiteral("Hide the information panel")
                                          : QStringLiteral("Show the information panel"));
    // Afterwards the focus always moves to the tab strip, also when the panel just hidden held it.
    m_tabs->setFocus();
}

void DataForm::DataDispCheckValue(int kind_num, int val)
{
    // An index out of range is ignored, and any nonzero value checks the box. A real change of
    // state emits toggled and so calls LayoutGraphs.
    if (kind_num >= 0 && static_cast<std::size_t>(kind_num) < m_channels.size())
        m_channels[static_cast<std::size_t>(kind_num)].check->setChecked(val != 0);
}

QString DataForm::PrintInfoText() const
{
    return PrintText::DataInfo(m_data, m_caption);
}

// One image per data channel. Hidden channels, or channels without controls, get an empty QImage,
// so the indices match the channels.
void DataForm::PrintOutCommand()
{
    std::vector<QImage> images;
    for (std::size_t c = 0; c < m_data.channels.size(); ++c) {
        const bool shown = c < m_channels.size() && m_channels[c].check->isChecked();
        images.push_back(shown ? m_data.channels[c].view.graph_image : QImage());
    }
    // The page passed is the tab index plus one: 1 for the graphs, 2 for the list, 3 for the
    // summary.
    PrintOutForm::RecDataPrintOut(this, m_caption, m_tabs->currentIndex() + 1, PrintInfoText(), images, m_data,
                                  &m_dates);
}
