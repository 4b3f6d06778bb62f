#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELVARIN_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KELVARIN_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Every test program runs with a Qt event loop available and with the per-user
// configuration, data and runtime folders moved into temporary folders, so no test reads
// or writes the real user's settings, journals or single-instance lock. Programs that paint
// run on the offscreen platform unless told otherwise, so they need no display.
int main(int argc, char** argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // Lock files and sockets of programs the tests start (single instance) go here too.
    QTemporaryDir runtimeHome;
    qputenv("XDG_RUNTIME_DIR", runtimeHome.path().toLocal8Bit());
#if defined(KELVARIN_TEST_WIDGETS) || defined(KELVARIN_TEST_GUI)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
