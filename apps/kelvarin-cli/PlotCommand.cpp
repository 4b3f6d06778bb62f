/*
 * Implements the plot command, which renders a data file's graphs into a PNG. Arguments are
 * checked in a fixed order, each failure going through Refuse with the usage text and ExitUsage:
 * option errors, unknown options, the file count, -o, --size, --from and --to. Then the file is
 * opened, --channels is checked against its channel count and the page size against what PlotPage
 * needs. The time view starts from the file's own range and is narrowed by --from and --to; the
 * image goes through SafeOutput, which is committed only after the image was written, and a
 * summary line follows on stdout.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "DataFormSupport.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "DateView.h"
#include "LangageSet.h"
#include "PlotPage.h"
#include "SafeOutput.h"

#include <QDateTime>
#include <QImageWriter>
#include <QRegularExpression>
#include <optional>

namespace Cli {
namespace {

// Page size in pixels when --size is not given.
const QSize DefaultPageSize(1000, 900);

// Prints the message and the full usage, and returns ExitUsage so that callers can return its
// result directly.
int Refuse(const QString& message)
{
    CliOutput::Error(message);
    CliOutput::Err() << "Usage: kelvarin-cli plot FILE.csv -o OUT.png [--size WIDTHxHEIGHT] [--channels LIST]\n"
                        "                         [--from DATE] [--to DATE]\n";
    CliOutput::Err().flush();
    return ExitUsage;
}

// Up to five digits on each side of an x or X; a zero width or height makes the size empty and is
// refused, so "0x900" fails while "1000X900" parses.
std::optional<QSize> ParseSize(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.isEmpty())
        return std::nullopt;
    return size;
}

// "yyyy/mm/dd", "yyyy/mm/dd hh:nn" or "yyyy/mm/dd hh:nn:ss", read as the file's own times.
std::optional<double> ParseDate(const QString& text)
{
    // Formats are tried from longest to shortest and the first that parses decides; "2024/05/01"
    // only matches the last one and is read as midnight. A parsed date outside
    // DateLowest..DateHighest is refused.
    for (const QString& format : {QStringLiteral("yyyy/MM/dd HH:mm:ss"), QStringLiteral("yyyy/MM/dd HH:mm"),
                                 QStringLiteral("yyyy/MM/dd")}) {
        const QDateTime parsed = QDateTime::fromString(text.trimmed(), format);
        if (!parsed.isValid())
            continue;
        const QDate d = parsed.date();
        const QTime t = parsed.time();
        const double value = DateTimeValue::FromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
        if (value < DataFormSupport::DateLowest || value > DataFormSupport::DateHighest)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// "1,3": channels by column order, 1-based; returned 0-based.
std::optional<std::vector<int>> ParseChannels(const QString& text, int available, QString& problem)
{
    // Each comma-separated part must be a whole number from 1 to available and may appear only
    // once: "1,3" with four channels returns {0, 2}, and an empty part, as in "1,", fails like any
    // other non-number.
    std::vector<int> channels;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok || number < 1 || number > available) {
            problem = QStringLiteral("no channel \"%1\": the file has channels 1 to %2").arg(part.trimmed()).arg(available);
            return std::nullopt;
        }
        if (std::find(channels.begin(), channels.end(), number - 1) != channels.end()) {
            problem = QStringLiteral("channel %1 is given twice").arg(number);
            return std::nullopt;
        }
        channels.push_back(number - 1);
    }
    return channels;
}

// Formats a date-time value with the localized date-time pattern for the summary line.
QString Stamp(double value)
{
    return DateTimeValue::Format(value, LangageSet::GetMessageText(Msg::DateTimePattern));
}

} // namespace

int PlotCommand(const CliOptions& options)
{
    const QStringList unknown = options.Unknown({QStringLiteral("o"), QStringLiteral("size"), QStringLiteral("channels"),
                                                 QStringLiteral("from"), QStringLiteral("to")});
    // Option errors are reported before unknown options, and both before the argument count.
    if (!options.Errors().isEmpty())
        return Refuse(options.Errors().front());
    if (!unknown.isEmpty())
        return Refuse(QStringLiteral("unknown option %1").arg(unknown.join(u", ")));
    if (options.Positional().size() != 1)
        return Refuse(QStringLiteral("plot takes one FILE"));
    const QString output = options.Value(QStringLiteral("o"));
    if (output.isEmpty())
        return Refuse(QStringLiteral("plot needs -o OUT.png"));

    QSize size = DefaultPageSize;
    if (options.Has(QStringLiteral("size"))) {
        const std::optional<QSize> parsed = ParseSize(options.Value(QStringLiteral("size")));
        if (!parsed)
            return Refuse(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, e.g. 1000x900"));
        size = *parsed;
    }
    std::optional<double> from;
    std::optional<double> to;
    // A single loop handles --from and --to; a date that is given but does not parse is refused
    // with the option's own name in the message.
    for (const auto& [name, value] : {std::pair{QStringLiteral("from"), &from}, std::pair{QStringLiteral("to"), &to}}) {
        if (!options.Has(name))
            continue;
        *value = ParseDate(options.Value(name));
        if (!*value)
            return Refuse(QStringLiteral("--%1 takes a date \"yyyy/mm/dd [hh:nn[:ss]]\" from 1899/12/30 to 2100/01/01")
                              .arg(name));
    }

    DataSet data;
    if (!OpenDataFile(options.Positional().front(), data))
        return ExitFailure;

    // Without --channels the page shows PlotPage's default channels.
    std::vector<int> channels = PlotPage::DefaultChannels(data);
    if (options.Has(QStringLiteral("channels"))) {
        QString problem;
        const std::optional<std::vector<int>> chosen =
            ParseChannels(options.Value(QStringLiteral("channels")), static_cast<int>(data.channels.size()), problem);
        if (!chosen)
            return Refuse(problem);
        channels = *chosen;
    }
    // TooSmall returns a size only when the page is too small for this many graphs; the message
    // then quotes both the given and the needed size.
    if (const std::optional<QSize> needed = PlotPage::TooSmall(size, static_cast<int>(channels.size()))) {
        return Refuse(QStringLiteral("a page of %1x%2 pixels is too small for %3 graph(s); it needs at least %4x%5")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(channels.size())
                          .arg(needed->width())
                          .arg(needed->height()));
    }

    DateView dates;
    // The view starts with the range DateViewInit takes from the data; --from and --to replace
    // only the ends that were given, so --from alone keeps the data's end.
    DataGraph::DateViewInit(dates, data);
    if (from)
        dates.view_start = *from;
    if (to)
        dates.view_end = *to;
    // Equal ends are refused as well; with only --from, it has to lie before the end the data
    // gave.
    if (!(dates.view_end > dates.view_start))
        return Refuse(QStringLiteral("the time view is empty: --from must lie before --to (without --to, before the last sample)"));

    // The output is opened before rendering, so a place that cannot be written fails without
    // drawing the page.
    SafeOutput file(output);
    if (!file.open()) {
        ReportCannotWrite(output, file.reason());
        return ExitFailure;
    }
    const QImage page = PlotPage::Render(data, dates, channels, size);
    QImageWriter writer(&file, "png");
    // A failed write may look like success to the image writer; the file knows better.
    if (!writer.write(page) || !file.commit()) {
        // The file's own reason is preferred, and the writer's error string is used only when the
        // file gives none.
        ReportCannotWrite(output, file.reason().isEmpty() ? writer.errorString() : file.reason());
        return ExitFailure;
    }

    QStringList numbers;
    // Channels are reported 1-based again, in the order they were chosen.
    for (int channel : channels)
        numbers << QString::number(channel + 1);
    CliOutput::Out() << output << ": " << size.width() << 'x' << size.height() << " pixels, channels "
                     << numbers.join(QLatin1Char(',')) << ", " << Stamp(dates.view_start) << " to "
                     << Stamp(dates.view_end) << '\n';
    CliOutput::Out().flush();
    return ExitOk;
}

} // namespace Cli
