#include "CliRunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString FileArgument = QStringLiteral(KELVARIN_FILES_FIXTURES "/english_cp1252.csv");

QString Joined(const QStringList& arguments)
{
    return arguments.join(u' ');
}

// The same options, in turn before, around and after the command word.
class CliOptionPlacement : public ::testing::TestWithParam<QStringList> {};

TEST_P(CliOptionPlacement, CsvInfoReadsTheSameWherever)
{
    const CliTest::Result reference = CliTest::Run({"csv-info", FileArgument, "--json"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();

    QStringList arguments = GetParam();
    arguments.replaceInStrings(QStringLiteral("FILE"), FileArgument);
    const CliTest::Result r = CliTest::Run(arguments);
    EXPECT_EQ(r.exitCode, 0) << Joined(arguments).toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, reference.out) << Joined(arguments).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrangements, CliOptionPlacement,
                         ::testing::Values(QStringList{"--json", "csv-info", "FILE"},
                                           QStringList{"csv-info", "--json", "FILE"},
                                           QStringList{"--json", "--", "csv-info", "FILE"}));

// A download whose options, value options included, stand anywhere: the unit chosen before
// the command word is the one of the file written.
class CliDownloadPlacement : public ::testing::TestWithParam<QStringList> {};

TEST_P(CliDownloadPlacement, UnitBeforeTheCommandIsApplied)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("out.csv"));
    QStringList arguments = GetParam();
    arguments.replaceInStrings(QStringLiteral("OUT"), path);

    const CliTest::Result r = CliTest::RunServing(arguments);
    ASSERT_EQ(r.exitCode, 0) << Joined(arguments).toStdString() << ": " << r.err.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Temperature [°F]")))
        << Joined(arguments).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, CliDownloadPlacement,
    ::testing::Values(QStringList{"--unit", "F", "-o", "OUT", "--timeout", "60", "--demo", "download"},
                      QStringList{"--unit=F", "download", "--demo", "-o", "OUT"},
                      QStringList{"download", "-o", "OUT", "--demo", "--unit", "F"}));

// "mode" is a command too; here it is the value of start's --name. The demo logger holds
// records never downloaded, so the start has to be told to discard them.
TEST(CliCommandLine, OptionValueThatNamesACommandStaysAValue)
{
    const CliTest::Result r =
        CliTest::RunServing({"--name", "mode", "start", "--demo", "--discard-records"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    static const QRegularExpression nameLine(QStringLiteral("^Recognition name +mode$"),
                                             QRegularExpression::MultilineOption);
    EXPECT_TRUE(nameLine.match(r.out).hasMatch()) << r.out.toStdString();
}

TEST(CliCommandLine, HelpBeforeTheCommandExplainsTheCommand)
{
    const CliTest::Result r = CliTest::Run({"--help", "status"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: kelvarin-cli status"))) << r.out.toStdString();
}

struct RefusedCase {
    QStringList arguments;
    const char* message; // the first line on stderr after "kelvarin-cli: "
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << '"' << Joined(c.arguments).toStdString() << '"';
}

class CliRefusedLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CliRefusedLine, NamesWhatIsWrong)
{
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("FILE"), FileArgument);
    const CliTest::Result r = CliTest::RunServing(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.section(u'\n', 0, 0), QStringLiteral("kelvarin-cli: ") + QString::fromUtf8(GetParam().message));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusedLine,
    ::testing::Values(RefusedCase{{"status", "-j", "--demo"}, "unknown option -j"},
                      RefusedCase{{"--frob", "status", "--demo"}, "unknown option --frob"},
                      RefusedCase{{"--frob=1", "csv-info", "FILE"}, "unknown option --frob"},
                      // --unit belongs to other commands: still the option is named, not the command.
                      RefusedCase{{"--unit", "F", "status", "--demo"}, "unknown option --unit"},
                      RefusedCase{{"download", "--demo", "-o"}, "-o needs a value"},
                      RefusedCase{{"--demo"}, "no command given"},
                      RefusedCase{{"--demo", "stats"}, "unknown command \"stats\""}));

} // namespace
