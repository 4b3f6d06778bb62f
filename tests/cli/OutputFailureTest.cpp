#include "CliRunner.h"

#include "File.h"
#include "FileBytes.h"
#include "PrintTestData.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file of this name is there before the command, which must leave it as it is.
const QByteArray EarlierFile = "the earlier file\n";

using FileBytes::ReadAll;
using FileBytes::WriteAll;

// The files in a folder, hidden ones too, but not the small disk's fillers.
QStringList FilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("filler-")); });
    return names;
}

struct OutputCommand {
    const char* name;
    QStringList arguments; // "CSV" and "OUT" stand for the data file and the output
    const char* output;    // the output's file name
};

void PrintTo(const OutputCommand& c, std::ostream* os)
{
    *os << c.name;
}

// Every output of the program that a data file gives: both PDF prints, the report and
// the picture.
const OutputCommand FileOutputs[] = {
    {"Print", {"print", "CSV", "-o", "OUT"}, "out.pdf"},
    {"PrintList", {"print", "CSV", "-o", "OUT", "--list", "--rows", "1-400"}, "out.pdf"},
    {"Report", {"report", "CSV", "-o", "OUT"}, "report.pdf"},
    {"Plot", {"plot", "CSV", "-o", "OUT"}, "out.png"},
};

class OutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const DataSet data = PrintTest::MinuteData(400, 3);
        ASSERT_TRUE(File::CsvFileSave(Csv(), data.ChannelArrays(), data.Taken()->set_date, data.data_form_type, data.hard_stat));
    }

    QString Csv() const { return m_folder.filePath(QStringLiteral("oven.csv")); }

    static CliTest::Result Run(const QStringList& arguments, const QString& csv, const QString& output)
    {
        QStringList filled;
        for (const QString& argument : arguments)
            filled << (argument == QLatin1String("CSV") ? csv : argument == QLatin1String("OUT") ? output : argument);
        return CliTest::RunServing(filled);
    }

    QTemporaryDir m_folder;
};

struct FullDiskCase {
    OutputCommand command;
    qint64 freeBytes; // left free before the command
};

void PrintTo(const FullDiskCase& c, std::ostream* os)
{
    *os << c.command.name << " with " << c.freeBytes << " bytes free";
}

class OutputOnAFullDisk : public OutputFixture, public ::testing::WithParamInterface<FullDiskCase> {};

// The output does not fit: the command fails with the system's reason, and the earlier
// file and nothing else is left, byte for byte.
TEST_P(OutputOnAFullDisk, FailsWithTheReasonAndKeepsTheEarlierFile)
{
    const FullDiskCase& c = GetParam();
    const QString roomy = m_folder.filePath(QString::fromUtf8(c.command.output));
    const CliTest::Result written = Run(c.command.arguments, Csv(), roomy);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    ASSERT_GT(QFileInfo(roomy).size(), c.freeBytes) << "the output must not fit";

    SmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = disk.filePath(QString::fromUtf8(c.command.output));
    ASSERT_TRUE(WriteAll(path, EarlierFile));
    ASSERT_TRUE(disk.FillLeaving(c.freeBytes));

    const CliTest::Result result = Run(c.command.arguments, Csv(), path);
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write \"%1\": No space left on device").arg(path)))
        << result.err.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("page"))) << "no success is reported";
    EXPECT_EQ(ReadAll(path), EarlierFile);
    EXPECT_EQ(FilesIn(disk.path()), QStringList{QString::fromUtf8(c.command.output)}) << "no temporary file is left";

    // With room again the same command replaces the file, which keeps its permissions.
    for (const QString& filler : QDir(disk.path()).entryList({QStringLiteral("filler-*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(disk.filePath(filler)));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const CliTest::Result again = Run(c.command.arguments, Csv(), path);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QByteArray whole = ReadAll(roomy);
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith(whole.left(4)) && bytes.endsWith(whole.right(8))) << "the new file, whole";
    EXPECT_EQ(FilesIn(disk.path()), QStringList{QString::fromUtf8(c.command.output)});
    // The user bits say what this process may do, not the file's mode.
    const QFileDevice::Permissions userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~userBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

std::vector<FullDiskCase> FullDiskCases()
{
    std::vector<FullDiskCase> cases;
    for (const OutputCommand& command : FileOutputs) {
        cases.push_back({command, 0});
        // Room for the first bytes, not for the whole file: a cut-off file must not
        // take the earlier one's place.
        cases.push_back({command, 8192});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputOnAFullDisk, ::testing::ValuesIn(FullDiskCases()),
                         [](const auto& info) {
                             return std::string(info.param.command.name) + "Free"
                                    + std::to_string(info.param.freeBytes);
                         });

// ---- places where no file can be written ---------------------------------------------------

struct PlaceCase {
    const char* name;
    const char* reason;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const PlaceCase Places[] = {
    {"ReadOnlyDisk", "Read-only file system"},
    {"ParentIsAFile", "Not a directory"},
    {"FolderAsTarget", "Is a directory"},
    {"MissingFolder", "No such file or directory"},
};

// The commands that save a CSV file check the place before they start; those that write
// from a data file find out when they open it.
const OutputCommand AllOutputs[] = {
    FileOutputs[0],
    FileOutputs[1],
    FileOutputs[2],
    FileOutputs[3],
    {"Download", {"--demo", "download", "-o", "OUT"}, "download.csv"},
    {"Realtime", {"--demo", "realtime", "--count", "1", "-o", "OUT"}, "realtime.csv"},
    {"Recover", {"recover", "-o", "OUT"}, "recovered.csv"},
};

class UnwritablePlace : public OutputFixture,
                        public ::testing::WithParamInterface<std::tuple<OutputCommand, PlaceCase>> {};

// A place that cannot take a file is a failure of the file, not a wrong command line:
// exit 1 with the system's reason.
TEST_P(UnwritablePlace, FailsWithTheSystemsReason)
{
    const auto& [command, place] = GetParam();
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString name = QString::fromUtf8(command.output);
    QString path = disk.filePath(name);
    const std::string which = place.name;
    if (which == "ReadOnlyDisk") {
        ASSERT_TRUE(WriteAll(path, EarlierFile));
        ASSERT_TRUE(disk.MakeReadOnly());
    } else if (which == "ParentIsAFile") {
        ASSERT_TRUE(WriteAll(disk.filePath(QStringLiteral("plain")), EarlierFile));
        path = disk.filePath(QStringLiteral("plain/") + name);
    } else if (which == "FolderAsTarget") {
        ASSERT_TRUE(QDir(disk.path()).mkdir(name));
    } else {
        path = disk.filePath(QStringLiteral("missing/") + name);
    }

    const CliTest::Result result = Run(command.arguments, Csv(), path);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write \"%1\": %2").arg(path, QString::fromUtf8(place.reason))))
        << result.err.toStdString();
    if (which == "ReadOnlyDisk") {
        EXPECT_EQ(ReadAll(path), EarlierFile);
    }
    if (which == "FolderAsTarget") {
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, UnwritablePlace,
                         ::testing::Combine(::testing::ValuesIn(AllOutputs), ::testing::ValuesIn(Places)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace
