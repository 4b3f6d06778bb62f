#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Graph pictures need fonts, so these tests run a GUI application on the offscreen
// platform; the settings folder is a temporary one, as in every test program.
int main(int argc, char** argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
