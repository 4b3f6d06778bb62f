#include "MainFormFixture.h"

#include "MainFormGeometry.h"
#include "Twips.h"

#include <QScreen>

namespace {

struct NumberCase {
    const char* text;
    std::optional<double> number;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ(MainFormGeometry::LeadingNumber(QString::fromLatin1(GetParam().text)), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumberTest,
                         ::testing::Values(NumberCase{"14400", 14400.0}, NumberCase{"12345.5", 12345.5},
                                           NumberCase{"1.2E+04", 12000.0}, NumberCase{" 300abc", 300.0},
                                           NumberCase{"-600", -600.0}, NumberCase{"abc", std::nullopt},
                                           NumberCase{"", std::nullopt}, NumberCase{"-", std::nullopt}));

const QRect Screen(0, 0, 1000, 800);

struct FitCase {
    const char* name;
    std::optional<int> width, height, top, left;
    QRect placed;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, KeepsTheWindowOnTheAvailableArea)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(MainFormGeometry::Fit(c.width, c.height, c.top, c.left, Screen), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, FitTest,
    ::testing::Values(
        FitCase{"first start", {}, {}, {}, {}, QRect(50, 40, 900, 720)},
        FitCase{"stored and fitting", 600, 400, 100, 200, QRect(200, 100, 600, 400)},
        FitCase{"width no number", {}, 400, 100, 200, QRect(100, 100, 900, 400)},
        FitCase{"zero size", 0, 0, 100, 200, QRect(100, 80, 900, 720)},
        FitCase{"larger than the screen", 3000, 2000, 0, 0, QRect(0, 0, 1000, 800)},
        FitCase{"on a monitor that is gone", 600, 400, 100, 2500, QRect(400, 100, 600, 400)},
        FitCase{"above and left of the screen", 600, 400, -900, -700, QRect(0, 0, 600, 400)}));

class MainFormSizeTest : public MainFormFixture {
protected:
    void Store(const QString& key, const QString& value)
    {
        Settings::Write(QString::fromLatin1(SettingsKey::MainFormSection), key, value);
    }
    QString Stored(const char* key) const
    {
        return Settings::Read(QString::fromLatin1(SettingsKey::MainFormSection), QString::fromLatin1(key));
    }
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(MainFormSizeTest, FirstStartCoversNinetyPercentCentred)
{
    Start();
    const QRect available = Available();
    EXPECT_EQ(mainForm->size(), QSize(available.width() * 9 / 10, available.height() * 9 / 10));
    EXPECT_EQ(mainForm->pos(), QPoint(available.left() + (available.width() - mainForm->width()) / 2,
                                      available.top() + (available.height() - mainForm->height()) / 2));
}

TEST_F(MainFormSizeTest, AStoredValueWithoutANumberGivesTheFirstStartValue)
{
    const QRect available = Available();
    Store(QStringLiteral("SizeW"), QStringLiteral("wide"));
    Store(QStringLiteral("SizeH"), QStringLiteral("4500"));
    Store(QStringLiteral("PosiT"), QString());
    Store(QStringLiteral("PosiL"), QStringLiteral("0"));
    Start();
    EXPECT_EQ(mainForm->width(), available.width() * 9 / 10);
    EXPECT_EQ(mainForm->height(), Twips::ToPixelsY(4500, *mainForm));
    EXPECT_EQ(mainForm->y(), available.top() + (available.height() - available.height() * 9 / 10) / 2);
    EXPECT_EQ(mainForm->x(), available.left());
}

TEST_F(MainFormSizeTest, NormalWindowStoresItsPlaceMaximisedAndMinimisedKeepTheOldOne)
{
    Start();
    mainForm->resize(500, 300);
    mainForm->move(30, 20);
    mainForm->close();
    const QString width = Stored("SizeW");
    EXPECT_EQ(width.toDouble(), Twips::FromPixelsX(500, *mainForm));
    EXPECT_EQ(Stored("SizeH").toDouble(), Twips::FromPixelsY(300, *mainForm));
    EXPECT_EQ(Stored("PosiT").toDouble(), Twips::FromPixelsY(20, *mainForm));
    EXPECT_EQ(Stored("PosiL").toDouble(), Twips::FromPixelsX(30, *mainForm));

    for (const auto state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        Start();
        EXPECT_EQ(mainForm->size(), QSize(500, 300));
        mainForm->setWindowState(state);
        mainForm->close();
        EXPECT_EQ(Stored("SizeW"), width) << "window state " << state;
    }
}

// Stored on a larger screen or at a smaller text size: the window with its frame stays on
// this screen's work area, and the place it stores then gives the same window next time.
TEST_F(MainFormSizeTest, AStoredPlaceLargerThanTheScreenFitsWithItsFrame)
{
    const QRect available = Available();
    const QWidget probe;
    Store(QStringLiteral("SizeW"), QString::number(Twips::FromPixelsX(available.width() * 2, probe)));
    Store(QStringLiteral("SizeH"), QString::number(Twips::FromPixelsY(available.height() * 2, probe)));
    Store(QStringLiteral("PosiT"), QStringLiteral("0"));
    Store(QStringLiteral("PosiL"), QStringLiteral("0"));
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(mainForm->frameGeometry()); }, 1000))
        << mainForm->frameGeometry().width() << 'x' << mainForm->frameGeometry().height();
    const QRect first = mainForm->frameGeometry();
    mainForm->close();
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    QTest::qWait(10);
    EXPECT_EQ(mainForm->frameGeometry(), first);
}

