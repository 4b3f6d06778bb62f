#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real program started with a data file and a test step that waits for its first graph
// to be drawn: the step reports once the graph's description tells the figures in view, and
// the steps after it go on.
TEST(TestClicksTest, AWaitStepReportsWhenTheDescriptionShows)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* folder : {"run", "home", "data", "config"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(folder)));
    const QString run = root.filePath(QStringLiteral("run"));
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // File -> End after the wait: the program ends only when the wait was done.
    environment.insert(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"),
                       QStringLiteral("GraphPicture_0~samples; in view: minimum,MenuSub_0_2"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVARIN_CONTROL_PATH),
                  {QStringLiteral(KELVARIN_FILES_FIXTURES) + QStringLiteral("/lf_only.csv")});
    const bool ended = program.waitForFinished(30000);
    const QString log = QString::fromLocal8Bit(program.readAllStandardError());
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("kelvarin-control: saw GraphPicture_0~samples; in view: minimum\n")))
        << log.toStdString();
    EXPECT_LT(log.indexOf(QStringLiteral("saw GraphPicture_0")), log.indexOf(QStringLiteral("clicked MenuSub_0_2")))
        << log.toStdString();
}

} // namespace
