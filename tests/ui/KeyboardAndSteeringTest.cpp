/*
 * Tests keyboard, wheel and pointer control of data windows in the main window, along with some
 * panel and dialog behaviour, on top of the data window fixture. The fixture's SetUp opens the
 * main window for data windows, and Open loads a two-hour download into a new data window, draws
 * its graphs and returns the shown window or null. Graph tests read the window's navigator and
 * views by reference, so each change made by a key or wheel event is visible as soon as the event
 * returns. Other tests check the device panel's Enter key, the status colours' contrast, the
 * information and warning dialog icons, and the program icon on each window.
 */
#include "DataFormFixture.h"

#include "ApplicationStatus.h"
#include "DateTimeValue.h"
#include "GraphDraw.h"
#include "GraphNavigator.h"
#include "GraphPicture.h"
#include "DialogBackend.h"
#include "KelvarinBaseForm.h"
#include "Module_Dialog.h"
#include "ProgramIcon.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr double FirstStamp = 45356.5;
constexpr double Minute = DateTimeValue::OneMinute;

// 120 samples one minute apart: temperature rises one degree every 20 minutes and humidity falls
// one percent every 12 minutes. The first sample is marked, and the status carries a model text.
void OpenDownload(ApplicationCore& core)
{
    std::vector<std::vector<double>> channels{{11}, {13}};
    std::vector<double> stamps{0.0};
    std::vector<int> marks{0};
    for (int i = 0; i < 120; ++i) {
        stamps.push_back(FirstStamp + i * Minute);
        marks.push_back(i == 0 ? 1 : 0);
        channels[0].push_back(20.0 + i / 20.0);
        channels[1].push_back(50.0 - i / 12.0);
    }
    HardStatus status{};
    status[StatusSlot::Model] = StatusValue::text(QStringLiteral("KV710-TH"));
    core.DataFormOpen(channels, stamps, marks, DataFormDownload, status);
}

class KeyboardTest : public DataFormFixture {
protected:
    void SetUp() override
    {
        DataFormFixture::SetUp();
        StartWithDataForms();
        mainForm->resize(1300, 900);
    }

    DataForm* Open()
    {
        OpenDownload(core());
        DataForm* form = ShownForm();
        // Draws the graphs before returning, so tests can grab and read them at once.
        if (form != nullptr)
            form->Navigator().RedrawAll();
        return form;
    }

    static GraphPicture* Picture(DataForm* form, int channel)
    {
        return form->findChild<GraphPicture*>(QStringLiteral("GraphPicture_%1").arg(channel));
    }

    static void Wheel(GraphPicture* picture, QPointF at, int notches, Qt::KeyboardModifiers modifiers = {})
    {
        // 120 angle units per notch, positive for a wheel turned away from the user. sendEvent
        // delivers the event synchronously.
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &event);
    }
};

TEST_F(KeyboardTest, EnterPressesTheFocusedPanelButton)
{
    auto* panel = new KelvarinBaseForm(core(), [] { return false; });
    mainForm->SetDevicePanel(panel);
    QPushButton* button = nullptr;
    // Takes the first enabled, visible button; the test needs only one.
    for (QPushButton* candidate : panel->findChildren<QPushButton*>()) {
        if (candidate->isEnabled() && candidate->isVisible()) {
            button = candidate;
            break;
        }
    }
    ASSERT_NE(button, nullptr);
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 1) << button->objectName().toStdString();
}

TEST_F(KeyboardTest, StandardShortcutsServeTheActiveDataWindow)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_3_0"))->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Find<QAction>(QStringLiteral("MenuSub_0_0"))->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("PrintShortcut"))->shortcut(), QKeySequence(QKeySequence::Print));

    // Keys go to the focus widget, which must lie inside the data window for the shortcuts to
    // reach it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(form->isAncestorOf(focus));
    const QString file = settingsFolder.filePath(QStringLiteral("saved.csv"));
    // The scripted save dialog answers with this path, so Ctrl+S writes to it without a real
    // dialog.
    dialogs.saveAnswers = {file};
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(file));

    // The QPointer becomes null if the sub-window is deleted; a hidden window also counts as
    // closed.
    QPointer<QMdiSubWindow> host = HostOf(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.isNull() || !host->isVisible(); }, 2000));
}