struct FreeCase {
    const char* name;
    std::optional<QRect> panel;
    QSize least;
    QRect free;
};

TEST(WorkAreaTest, NewWindowsGoBesideOrBelowThePanelWhereTheyFitAndStayInside)
{
    const QRect area(0, 0, 1200, 700);
    const FreeCase cases[] = {
        {"NoPanel", std::nullopt, QSize(600, 400), area},
        {"PanelAtTheLeft", QRect(0, 0, 500, 400), QSize(600, 400), QRect(500, 0, 700, 700)},
        {"PanelAtTheRight", QRect(800, 10, 400, 400), QSize(600, 400), QRect(0, 0, 800, 700)},
        {"NoRoomBeside", QRect(300, 0, 500, 400), QSize(600, 400), area},
        {"PanelOutsideTheArea", QRect(1300, 0, 200, 200), QSize(600, 400), area},
        // A wide panel at a large text size: the room is below it.
        {"RoomOnlyBelow", QRect(0, 0, 800, 250), QSize(600, 400), QRect(0, 250, 1200, 450)},
        {"BelowIsLargerThanBeside", QRect(0, 0, 600, 150), QSize(500, 400), QRect(0, 150, 1200, 550)},
    };
    for (const FreeCase& c : cases)
        EXPECT_EQ(MainFormGeometry::FreeArea(area, c.panel, c.least), c.free) << c.name;

    const QRect free(500, 0, 700, 700);
    // Larger than the free area: shrinks to it.
    EXPECT_EQ(MainFormGeometry::PlaceInside(QSize(1000, 900), free), free);
    // Offset past the edge: moved back in, size kept.
    EXPECT_EQ(MainFormGeometry::PlaceInside(QSize(600, 500), free, QPoint(300, 300)), QRect(600, 200, 600, 500));
    EXPECT_EQ(MainFormGeometry::PlaceInside(QSize(300, 200), free, QPoint(20, 20)), QRect(520, 20, 300, 200));

    // Cascade: every title a step lower, none below its least size, starting again when full.
    for (int i = 0; i < 3; ++i) {
        const QRect placed = MainFormGeometry::CascadeRect(i, 3, free, 30, QSize(400, 300));
        EXPECT_EQ(placed, QRect(500 + 30 * i, 30 * i, 640, 640)) << i;
    }
    const QRect tight(0, 0, 450, 340);
    EXPECT_EQ(MainFormGeometry::CascadeRect(2, 5, tight, 30, QSize(400, 300)), QRect(0, 0, 420, 310));
    EXPECT_EQ(MainFormGeometry::CascadeRect(1, 5, tight, 30, QSize(400, 300)), QRect(30, 30, 420, 310));
}

