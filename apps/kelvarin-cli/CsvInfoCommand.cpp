/*
 * Implements the csv-info command: it accepts exactly one file argument and no option but json,
 * opens the data file through OpenDataFile, and condenses each channel into a minimum, maximum and
 * average. It then prints the data kind, the info texts, the sample count, the first and last time
 * stamps and the channel summaries, either as aligned text lines or as one JSON object. Summaries
 * runs once and its result goes to whichever printer is chosen, so both outputs are built from the
 * same figures.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "DataSet.h"
#include "DateTimeValue.h"
#include "File.h"
#include "LangageSet.h"
#include "NumberFormat.h"
#include "RangeFigures.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Cli {
namespace {

// Number of info texts printed from DataInfoTexts; a shorter list yields empty strings through
// QStringList::value rather than an out-of-range access.
constexpr int InfoItemCount = 7;

// One row of the channel listing: the numeric channel kind, its localized column title, and the
// extremes and average over the samples.
struct ChannelSummary {
    int kind = 0;
    QString title;
    double min = 0.0;
    double max = 0.0;
    double average = 0.0;
};

// Builds one summary per channel, in channel order. ExtremesOf gets the range 1 to sample_count,
// the same 1-based range the first and last stamps use, and its indexes are read back from
// channel.values. If it reports min_index 2 and max_index 3 for values 5, 2, 9 at positions 1 to
// 3, the summary holds min 2 and max 9.
std::vector<ChannelSummary> Summaries(const DataSet& data)
{
    std::vector<ChannelSummary> summaries;
    for (const ChannelData& channel : data.channels) {
        const RangeFigures::Extremes all = RangeFigures::ExtremesOf(channel.values, 1, data.sample_count);
        ChannelSummary summary;
        // Kept as int so it can go straight into the JSON object and also select the column title.
        summary.kind = static_cast<int>(channel.view.kind);
        summary.title = LangageSet::GetColumnTitle(summary.kind);
        summary.min = channel.values[static_cast<std::size_t>(all.min_index)];
        summary.max = channel.values[static_cast<std::size_t>(all.max_index)];
        summary.average = all.average;
        summaries.push_back(summary);
    }
    return summaries;
}

// Formats a date-time value with the localized date-time pattern; used by both the text and the
// JSON output.
QString Stamp(double value)
{
    return DateTimeValue::Format(value, LangageSet::GetMessageText(Msg::DateTimePattern));
}

// Formats a number with the localized two-decimal pattern; only the text output uses it, while the
// JSON output keeps the raw doubles.
QString Value(double value)
{
    return NumberFormat::Pattern(value, LangageSet::GetMessageText(Msg::TwoDecimals));
}

// Each item is one label-value line with the label padded to 20 characters so the values line up;
// a longer label is not cut but pushes its value to the right.
void PrintText(const DataSet& data, const std::vector<ChannelSummary>& summaries)
{
    QTextStream& out = CliOutput::Out();
    const QStringList info = data.DataInfoTexts();
    auto line = [&out](const QString& label, const QString& text) {
        out << (label + QLatin1Char(':')).leftJustified(20) << text << '\n';
    };
    line(QStringLiteral("Data kind"), LangageSet::GetDataKindText(data.data_form_type));
    // The file's texts may hold terminal escape sequences.
    for (int i = 0; i < InfoItemCount; ++i)
        line(LangageSet::GetInfoTitle(i), File::MaskControls(info.value(i)));
    line(QStringLiteral("Samples"), QString::number(data.sample_count));
    // First and Last read set_date at positions 1 and sample_count; with 120 samples that is
    // set_date[1] and set_date[120].
    line(QStringLiteral("First"), Stamp(data.set_date[1]));
    line(QStringLiteral("Last"), Stamp(data.set_date[static_cast<std::size_t>(data.sample_count)]));
    // Channels are numbered from 1 in the text, so the first summary prints as "Channel 1".
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const ChannelSummary& s = summaries[i];
        line(QStringLiteral("Channel %1").arg(i + 1),
             QStringLiteral("%1  min %2  max %3  average %4")
                 .arg(s.title, Value(s.min), Value(s.max), Value(s.average)));
    }
    // Flushed here so the whole listing is out before the command returns its exit code.
    out.flush();
}

// Carries the same content as PrintText as one JSON object: info as [title, text] pairs, data_kind
// as the raw data_form_type number rather than its text, raw numbers for min, max and average, and
// formatted stamps for first and last.
void PrintJson(const DataSet& data, const std::vector<ChannelSummary>& summaries)
{
    const QStringList info = data.DataInfoTexts();
    QJsonArray infoPairs;
    for (int i = 0; i < InfoItemCount; ++i)
        infoPairs.append(QJsonArray{LangageSet::GetInfoTitle(i), info.value(i)});
    QJsonArray channels;
    for (const ChannelSummary& s : summaries) {
        channels.append(QJsonObject{{QStringLiteral("kind"), s.kind},
                                    {QStringLiteral("title"), s.title},
                                    {QStringLiteral("min"), s.min},
                                    {QStringLiteral("max"), s.max},
                                    {QStringLiteral("average"), s.average}});
    }
    CliOutput::PrintJson(QJsonObject{
        {QStringLiteral("data_kind"), data.data_form_type},
        {QStringLiteral("info"), infoPairs},
        {QStringLiteral("samples"), data.sample_count},
        {QStringLiteral("first"), Stamp(data.set_date[1])},
        {QStringLiteral("last"), Stamp(data.set_date[static_cast<std::size_t>(data.sample_count)])},
        {QStringLiteral("channels"), channels},
    });
}

} // namespace

// Returns ExitUsage on bad arguments, ExitFailure when the file does not open, and ExitOk
// otherwise.
int CsvInfoCommand(const CliOptions& options)
{
    const QStringList unknown = options.Unknown({QStringLiteral("json")});
    // Unknown options are reported first, joined by commas; only when there are none is the
    // argument count named.
    if (!unknown.isEmpty() || options.Positional().size() != 1) {
        CliOutput::Error(unknown.isEmpty() ? QStringLiteral("csv-info takes one FILE")
                                           : QStringLiteral("unknown option %1").arg(unknown.join(u", ")));
        CliOutput::Err() << "Usage: kelvarin-cli csv-info FILE [--json]\n";
        CliOutput::Err().flush();
        return ExitUsage;
    }

    DataSet data;
    // On failure only the exit code is returned here; this function prints nothing for it.
    if (!OpenDataFile(options.Positional().front(), data))
        return ExitFailure;

    const std::vector<ChannelSummary> summaries = Summaries(data);
    if (options.Has(QStringLiteral("json")))
        PrintJson(data, summaries);
    else
        PrintText(data, summaries);
    return ExitOk;
}

} // namespace Cli
