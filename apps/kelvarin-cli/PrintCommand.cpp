/*
 * Turns one CSV data file into a PDF, printed either as a list of samples or as graphs.
 * PrintCommand checks the options in a fixed order: unknown names, the single file argument, -o,
 * --rows only with --list, the --rows and --size forms, then the limit options. Only after those
 * checks does it open the data and apply the limits. It then fills a RecDataPrintOut::PrintJob,
 * prints it into a SafeOutput that is committed only after a successful print, and reports the
 * page count.
 */
#include "CliCommand.h"
#include "CliLimits.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "DateView.h"
#include "PrintText.h"
#include "RecDataPrintOut.h"
#include "SafeOutput.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <optional>

namespace Cli {
namespace {

// Without --rows, a list covers samples 1 up to this number, or up to the file's sample count when
// that is smaller.
constexpr int PreselectedRows = 100;
const QSize DefaultGraphSize(900, 300);
// The regex already caps each side at five digits, so this tighter bound is the one that actually
// limits --size.
constexpr int LargestGraphSide = 10000;

const QString Usage = QStringLiteral(
    "print FILE.csv -o OUT.pdf [--list [--rows FIRST-LAST]] [--no-info] [--size WIDTHxHEIGHT] [--limit N=LOW:HIGH ...]");

// Prints the message and the usage line to stderr and returns ExitUsage, so a caller can write
// return UsageError(...).
int UsageError(const QString& message)
{
    CliOutput::Error(message);
    CliOutput::Err() << "Usage: kelvarin-cli " << Usage << '\n';
    CliOutput::Err().flush();
    return ExitUsage;
}

std::optional<std::pair<int, int>> ParseRows(const QString& text)
{
    // Nine digits at most keeps toInt inside int range, so an over-long number fails the match
    // instead of converting to 0. For example, "5-20" gives (5, 20).
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})-(\\d{1,9})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    // "0-3" fails because first < 1, and "7-3" fails because last < first; an equal pair such as
    // "4-4" selects one row.
    if (first < 1 || last < first)
        return std::nullopt;
    return std::make_pair(first, last);
}

std::optional<QSize> ParseSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    // QSize::isEmpty is true when either side is 0, so "0x300" is refused, and "20000x10" passes
    // the regex but exceeds LargestGraphSide.
    if (size.isEmpty() || size.width() > LargestGraphSide || size.height() > LargestGraphSide)
        return std::nullopt;
    return size;
}

} // namespace

int PrintCommand(const CliOptions& options)
{
    // All unknown option names are gathered and joined into one message rather than reported one
    // at a time.
    const QStringList unknown = options.Unknown(
        {QStringLiteral("o"), QStringLiteral("list"), QStringLiteral("rows"), QStringLiteral("no-info"),
         QStringLiteral("size"), QStringLiteral("limit")});
    if (!unknown.isEmpty())
        return UsageError(QStringLiteral("unknown option %1").arg(unknown.join(u", ")));
    if (options.Positional().size() != 1)
        return UsageError(QStringLiteral("print takes one FILE.csv"));
    const QString output = options.Value(QStringLiteral("o"));
    if (output.isEmpty())
        return UsageError(QStringLiteral("-o OUT.pdf is needed"));
    const bool list = options.Has(QStringLiteral("list"));
    // --rows is refused before its value is parsed when --list is absent.
    if (options.Has(QStringLiteral("rows")) && !list)
        return UsageError(QStringLiteral("--rows belongs to --list"));
    std::optional<std::pair<int, int>> rows;
    if (options.Has(QStringLiteral("rows"))) {
        rows = ParseRows(options.Value(QStringLiteral("rows")));
        if (!rows)
            return UsageError(QStringLiteral("--rows takes FIRST-LAST, 1 <= FIRST <= LAST"));
    }
    QSize graphSize = DefaultGraphSize;
    if (options.Has(QStringLiteral("size"))) {
        const std::optional<QSize> size = ParseSize(options.Value(QStringLiteral("size")));
        if (!size)
            return UsageError(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, e.g. 900x300"));
        graphSize = *size;
    }

    LimitOptions limits;
    QString limitError;
    // Limits are parsed here, before the file is opened, and applied to the loaded data
    // afterwards; an error from either step is reported as a usage error.
    if (!ParseLimitOptions(options, limits, limitError))
        return UsageError(limitError);

    const QString path = options.Positional().front();
    DataSet data;
    if (!OpenDataFile(path, data))
        return ExitFailure;
    if (!ApplyLimits(limits, data, limitError))
        return UsageError(limitError);

    const QString caption = PrintText::DataFormCaption(data);
    RecDataPrintOut::PrintJob job;
    job.print_info = !options.Has(QStringLiteral("no-info"));
    job.info_text = PrintText::DataInfo(data, caption);
    // The footer uses the file name without its directory, together with the time of printing.
    job.footer = {QFileInfo(path).fileName(), DateTimeValue::FromQDateTime(QDateTime::currentDateTime())};
    if (list) {
        job.kind = RecDataPrintOut::ListPrint;
        job.data = &data;
        job.first = rows ? rows->first : 1;
        // With no --rows, a file of 40 samples lists 1..40 and one of 250 samples lists 1..100.
        job.last = rows ? rows->second : std::min(data.sample_count, PreselectedRows);
        // Only last is checked, because ParseRows already guarantees first <= last. For example,
        // --rows 5-300 on 250 samples ends here with "the file holds samples 1-250".
        if (job.last > data.sample_count) {
            CliOutput::Error(QStringLiteral("the file holds samples 1-%1").arg(data.sample_count));
            return ExitUsage;
        }
        job.info_text = PrintText::RangeInfo(job.info_text, data, job.first, job.last);
    }
    // Declared at function scope, so it still exists while Print runs, even though only the graph
    // path fills it.
    DateView dates;
    if (!list)
        RecDataPrintOut::GraphsAsOpened(job, data, dates, graphSize);

    SafeOutput file(output);
    if (!file.open()) {
        ReportCannotWrite(output, file.reason());
        return ExitFailure;
    }
    const std::unique_ptr<QPdfWriter> writer = RecDataPrintOut::NewPdfWriter(file, caption);
    const RecDataPrintOut::PrintResult result = RecDataPrintOut::Print(*writer, job);
    // Short-circuiting means commit is called only after Print reported success; when SafeOutput
    // gives no reason, a generic one is shown.
    if (!result.ok || !file.commit()) {
        ReportCannotWrite(output, file.reason().isEmpty() ? QStringLiteral("the print could not be made") : file.reason());
        return ExitFailure;
    }
    // The noun follows the count: "1 page" but "3 pages".
    CliOutput::Out() << output << ": " << result.pages << (result.pages == 1 ? " page\n" : " pages\n");
    CliOutput::Out().flush();
    return ExitOk;
}

} // namespace Cli
