/*
 * Runs the built program's status command as a child process and checks what it prints and the
 * exit code it gives. Demo runs need no device. Each port test starts a SimLogger in SetUp, gives
 * the child that logger's pseudo-terminal path, and afterwards reads the frames the logger
 * received. Faults set on the logger before or during a run leave commands unanswered, which
 * drives the retry question and the timeout paths. The usage cases check that argument lists the
 * program refuses exit with 2.
 */
#include "CliRunner.h"
#include "EventWait.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "TestPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pairs the model given to --demo with the text the status table must show for it; the two differ
// for QY-810TK, which must be shown as QY-810K.
struct DemoCase {
    const char* model;
    const char* shownModel;
};

// Names a case by its model in gtest's output.
void PrintTo(const DemoCase& c, std::ostream* os)
{
    *os << c.model;
}

class CliStatusDemo : public ::testing::TestWithParam<DemoCase> {};

TEST_P(CliStatusDemo, PrintsTheTwentyOneLabelledTexts)
{
    // The model is joined to --demo with '=', so it reaches the program as one argument, e.g.
    // --demo=KV810-TK.
    const CliTest::Result r = CliTest::RunServing({QStringLiteral("--demo=%1").arg(GetParam().model), "status"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 21) << r.out.toStdString();
    EXPECT_TRUE(lines[5].startsWith("Model name")) << lines[5].toStdString();
    // The two spaces before the model check that the value stands apart from its label, not merely
    // that the line ends with the model.
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("  ") + GetParam().shownModel)) << lines[5].toStdString();
    EXPECT_TRUE(lines[0].startsWith("Recognition name"));
    EXPECT_TRUE(lines[0].endsWith("AB12"));
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, CliStatusDemo,
                         ::testing::Values(DemoCase{"KV710-TH", "KV710-TH"},
                                           DemoCase{"QY-710TH", "QY-710TH"},
                                           DemoCase{"KV810-TK", "KV810-TK"},
                                           DemoCase{"QY-810TK", "QY-810K"}),
                         [](const auto& info) {
                             // A gtest name may hold only letters, digits and underscores, so the
                             // hyphen is removed: KV710-TH becomes KV710TH.
                             return QString::fromLatin1(info.param.model).remove('-').toStdString();
                         });

