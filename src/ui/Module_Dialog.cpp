/*
 * Routes every file chooser and every yes/no question through one DialogBackend, which is Qt's own
 * unless SetBackend installed another. The open chooser and both save choosers start in the folder
 * that StartFolder derives from the remembered path setting. Each non-empty choice is handed to
 * File::DirPathSet. The CSV and PDF save choosers share SaveSelect, which appends the extension
 * when missing, asks before replacing an existing file, and reopens the chooser at that path when
 * the answer is No.
 */
#include "Module_Dialog.h"

#include "ApplicationStatus.h"
#include "DialogBackend.h"
#include "File.h"
#include "LangageSet.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Module_Dialog {
namespace {

// Not owned: SetBackend stores the pointer as given, so an installed backend must outlive every
// call that goes through Backend().
DialogBackend* g_backend = nullptr;

QString RememberedPath()
{
    return Settings::Read(QString::fromLatin1(SettingsKey::AppSection),
                          QString::fromLatin1(SettingsKey::DirPath));
}

QString ReplaceQuestion(const QString& path)
{
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
}

struct SaveRequest {
    QString title;
    QString start;
    QString filter;
    QString extension; // appended unless the chosen name holds it ("data" -> "data.csv")
    // Decides whether the chosen name already carries the extension; when it returns false, the
    // extension is appended before the file's existence is checked.
    bool (*holdsExtension)(const QString&);
};

QString SaveSelect(QWidget* owner, const SaveRequest& request)
{
    QString start = request.start;
    // Repeats until the user cancels or a path is accepted. A No to the replace question restarts
    // the chooser at that same path, so choosing "data" proposes "data.csv" again.
    for (;;) {
        const QString chosen = Backend().SaveFileName(owner, request.title, start, request.filter);
        if (chosen.isEmpty())
            return {};
        const QString path = request.holdsExtension(chosen) ? chosen : chosen + request.extension;
        // A new file is taken at once; only an existing one is asked about, with No as the
        // preselected answer.
        if (!QFileInfo::exists(path)
            || Backend().MessageYesNo(owner, ReplaceQuestion(path), ApplicationStatus::GetAppTitle(),
                                      DialogBackend::Answer::No)) {
            File::DirPathSet(path);
            return path;
        }
        start = path;
    }
}

} // namespace

void SetBackend(DialogBackend* backend)
{
    g_backend = backend;
}

DialogBackend& Backend()
{
    static QtDialogBackend qtBackend;
    // A null g_backend falls back to the function-local Qt backend, which is built once on first
    // use.
    return g_backend ? *g_backend : qtBackend;
}

QString StartFolder(const QString& dirPath)
{
    // A path to an existing folder is used as is. A file path, existing or not, gives its folder
    // when that folder exists, so "/home/u/x/data.csv" gives "/home/u/x". Otherwise Documents is
    // used, or home when Documents is not a folder.
    if (!dirPath.isEmpty()) {
        const QFileInfo remembered(dirPath);
        if (remembered.isDir())
            return remembered.absoluteFilePath();
        if (remembered.absoluteDir().exists())
            return remembered.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString StartFolder()
{
    return StartFolder(RememberedPath());
}

QString SafeFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString safe = name;
    for (QChar& c : safe) {
        // Characters are replaced one by one, so the length never changes; an empty name stays
        // empty and becomes just the extension in the save choosers.
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return safe;
}

QString OpenFileSelect(QWidget* owner)
{
    const QString chosen = Backend().OpenFileName(owner, LangageSet::GetMessageText(Msg::OpenTitle),
                                                  StartFolder(), LangageSet::GetMessageText(Msg::CsvFilter));
    if (!chosen.isEmpty())
        File::DirPathSet(chosen);
    return chosen;
}

QString SaveFileSelect(QWidget* owner, const QString& defaultName)
{
    // The proposal is the made-safe default name plus the extension inside StartFolder, so a name
    // holding a slash cannot move the proposal to another folder.
    const QString extension = QStringLiteral(".csv");
    // The file reader takes only names holding ".csv" exactly, so that is the test here too.
    return SaveSelect(owner,
                      {LangageSet::GetMessageText(Msg::SaveTitle),
                       QDir(StartFolder()).filePath(SafeFileName(defaultName) + extension),
                       LangageSet::GetMessageText(Msg::CsvFilter), extension,
                       [](const QString& name) { return name.contains(QStringLiteral(".csv")); }});
}

QString PdfFileSelect(QWidget* owner, const QString& defaultName)
{
    const QString extension = QStringLiteral(".pdf");
    return SaveSelect(owner,
                      {LangageSet::GetMessageText(Msg::SaveTitle),
                       QDir(StartFolder()).filePath(SafeFileName(defaultName) + extension),
                       QStringLiteral("PDF File (*.pdf)"), extension, [](const QString& name) {
                           // Unlike the CSV test, this one needs the name to end in .pdf in any
                           // letter case: "report.PDF" is kept as it is, while "a.pdf.txt" becomes
                           // "a.pdf.txt.pdf".
                           return name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
                       }});
}

} // namespace Module_Dialog
