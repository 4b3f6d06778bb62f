/*
 * Reads CSV data files into a data set and reports open, save and write problems on stderr, in the
 * same message forms for every command. OpenDataFile parses the file into a temporary, hands it to
 * the data set and then lists the data set's notices. OutputPlaceUsable is the early check and
 * ReportCannotWrite its message.
 */
#include "CliCommand.h"
#include "CliOutput.h"

#include "DataSet.h"
#include "File.h"
#include "LangageSet.h"
#include "SafeOutput.h"

#include <QDir>

namespace Cli {
namespace {

} // namespace

bool OpenDataFile(const QString& path, DataSet& data)
{
    File::CsvData file;
    QString why;
    // On failure `why` holds the reader's reason, printed after the path.
    if (!File::CsvFileRead(path, file, {}, &why)) {
        CliOutput::Err() << LangageSet::GetMessageText(Msg::NotOpened) << ": "
                         << QDir::toNativeSeparators(path) << ": " << why << '\n';
        CliOutput::Err().flush();
        return false;
    }
    // The parsed file is moved into a shared recording, so it is not copied, and the notices are
    // only known once the data set has taken it.
    data.AllDataSet(Recording::Share(std::move(file)));
    // The data are read, but not quite as the file holds them: said beside the output.
    for (const QString& notice : data.Notices())
        CliOutput::Err() << QDir::toNativeSeparators(path) << ": " << notice << '\n';
    CliOutput::Err().flush();
    return true;
}

void ReportNotSaved(const QString& path, const QString& why)
{
    CliOutput::Error(
        QStringLiteral("%1: %2: %3")
            .arg(LangageSet::GetMessageText(Msg::NotSaved), QDir::toNativeSeparators(path), why));
}

void ReportCannotWrite(const QString& path, const QString& why)
{
    CliOutput::Error(QStringLiteral("cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
}

bool OutputPlaceUsable(const QString& path)
{
    QString why;
    if (SafeOutput::CanWrite(path, &why))
        return true;
    ReportCannotWrite(path, why);
    return false;
}

} // namespace Cli