TEST(CliStatus, JsonHasEverySlotAndText)
{
    // Here --demo comes without a model and after the command name; slot 0 shows that the demo
    // then answers as a KV710-TH.
    const CliTest::Result r = CliTest::RunServing({"status", "--json", "--demo"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonArray slotValues = doc.object().value("slots").toArray();
    const QJsonArray texts = doc.object().value("texts").toArray();
    // The texts array must hold 21 entries, one for each line of the plain-text form.
    ASSERT_EQ(slotValues.size(), 31);
    ASSERT_EQ(texts.size(), 21);
    EXPECT_EQ(slotValues[0].toString(), "KV710-TH");
    EXPECT_TRUE(slotValues[30].isDouble());
    EXPECT_EQ(slotValues[30].toInt(), 2);
    EXPECT_TRUE(slotValues[28].isNull()) << "no source file";
    // Slots 7 and 25 to 27 must each hold a date and time such as 2024/03/05 13:00:00; toString
    // gives an empty string for a slot that is not a string, and that fails the match.
    const QRegularExpression dateTime(QStringLiteral(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d$)"));
    for (int slot : {7, 25, 26, 27})
        EXPECT_TRUE(dateTime.match(slotValues[slot].toString()).hasMatch()) << slot;
    EXPECT_EQ(texts[5].toString(), "KV710-TH");
    EXPECT_EQ(texts[17].toString(), "There is no registration");
}

class CliStatusPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logger must be up before each test so that portPath() can be handed to the program;
        // CLI1 is the name the status output must echo.
        ASSERT_TRUE(logger.start());
        logger.state().name = "CLI1";
    }
    // Keeps, in the order received, only the frames equal to the given text, e.g. "00 " for the
    // model queries.
    QStringList Frames(const char* frame) const
    {
        QStringList all = logger.receivedFrames();
        all.removeIf([frame](const QString& f) { return f != QLatin1String(frame); });
        return all;
    }
    SimLogger logger{SimModel::KV810_TK};
};

TEST_F(CliStatusPort, ReadsALoggerOnTheGivenDevice)
{
    const CliTest::Result r = CliTest::RunServing({"--port", logger.portPath(), "status", "--timeout", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("Recognition name +CLI1")));
    // Every frame the logger got during the run is counted, so any extra or missing command moves
    // the total away from 13.
    EXPECT_EQ(logger.receivedFrames().size(), 1 + 12);
}

TEST_F(CliStatusPort, SilentLoggerAndRetryRefused)
{
    // 1000 unanswered commands outlast every retry; without --yes the retry question is answered
    // no, and the run exits 1.
    logger.faults().silentCommands = 1000;
    const CliTest::Result r = CliTest::RunServing({"status", "--port=" + logger.portPath()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("The communication was not able to begin\nDo you retry it? [no]"))
        << r.err.toStdString();
    // Exactly five model queries must have been sent before the program gave up.
    EXPECT_EQ(Frames("00 ").size(), 5);
}

TEST_F(CliStatusPort, RetryAnsweredYes)
{
    // Only five commands go unanswered, so with --yes the program retries and still reads the
    // status.
    logger.faults().silentCommands = 5;
    const CliTest::Result r = CliTest::RunServing({"status", "--yes", "--port", logger.portPath()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Do you retry it? [yes]")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("CLI1"));
}

TEST_F(CliStatusPort, TimeOutDuringTheStatusReadIsAFailure)
{
    int modelQueries = 0;
    // The handler counts model queries and, at the second one, makes the next five commands go
    // unanswered, so the silence falls inside the status read and not at the start.
    QObject::connect(&logger, &SimLogger::frameReceived, &logger, [&](const QString& frame) {
        if (frame == QLatin1String("00 ") && ++modelQueries == 2)
            logger.faults().silentCommands = 5;
    });
    const CliTest::Result r = CliTest::RunServing({"--port", logger.portPath(), "status"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Kelvarin Control: TimeOut")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

// A USB-serial name that appears only after the start (the logger plugged in late) is waited
// for, as the adapter search waits for an adapter.
TEST_F(CliStatusPort, UsbSerialPathThatAppearsLaterIsWaitedFor)
{
    // The link's name looks like a USB-serial device but sits in a temporary folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("ttyUSB7"));
    QElapsedTimer clock;
    clock.start();
    // duringRun is called while the child runs; after 1.5 s it creates the link to the logger's
    // pseudo-terminal once, so the program starts while the path is still missing.
    const CliTest::Result r = CliTest::RunServing({"--port", path, "status"}, [&](QProcess&) {
        if (clock.elapsed() > 1500 && !QFileInfo::exists(path))
            QFile::link(logger.portPath(), path);
    });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("Recognition name +CLI1")));
}

TEST(CliStatus, DeviceThatDoesNotOpenIsAFailure)
{
    // A path that cannot be opened leads to the same retry question as a silent logger, answered
    // no.
    const CliTest::Result r = CliTest::RunServing({"--port", "/nonexistent/kelvarin-tty", "status"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Do you retry it? [no]")) << r.err.toStdString();
}

// Each parameter is a whole argument list that the program must refuse as a usage error.
class CliStatusUsage : public ::testing::TestWithParam<QStringList> {};

TEST_P(CliStatusUsage, WrongArgumentsExitWithTwo)
{
    const CliTest::Result r = CliTest::RunServing(GetParam());
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kelvarin-cli: ")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

// An extra argument, an unknown option, an unknown demo model, both --yes and --no, --demo
// together with --port, a timeout that is not a number, and an empty port.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliStatusUsage,
    ::testing::Values(QStringList{"status", "extra", "--demo"}, QStringList{"status", "--bogus", "--demo"},
                      QStringList{"--demo=KV999", "status"}, QStringList{"status", "--yes", "--no", "--demo"},
                      QStringList{"status", "--demo", "--port", "/dev/null"},
                      QStringList{"status", "--timeout", "soon", "--demo"},
                      QStringList{"status", "--port="}));

TEST(CliStatus, HelpExplainsTheOptions)
{
    // Help needs no logger and exits 0.
    const CliTest::Result r = CliTest::RunServing({"status", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--json", "--yes", "--no", "--port", "--demo", "--timeout"})
        EXPECT_TRUE(r.out.contains(option)) << option;
}

} // namespace