TEST_F(KeyboardTest, AFocusedGraphStepsAndZoomsWithKeysAndShowsItsFocus)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    GraphPicture* picture = Picture(form, 0);
    const auto leftEdgeLight = [picture] {
        const QImage shown = picture->grab().toImage();
        int light = 0;
        for (int y = 0; y < shown.height(); ++y)
            light += qGray(shown.pixel(0, y)) > 128 ? 1 : 0;
        return light;
    };
    EXPECT_EQ(leftEdgeLight(), 0);
    picture->setFocus();
    EXPECT_GT(leftEdgeLight(), picture->height() / 4) << "a dotted focus frame";

    const DateView& dates = form->Navigator().Dates();
    const double start = dates.view_start;
    const double span = dates.view_end - dates.view_start;
    QTest::keyClick(picture, Qt::Key_Plus);
    EXPECT_LT(dates.view_end - dates.view_start, span);
    const double zoomed = dates.view_start;
    QTest::keyClick(picture, Qt::Key_Left);
    EXPECT_LT(dates.view_start, zoomed);
    QTest::keyClick(picture, Qt::Key_Right);
    QTest::keyClick(picture, Qt::Key_Right);
    EXPECT_GT(dates.view_start, zoomed);
    QTest::keyClick(picture, Qt::Key_Minus);
    // Minus after plus must widen the span past one zoom step; the start has also moved with the
    // left and right keys.
    EXPECT_GT(dates.view_end - dates.view_start, span / 1.05 + 1e-9);
    EXPECT_NE(dates.view_start, start);
}

TEST_F(KeyboardTest, TheWheelZoomsAroundThePointerTimeOrWithCtrlValue)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    GraphPicture* picture = Picture(form, 0);
    const DateView& dates = form->Navigator().Dates();
    const ChannelView& view = form->Data().channels[0].view;
    const QPointF at(picture->width() * 0.3, picture->height() * 0.6);
    const auto graphAt = [&] { return DataGraph::ScaleOf(dates, view, QSizeF(picture->size())).ToGraph(at); };
    const double timeBefore = graphAt().x() + dates.center;
    const double span = dates.view_end - dates.view_start;
    Wheel(picture, at, 2);
    // Two notches give 0.64 = 0.8 * 0.8, so each notch multiplies the time span by 0.8. Two
    // notches back restore it.
    EXPECT_NEAR(dates.view_end - dates.view_start, span * 0.64, span * 1e-9);
    // The time under the pointer stays under it.
    EXPECT_NEAR(graphAt().x() + dates.center, timeBefore, span / picture->width());
    Wheel(picture, at, -2);
    EXPECT_NEAR(dates.view_end - dates.view_start, span, span * 1e-6);

    const double range = view.top_value - view.bottom_value;
    const double valueBefore = graphAt().y();
    const double otherRange = form->Data().channels[1].view.top_value - form->Data().channels[1].view.bottom_value;
    Wheel(picture, at, 1, Qt::ControlModifier);
    // With Ctrl, one notch shrinks only this graph's value range by 0.8 and keeps the value under
    // the pointer within one pixel. Humidity and time stay as they were.
    EXPECT_NEAR(view.top_value - view.bottom_value, range * 0.8, range * 1e-9);
    EXPECT_NEAR(graphAt().y(), valueBefore, range / picture->height());
    EXPECT_DOUBLE_EQ(form->Data().channels[1].view.top_value - form->Data().channels[1].view.bottom_value, otherRange);
    EXPECT_NEAR(dates.view_end - dates.view_start, span, span * 1e-6) << "the time axis stays";
}

TEST_F(KeyboardTest, TheReadOutIsARingWithItsTextBesideIt)
{
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    GraphPicture* picture = Picture(form, 0);
    const DateView& dates = form->Navigator().Dates();
    const ChannelView& view = form->Data().channels[0].view;
    const double stamp = FirstStamp + 40 * Minute;
    const DataGraph::GraphScale scale = DataGraph::ScaleOf(dates, view, QSizeF(picture->size()));
    // The pointer sits at 21.0, off the line; the read-out still takes sample 41 from the time
    // alone.
    const QPoint pointer = scale.ToPixel(stamp - dates.center, 21.0).toPoint();
    QTest::mouseMove(picture, pointer);
    ASSERT_EQ(form->Navigator().ReadOutSample(), 41);
    const QImage shown = picture->grab().toImage();
    // The sample's own value at 40 minutes is 20 + 40 / 20 = 22.0, where the ring is drawn.
    const QPointF mark = scale.ToPixel(stamp - dates.center, 22.0);
    // Red on a circle of the ring's radius, on every side of the sample.
    const double r = GraphNavigation::ReadOutRingRadius;
    // A radius of at least 3 pixels, so the ring is at least seven pixels across.
    EXPECT_GE(2 * r + 1, 7.0);
    int sides = 0;
    for (const QPointF d : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)}) {
        bool red = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint p = (mark + d).toPoint() + QPoint(dx, dy);
                red = red || QColor(shown.pixel(p)) == DataGraph::MarkerColour;
            }
        sides += red ? 1 : 0;
    }
    EXPECT_EQ(sides, 4);
    // Its text within a few text heights of the ring.
    const int near = 4 * picture->fontMetrics().height();
    // A box eight near-widths wide and two near-heights high, centred on the ring and cut to the
    // image.
    const QRect around = QRect(mark.toPoint() - QPoint(near * 4, near), QSize(near * 8, near * 2)).intersected(shown.rect());
    int text = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            text += qGray(shown.pixel(x, y)) > 128 && qRed(shown.pixel(x, y)) == qBlue(shown.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(text, 20);
}

