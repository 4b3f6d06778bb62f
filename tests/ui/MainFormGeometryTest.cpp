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

struct FreeCase {
    const char* name;
    std::optional<QRect> panel;
    int leastWidth;
    QRect free;
};

TEST(WorkAreaTest, NewWindowsGoBesideThePanelWhereTheyFitAndStayInside)
{
    const QRect area(0, 0, 1200, 700);
    const FreeCase cases[] = {
        {"NoPanel", std::nullopt, 600, area},
        {"PanelAtTheLeft", QRect(0, 0, 500, 400), 600, QRect(500, 0, 700, 700)},
        {"PanelAtTheRight", QRect(800, 10, 400, 400), 600, QRect(0, 0, 800, 700)},
        {"NoRoomBeside", QRect(300, 0, 500, 400), 600, area},
        {"PanelOutsideTheArea", QRect(1300, 0, 200, 200), 600, area},
    };
    for (const FreeCase& c : cases)
        EXPECT_EQ(MainFormGeometry::FreeArea(area, c.panel, c.leastWidth), c.free) << c.name;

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

} // namespace
