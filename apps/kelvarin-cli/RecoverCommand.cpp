/*
 * Lists the real-time journals returned by RealTimeJournal::Find, or saves one of them as a CSV
 * file. Without -o it prints a numbered list and exits. With -o it takes the journal chosen by its
 * 1-based number, or the only journal when exactly one exists. It reads that journal, writes it
 * with File::CsvFileSave and discards it only after the save succeeded. A number given by the user
 * is a position in Find's list, the same order in which List numbers the journals.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "File.h"
#include "LangageSet.h"
#include "RealTimeJournal.h"

#include <QDir>

#include <optional>

namespace Cli {
namespace {

const QString Usage = QStringLiteral("recover [-o FILE.csv [NUMBER]]");

// Collects option-parsing errors, unknown options and positional problems, reports only the first
// one along with the usage line, and returns true when anything was wrong.
bool UsageProblem(const CliOptions& options)
{
    QStringList problems = options.Errors();
    for (const QString& option : options.Unknown({QStringLiteral("o")}))
        problems << QStringLiteral("unknown option %1").arg(option);
    // The message names the second positional, the first one that is too many; a lone number
    // without -o is refused because it only chooses what to save.
    if (options.Positional().size() > 1)
        problems << QStringLiteral("unexpected argument \"%1\"").arg(options.Positional().at(1));
    else if (options.Positional().size() == 1 && !options.Has(QStringLiteral("o")))
        problems << QStringLiteral("a journal number goes with -o FILE.csv");
    if (problems.isEmpty())
        return false;
    CliOutput::Error(problems.first());
    CliOutput::Err() << "Usage: kelvarin-cli " << Usage << '\n';
    CliOutput::Err().flush();
    return true;
}

QString Stamp(double value)
{
    return DateTimeValue::Format(value, LangageSet::GetMessageText(Msg::DateTimePattern));
}

// "1  2024/03/05 13:22:07 - 2024/03/05 14:22:05  1800 readings  every 2Second   KV810-TK  path",
// or for a download "... 360 records  downloaded  KV710-TH  path".
void List(const QStringList& journals)
{
    QTextStream& out = CliOutput::Out();
    if (journals.isEmpty()) {
        out << "No real-time recording left to recover.\n";
        out.flush();
        return;
    }
    // Entries are numbered from i + 1, which matches RecoverCommand turning the given number back
    // into an index by subtracting 1.
    for (qsizetype i = 0; i < journals.size(); ++i) {
        out << (i + 1) << "  ";
        QString why;
        if (const auto data = RealTimeJournal::Read(journals.at(i), &why)) {
            // Sample dates start at index 1 of set_date and end at its last element.
            out << Stamp(data->set_date[1]) << " - " << Stamp(data->set_date.back()) << "  ";
            if (data->data_form_type == DataFormDownload)
                out << data->sampleCount() << " records  downloaded  ";
            else
                out << data->sampleCount() << " readings  every " << data->intervalText.trimmed() << "  ";
            out << data->hard_stat[StatusSlot::Model].toText();
        } else {
            // A journal that cannot be read still gets its number, with the reason in parentheses,
            // so the numbering stays in line with Find's list.
            out << '(' << why << ')';
        }
        out << "  " << QDir::toNativeSeparators(journals.at(i)) << '\n';
    }
    out.flush();
}

} // namespace

int RecoverCommand(const CliOptions& options)
{
    if (UsageProblem(options))
        return ExitUsage;
    // Find is called once, before the -o check, so listing and saving work on the same list.
    const QStringList journals = RealTimeJournal::Find();
    if (!options.Has(QStringLiteral("o"))) {
        List(journals);
        return ExitOk;
    }

    const QString path = options.Value(QStringLiteral("o"));
    if (path.isEmpty()) {
        CliOutput::Error(QStringLiteral("-o FILE.csv is needed"));
        return ExitUsage;
    }
    if (!OutputPlaceUsable(path))
        return ExitFailure;
    if (journals.isEmpty()) {
        CliOutput::Error(QStringLiteral("no real-time recording left to recover"));
        return ExitFailure;
    }
    qsizetype index = 0;
    if (!options.Positional().isEmpty()) {
        bool ok = false;
        // For example, "2" gives index 1, while "0" gives -1 and text that is not a number leaves
        // ok false; both are refused.
        index = options.Positional().first().toInt(&ok) - 1;
        if (!ok || index < 0 || index >= journals.size()) {
            CliOutput::Error(QStringLiteral("the journal number is 1..%1 (see \"kelvarin-cli recover\")")
                                 .arg(journals.size()));
            return ExitUsage;
        }
    } else if (journals.size() > 1) {
        CliOutput::Error(QStringLiteral("%1 journals found; give the number of the one to save:").arg(journals.size()));
        List(journals);
        return ExitUsage;
    }

    const QString journal = journals.at(index);
    QString why;
    const std::optional<RealTimeJournal::Recovered> data = RealTimeJournal::Read(journal, &why);
    if (!data) {
        CliOutput::Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(journal), why));
        return ExitFailure;
    }
    // On failure the journal is left in place and its path is printed so the user can try again.
    if (!File::CsvFileSave(path, data->channels, data->set_date, data->data_form_type, data->hard_stat, &why)) {
        ReportNotSaved(path, why);
        CliOutput::Error(QStringLiteral("the journal %1 is kept").arg(QDir::toNativeSeparators(journal)));
        return ExitFailure;
    }
    // Saved: the journal has done its work.
    RealTimeJournal::Discard(journal);
    // Downloaded data is counted as records and real-time data as readings, matching the wording
    // in List.
    CliOutput::Out() << data->sampleCount() << (data->data_form_type == DataFormDownload ? " records" : " readings")
                     << " written to " << QDir::toNativeSeparators(path) << '\n';
    CliOutput::Out().flush();
    return ExitOk;
}

} // namespace Cli