// Windows opened one after another, some closed in between: none lies exactly over another,
// each lies inside the free area and keeps its least size.
TEST(WorkAreaTest, NewWindowsNeverOpenOnAnotherOnesCorner)
{
    struct Case {
        const char* name;
        QSize wanted;
        QRect free;
    };
    const QSize least(400, 300);
    const Case cases[] = {
        {"smaller than the area", QSize(600, 450), QRect(500, 0, 700, 700)},
        // The default size fills the free area: each step makes it smaller.
        {"as large as the area", QSize(700, 700), QRect(500, 0, 700, 700)},
        {"larger than the area", QSize(2000, 1500), QRect(0, 250, 1200, 450)},
    };
    for (const Case& c : cases) {
        QList<QRect> open;
        const auto place = [&] {
            QList<QPoint> taken;
            for (const QRect& window : open)
                taken.append(window.topLeft());
            open.append(MainFormGeometry::NewWindowRect(c.wanted, c.free, least, 30, taken));
        };
        for (int i = 0; i < 12; ++i)
            place();
        // Closed in the middle, then two more.
        open.removeAt(3);
        open.removeAt(0);
        place();
        place();
        for (qsizetype i = 0; i < open.size(); ++i) {
            EXPECT_TRUE(c.free.contains(open[i])) << c.name << " window " << i;
            EXPECT_GE(open[i].width(), least.width()) << c.name << " window " << i;
            EXPECT_GE(open[i].height(), least.height()) << c.name << " window " << i;
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_NE(open[i].topLeft(), open[j].topLeft()) << c.name << " windows " << j << " and " << i;
        }
    }
    // The first one takes the free area's corner at the size it asked for.
    EXPECT_EQ(MainFormGeometry::NewWindowRect(QSize(600, 450), QRect(500, 0, 700, 700), least, 30, {}),
              QRect(500, 0, 600, 450));
}

// Tile on a work area whose panel sits at the top left: every window inside the area, off
// the panel and off the others, never below its least size; past what fits, nothing.
TEST(WorkAreaTest, TileIsAGridOfReadableWindowsBesideAndBelowThePanel)
{
    const QRect area(0, 0, 1600, 1000);
    const QRect panel(0, 0, 500, 450);
    const QSize least(400, 300);
    bool belowUsed = false;
    for (int count = 1; count <= 6; ++count) {
        const std::optional<QList<QRect>> tiles = MainFormGeometry::TileRects(count, area, panel, least);
        ASSERT_TRUE(tiles) << count;
        ASSERT_EQ(tiles->size(), count);
        qint64 covered = 0;
        for (qsizetype i = 0; i < tiles->size(); ++i) {
            const QRect& tile = tiles->at(i);
            EXPECT_TRUE(area.contains(tile)) << count << " windows, window " << i;
            EXPECT_FALSE(tile.intersects(panel)) << count << " windows, window " << i;
            EXPECT_GE(tile.width(), least.width()) << count << " windows, window " << i;
            EXPECT_GE(tile.height(), least.height()) << count << " windows, window " << i;
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(tile.intersects(tiles->at(j))) << count << " windows, " << j << " and " << i;
            covered += qint64{tile.width()} * tile.height();
            belowUsed = belowUsed || (tile.left() < panel.right() && tile.top() > panel.bottom());
        }
        // A grid over the room beside the panel at least: nothing large is left empty.
        EXPECT_GE(covered, qint64{area.width() - panel.width()} * area.height()) << count;
    }
    EXPECT_TRUE(belowUsed) << "the room below the panel holds windows where that gives them more room";

    // Without a panel the grid covers the whole area, side by side where the share is the same.
    const std::optional<QList<QRect>> four = MainFormGeometry::TileRects(4, area, std::nullopt, least);
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, (QList<QRect>{QRect(0, 0, 400, 1000), QRect(400, 0, 400, 1000), QRect(800, 0, 400, 1000),
                                   QRect(1200, 0, 400, 1000)}));
    const std::optional<QList<QRect>> five = MainFormGeometry::TileRects(5, area, std::nullopt, least);
    ASSERT_TRUE(five);
    EXPECT_EQ(*five, (QList<QRect>{QRect(0, 0, 533, 500), QRect(0, 500, 533, 500), QRect(533, 0, 533, 500),
                                   QRect(533, 500, 533, 500), QRect(1066, 0, 534, 1000)}));

    // More than fit at their least size: no grid (the windows are cascaded).
    EXPECT_FALSE(MainFormGeometry::TileRects(12, area, panel, least));
    EXPECT_FALSE(MainFormGeometry::TileRects(2, QRect(0, 0, 700, 500), std::nullopt, least));
}

} // namespace
