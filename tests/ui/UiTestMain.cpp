#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The widget tests run a QApplication on the offscreen platform (unless another one was
// chosen) with the per-user configuration and runtime folders moved into temporary folders, so no test
// reads or writes the real user's settings.
int main(int argc, char** argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // The single-instance lock and socket of programs started by tests go here too.
    QTemporaryDir runtimeHome;
    qputenv("XDG_RUNTIME_DIR", runtimeHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
