/*
 * Tests Module_Dialog's file choosers together with its helpers StartFolder and SafeFileName. The
 * fixture's ScriptedFileDialogs stands in for the dialogs: tests queue fileAnswers and
 * questionAnswers, then read back fileRequests, questions and messages. The remembered path is
 * shared state, reached through File::DirPathSet and DirPathGet and stored in Settings. SetUp
 * clears it, so that one test's choice cannot move another test's start folder.
 */
#include "Module_Dialog.h"

#include "File.h"
#include "ScriptedFileDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Documents()
{
    // This is the expected fallback folder: the writable Documents location when it is an existing
    // folder, otherwise the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString Remembered()
{
    // Reads the stored path straight from Settings, so the tests can see that a chooser persists
    // its result and does not only keep it in memory.
    return Settings::Read(QString::fromLatin1(SettingsKey::AppSection), QString::fromLatin1(SettingsKey::DirPath));
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, which then compares unequal to "old".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Touch(const QString& path)
{
    QFile file(path);
    // A fatal assertion inside a void helper ends only Touch, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
}

class ModuleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Empties the remembered path before every test.
        File::DirPathSet(QString());
    }

    QString InFolder(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
    ScriptedFileDialogs m_dialogs;
};

TEST_F(ModuleDialogTest, StartFolderFollowsTheRememberedPath)
{
    Touch(InFolder("last.csv"));
    QDir(m_folder.path()).mkdir(QStringLiteral("sub"));
    const struct {
        const char* what;
        QString dirPath;
        QString folder;
    } cases[] = {
        {"a remembered file opens its folder", InFolder("last.csv"), m_folder.path()},
        {"a remembered file that was deleted still opens its folder", InFolder("deleted.csv"), m_folder.path()},
        {"a remembered folder opens itself", InFolder("sub"), InFolder("sub")},
        {"nothing remembered opens Documents", QString(), Documents()},
        {"a folder that is gone opens Documents", InFolder("gone/last.csv"), Documents()},
    };
    // Each case is checked twice: first with the path passed in, then with StartFolder reading the
    // stored path. For example, deleted.csv is missing but its folder exists, so that folder is
    // used. The folder of gone/last.csv does not exist, so Documents is used instead.
    for (const auto& c : cases) {
        EXPECT_EQ(Module_Dialog::StartFolder(c.dirPath), c.folder) << c.what;
        File::DirPathSet(c.dirPath);
        EXPECT_EQ(Module_Dialog::StartFolder(), c.folder) << c.what << " (from the settings)";
    }
}

TEST_F(ModuleDialogTest, SafeFileNameReplacesWhatAFileNameCannotHold)
{
    const struct {
        QString name;
        QString safe;
    } cases[] = {
        {QStringLiteral("AB12_090105_143000"), QStringLiteral("AB12_090105_143000")},
        {QStringLiteral("A/B1_240305_000000"), QStringLiteral("A_B1_240305_000000")},
        {QStringLiteral("../x"), QStringLiteral(".._x")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("t\tn\x01"), QStringLiteral("t_n_")},
        {QStringLiteral("AB  _240305"), QStringLiteral("AB  _240305")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module_Dialog::SafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST_F(ModuleDialogTest, SaveProposesTheSafeDefaultNameInTheRememberedFolder)
{
    File::DirPathSet(InFolder("earlier.csv"));
    m_dialogs.fileAnswers = {InFolder("fresh")};

    // The default name "A/B1_240305_000000" is proposed as A_B1_240305_000000.csv in the folder of
    // earlier.csv. The typed answer "fresh" comes back with ".csv" added.
    const QString path = Module_Dialog::SaveFileSelect(nullptr, QStringLiteral("A/B1_240305_000000"));

    ASSERT_EQ(m_dialogs.fileRequests.size(), 1u);
    const ScriptedFileDialogs::FileRequest& request = m_dialogs.fileRequests.front();
    EXPECT_EQ(request.start, InFolder("A_B1_240305_000000.csv"));
    EXPECT_EQ(request.title, QStringLiteral("The file is saved"));
    EXPECT_EQ(request.filter, QStringLiteral("csv\u3000File\u3000(*.csv)"));
    EXPECT_EQ(path, InFolder("fresh.csv"));
    EXPECT_TRUE(m_dialogs.questions.isEmpty()) << "nothing to replace";
    // After a save choice, the remembered path becomes the full chosen file path, not its folder.
    EXPECT_EQ(File::DirPathGet(), path);
}

// The replace question names the file that will be written: "data" becomes "data.csv",
// which exists.
TEST_F(ModuleDialogTest, ReplaceQuestionConcernsTheFileActuallyWritten)
{
    const struct {
        const char* what;
        const char* typed;
        std::deque<bool> answers;
        std::deque<QString> laterChoices;
        const char* result; // nullptr: cancelled
    } cases[] = {
        {"Yes replaces data.csv", "data", {true}, {}, "data.csv"},
        {"a typed .csv is asked about the same way", "data.csv", {true}, {}, "data.csv"},
        {"No shows the chooser again, then cancelled", "data", {false}, {QString()}, nullptr},
        {"No, then another name", "data", {false}, {QStringLiteral("other")}, "other.csv"},
    };
    Touch(InFolder("data.csv"));
    for (const auto& c : cases) {
        // Each case gets its own ScriptedFileDialogs, so its recorded questions and requests
        // belong to that case alone.
        ScriptedFileDialogs dialogs;
        dialogs.fileAnswers = {InFolder(c.typed)};
        for (const QString& later : c.laterChoices)
            dialogs.fileAnswers.push_back(later.isEmpty() ? later : m_folder.filePath(later));
        dialogs.questionAnswers = c.answers;
        // Cleared per case, so a cancelled case is expected to leave nothing remembered even after
        // an earlier case's Yes.
        File::DirPathSet(QString());

        const QString path = Module_Dialog::SaveFileSelect(nullptr, QStringLiteral("AB12"));

        ASSERT_EQ(dialogs.questions.size(), 1) << c.what;
        EXPECT_TRUE(dialogs.questions.front().startsWith(QStringLiteral("data.csv already exists"))) << c.what;
        EXPECT_EQ(path, c.result ? InFolder(c.result) : QString()) << c.what;
        EXPECT_EQ(Remembered(), c.result ? path : QString()) << c.what;
        // After No, the chooser is shown again and starts at data.csv, the name just refused.
        if (!c.answers.front()) {
            EXPECT_EQ(dialogs.fileRequests.back().start, InFolder("data.csv")) << c.what;
        }
        // Answering Yes only approves the name; the file keeps its "old" content because the
        // chooser itself writes nothing.
        EXPECT_EQ(Contents(InFolder("data.csv")), QByteArray("old")) << "the chooser writes nothing";
    }
}

TEST_F(ModuleDialogTest, CancelledChoosersGiveNothingAndRememberNothing)
{
    // No answers are queued here; all three choosers are expected to return empty and leave
    // earlier.csv as the remembered path.
    File::DirPathSet(InFolder("earlier.csv"));
    EXPECT_TRUE(Module_Dialog::SaveFileSelect(nullptr, QStringLiteral("AB12")).isEmpty());
    EXPECT_TRUE(Module_Dialog::OpenFileSelect(nullptr).isEmpty());
    EXPECT_TRUE(Module_Dialog::PdfFileSelect(nullptr, QStringLiteral("AB12")).isEmpty());
    EXPECT_EQ(File::DirPathGet(), InFolder("earlier.csv"));
}

TEST_F(ModuleDialogTest, OpenStartsInTheRememberedFolderAndRemembersTheChoice)
{
    Touch(InFolder("last.csv"));
    File::DirPathSet(InFolder("last.csv"));
    m_dialogs.fileAnswers = {InFolder("chosen.csv")};

    EXPECT_EQ(Module_Dialog::OpenFileSelect(nullptr), InFolder("chosen.csv"));

    ASSERT_EQ(m_dialogs.fileRequests.size(), 1u);
    // The start is the folder holding the remembered file, not the file itself.
    EXPECT_EQ(m_dialogs.fileRequests.front().start, m_folder.path());
    EXPECT_EQ(m_dialogs.fileRequests.front().title, QStringLiteral("The file is opened"));
    EXPECT_EQ(m_dialogs.fileRequests.front().filter, QStringLiteral("csv\u3000File\u3000(*.csv)"));
    EXPECT_EQ(File::DirPathGet(), InFolder("chosen.csv"));
}

TEST_F(ModuleDialogTest, PdfChoiceGetsItsExtension)
{
    Touch(InFolder("report.pdf"));
    const struct {
        const char* typed;
        const char* path;
        bool asked;
    } cases[] = {
        {"print", "print.pdf", false},
        {"Print.PDF", "Print.PDF", false},
        {"report", "report.pdf", true},
    };
    // "print" gains ".pdf", while "Print.PDF" is kept as typed because its extension already
    // matches regardless of case. Only "report" names an existing file, so only that case asks to
    // replace. The proposed name is always A_B.pdf, derived from "A/B".
    for (const auto& c : cases) {
        ScriptedFileDialogs dialogs;
        dialogs.fileAnswers = {InFolder(c.typed)};
        dialogs.questionAnswers = {true};
        EXPECT_EQ(Module_Dialog::PdfFileSelect(nullptr, QStringLiteral("A/B")), InFolder(c.path)) << c.typed;
        EXPECT_EQ(dialogs.questions.size(), c.asked ? 1 : 0) << c.typed;
        EXPECT_TRUE(dialogs.fileRequests.front().start.endsWith(QStringLiteral("/A_B.pdf")));
    }
}

} // namespace
