#include "SafeOutput.h"

#include "FileBytes.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray Earlier = "earlier contents\n";

QStringList FilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("filler-")); });
    return names;
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(SafeOutputTest, TheTargetChangesOnlyAtTheCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(FileBytes::WriteAll(path, Earlier));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    SafeOutput output(path);
    ASSERT_TRUE(output.open());
    EXPECT_EQ(output.write("new "), 4);
    EXPECT_EQ(output.write("contents"), 8);
    EXPECT_EQ(FileBytes::ReadAll(path), Earlier) << "nothing is replaced before the commit";
    EXPECT_EQ(FilesIn(dir.path()).size(), 2) << "the new file lies beside the target";
    ASSERT_TRUE(output.commit()) << output.reason().toStdString();

    EXPECT_EQ(FileBytes::ReadAll(path), QByteArray("new contents"));
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    EXPECT_EQ(ModeOf(path), 0640u) << "the replaced file's permissions stay";
}

TEST(SafeOutputTest, AnOutputNotCommittedLeavesNothing)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(FileBytes::WriteAll(kept, Earlier));
    {
        SafeOutput dropped(kept);
        ASSERT_TRUE(dropped.open());
        dropped.write("half");
    }
    SafeOutput closed(dir.filePath(QStringLiteral("new.png")));
    ASSERT_TRUE(closed.open());
    closed.write("half");
    closed.close();

    EXPECT_EQ(FileBytes::ReadAll(kept), Earlier);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("kept.png")});
    EXPECT_FALSE(closed.commit());
}

// A link to the output stays a link; the file it names is replaced.
TEST(SafeOutputTest, ALinkIsFollowed)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.csv"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(FileBytes::WriteAll(real, Earlier));
    ASSERT_TRUE(QFile::link(real, link));

    QString why;
    ASSERT_TRUE(SafeOutput::Write(link, "through the link", &why)) << why.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes::ReadAll(real), QByteArray("through the link"));
}

struct FullDiskCase {
    const char* name;
    qint64 freeBytes;
};

class SafeOutputOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

// The first failed write is kept: the later ones are refused, and the commit tells it
// instead of putting a cut-off file in the earlier one's place.
TEST_P(SafeOutputOnAFullDisk, TheFirstFailureIsKeptAndTheEarlierFileStays)
{
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString path = disk.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(FileBytes::WriteAll(path, Earlier));
    ASSERT_TRUE(disk.FillLeaving(GetParam().freeBytes));

    SafeOutput output(path);
    ASSERT_TRUE(output.open());
    const QByteArray piece(32 * 1024, 'p');
    int refused = 0;
    for (int i = 0; i < 8; ++i)
        refused += output.write(piece) < 0 ? 1 : 0;
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(output.commit());
    EXPECT_EQ(output.reason(), QStringLiteral("No space left on device"));
    EXPECT_EQ(FileBytes::ReadAll(path), Earlier);
    EXPECT_EQ(FilesIn(disk.path()), QStringList{QStringLiteral("out.pdf")});
}

INSTANTIATE_TEST_SUITE_P(Room, SafeOutputOnAFullDisk,
                         ::testing::Values(FullDiskCase{"None", 0}, FullDiskCase{"TwoPieces", 8192}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    const char* reason;
};

class SafeOutputPlace : public ::testing::TestWithParam<PlaceCase> {};

// Places that cannot take a file are told at the open, with the system's reason, and
// nothing is made there.
TEST_P(SafeOutputPlace, IsRefusedAtTheOpenWithTheReason)
{
    const PlaceCase& c = GetParam();
    SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const std::string which = c.name;
    QString path = disk.filePath(QStringLiteral("out.csv"));
    if (which == "ReadOnlyDisk") {
        ASSERT_TRUE(FileBytes::WriteAll(path, Earlier));
        ASSERT_TRUE(disk.MakeReadOnly());
    } else if (which == "ParentIsAFile") {
        ASSERT_TRUE(FileBytes::WriteAll(disk.filePath(QStringLiteral("plain")), Earlier));
        path = disk.filePath(QStringLiteral("plain/out.csv"));
    } else if (which == "FolderAsTarget") {
        ASSERT_TRUE(QDir(disk.path()).mkdir(QStringLiteral("out.csv")));
    } else {
        path = disk.filePath(QStringLiteral("missing/out.csv"));
    }
    const QStringList before = FilesIn(disk.path());

    QString why;
    EXPECT_FALSE(SafeOutput::CanWrite(path, &why));
    EXPECT_EQ(why, QString::fromUtf8(c.reason));
    SafeOutput output(path);
    EXPECT_FALSE(output.open());
    EXPECT_EQ(output.reason(), QString::fromUtf8(c.reason));
    EXPECT_EQ(output.write("x"), -1);
    EXPECT_FALSE(output.commit());
    EXPECT_EQ(FilesIn(disk.path()), before);
    if (which == "ReadOnlyDisk") {
        EXPECT_EQ(FileBytes::ReadAll(path), Earlier);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SafeOutputPlace,
                         ::testing::Values(PlaceCase{"ReadOnlyDisk", "Read-only file system"},
                                           PlaceCase{"ParentIsAFile", "Not a directory"},
                                           PlaceCase{"FolderAsTarget", "Is a directory"},
                                           PlaceCase{"MissingFolder", "No such file or directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