TEST_F(KeyboardTest, ThePanelsStatusColoursAreReadable)
{
    KelvarinStatusPicture picture;
    DevicePanel::PanelState state;
    for (auto colour : {DevicePanel::LineColour::Black, DevicePanel::LineColour::Red, DevicePanel::LineColour::Green})
        state.lines.append({QStringLiteral("Reservation"), QStringLiteral("2026/05/10 10:40 WWWW"), colour, false});
    picture.SetState(state);
    picture.resize(picture.minimumSizeHint());
    picture.show();
    const QImage shown = picture.grab().toImage();
    const auto luminance = [](QColor c) {
        // Relative luminance from sRGB channels; with the + 0.05 terms, 4.5 is the usual contrast
        // threshold for normal text.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double background = luminance(picture.palette().color(picture.backgroundRole()));
    const int lineHeight = QFontMetrics(picture.font()).height();
    ASSERT_GT(lineHeight, 0);
    int row = 0;
    for (const DevicePanel::StatusLine& line : state.lines) {
        Q_UNUSED(line);
        // The darkest pixel of the value is the pen's colour.
        double darkest = 1.0;
        for (int y = 0; y < shown.height(); ++y) {
            if (y * state.lines.size() / shown.height() != row)
                continue;
            // Only the value column is searched, where the pen's colour is used.
            for (int x = picture.ValueLeft(); x < shown.width(); ++x)
                darkest = std::min(darkest, luminance(QColor(shown.pixel(x, y))));
        }
        // Lighter over darker, so the ratio holds whichever of the two is lighter.
        const double contrast = (std::max(background, darkest) + 0.05) / (std::min(background, darkest) + 0.05);
        EXPECT_GE(contrast, 4.5) << "line " << row;
        ++row;
    }
}

// Dialogs that tell a success from a warning.
class InformationDialogs : public ScriptedDialogs {
public:
    void MessageInfo(QWidget*, const QString& text, const QString&) override { informations << text; }
    QStringList informations;
};

TEST_F(KeyboardTest, ASuccessIsAnInformationAndEveryWindowCarriesTheProgramIcon)
{
    {
        InformationDialogs told;
        core().ShowInformation(QStringLiteral("It was set"));
        core().ShowMessage(QStringLiteral("Communication fault"));
        EXPECT_EQ(told.informations, QStringList{QStringLiteral("It was set")});
        EXPECT_EQ(told.messages, QStringList{QStringLiteral("Communication fault")});
    }
    // Once the block has ended, the fixture's scripted dialogs become the backend again.
    Module_Dialog::SetBackend(&dialogs);

    // The real boxes: information for a success, warning otherwise.
    QtDialogBackend boxes;
    const auto iconOf = [&boxes](bool success) {
        QMessageBox::Icon seen = QMessageBox::NoIcon;
        QTimer close;
        // Every 10 ms it looks for the open modal box, records its icon and accepts it, so the
        // blocking call returns. The timer stops when the lambda returns.
        QObject::connect(&close, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = box->icon();
                box->accept();
            }
        });
        close.start(10);
        if (success)
            boxes.MessageInfo(nullptr, QStringLiteral("It was set"), QStringLiteral("Kelvarin Control"));
        else
            boxes.MessageOk(nullptr, QStringLiteral("Communication fault"), QStringLiteral("Kelvarin Control"));
        return seen;
    };
    EXPECT_EQ(iconOf(true), QMessageBox::Information);
    EXPECT_EQ(iconOf(false), QMessageBox::Warning);

    const QIcon program = ProgramIcon();
    ASSERT_FALSE(program.isNull());
    EXPECT_TRUE(program.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(program.availableSizes().contains(QSize(256, 256)));
    const QImage expected = program.pixmap(32).toImage();
    // Icons are compared as 32-pixel images, because QIcon objects cannot be compared directly.
    EXPECT_EQ(mainForm->windowIcon().pixmap(32).toImage(), expected);
    DataForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(HostOf(form)->windowIcon().pixmap(32).toImage(), expected);
}

} // namespace
