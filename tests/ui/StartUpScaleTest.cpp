#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr double TwipsPerPixel = 15.0; // at 96 dots per inch
constexpr double Scale = 1.5;
const QSize ScreenPixels(1920, 1080);

// The frame Qt's offscreen platform puts around a top-level window, as the program at 150 %
// gets it.
QMargins PlatformFrame()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    // This process runs at 100 %: the program's frame, in its own pixels, is this one scaled.
    const QMargins frame = window.windowHandle()->frameMargins();
    return {qRound(frame.left() / Scale), qRound(frame.top() / Scale), qRound(frame.right() / Scale),
            qRound(frame.bottom() / Scale)};
}

// The real program at 150 % text size on a 1920 x 1080 screen, started with the main
// window's place as it stored it at 100 % (in twips): its window, frame included, lies on the
// screen, and what it stores then gives the same window at the next start.
class StartUpAtLargeTextSize : public ::testing::TestWithParam<std::optional<QRect>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"run", "home", "data", "config"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
        QFile::setPermissions(Folder("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile screens(root.filePath(QStringLiteral("screens.json")));
        ASSERT_TRUE(screens.open(QIODevice::WriteOnly));
        screens.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                          .arg(ScreenPixels.width())
                          .arg(ScreenPixels.height())
                          .toUtf8());
    }

    QString Folder(const char* name) const { return root.filePath(QLatin1String(name)); }
    QString SettingsFile() const
    {
        return Folder("config") + QStringLiteral("/Kelvarin Control/Kelvarin Control.ini");
    }

    // Starts the program, chooses File -> End, and gives the place it stored, in the pixels of
    // the 150 % screen.
    std::optional<QRect> RunAndEnd(QString& log) const
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder("run"));
        environment.insert(QStringLiteral("HOME"), Folder("home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + root.filePath(QStringLiteral("screens.json")));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Scale));
        environment.insert(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"), QStringLiteral("MenuSub_0_2"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral("--demo")});
        const bool ended = program.waitForFinished(30000);
        log = QString::fromLocal8Bit(program.readAllStandardError());
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
            return std::nullopt;
        }
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        const auto pixels = [&](const char* key) {
            return qRound(stored.value(QStringLiteral("MainForm/") + QLatin1String(key)).toDouble() / TwipsPerPixel);
        };
        return QRect(pixels("PosiL"), pixels("PosiT"), pixels("SizeW"), pixels("SizeH"));
    }

    QTemporaryDir root;
};

TEST_P(StartUpAtLargeTextSize, TheMainWindowFitsTheWorkArea)
{
    if (const std::optional<QRect> before = GetParam()) {
        QSettings stored(SettingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("MainForm/SizeW"), QString::number(before->width() * TwipsPerPixel));
        stored.setValue(QStringLiteral("MainForm/SizeH"), QString::number(before->height() * TwipsPerPixel));
        stored.setValue(QStringLiteral("MainForm/PosiT"), QString::number(before->top() * TwipsPerPixel));
        stored.setValue(QStringLiteral("MainForm/PosiL"), QString::number(before->left() * TwipsPerPixel));
    }
    const QRect screen(QPoint(0, 0), ScreenPixels / Scale);
    const QMargins frame = PlatformFrame();
    QString log;
    const std::optional<QRect> first = RunAndEnd(log);
    ASSERT_TRUE(first) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("clicked MenuSub_0_2"))) << log.toStdString();
    // The stored top left is the frame's; the size is the inside's.
    const QRect window(first->topLeft(), first->size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    EXPECT_TRUE(screen.contains(window)) << log.toStdString() << window.x() << ',' << window.y() << ' ' << window.width() << 'x'
                                         << window.height();

    const std::optional<QRect> second = RunAndEnd(log);
    ASSERT_TRUE(second) << log.toStdString();
    EXPECT_EQ(*second, *first);
}

INSTANTIATE_TEST_SUITE_P(StoredAt100Percent, StartUpAtLargeTextSize,
                         ::testing::Values(std::nullopt, QRect(96, 54, 1728, 972), QRect(0, 0, 1920, 1080),
                                           QRect(-300, -200, 3000, 2000)));

} // namespace
