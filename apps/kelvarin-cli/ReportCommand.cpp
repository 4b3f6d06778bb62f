/*
 * Summarises the channels of one CSV file. ChannelSummary::ComputeAll builds one Figures per
 * channel from the loaded data, the limits stored on each channel and the options. The result is
 * written as a one-page PDF through ReportPrintOut, as JSON, or as an aligned text table. -o and
 * --json can be combined: the PDF is written first and the JSON then goes to stdout. The text
 * table is printed only when neither option is given.
 */
#include "CliCommand.h"
#include "CliLimits.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "ChannelSummary.h"
#include "DataSet.h"
#include "DateTimeValue.h"
#include "PrintText.h"
#include "RecDataPrintOut.h"
#include "ReportPrintOut.h"
#include "ReportText.h"
#include "SafeOutput.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfWriter>
#include <optional>

namespace Cli {
namespace {

using RangeFigures::Excursion;
using RangeFigures::Figures;

const QString Usage = QStringLiteral(
    "report FILE.csv [-o REPORT.pdf] [--json] [--limit N=LOW:HIGH ...] [--activation-energy KJ_PER_MOL]");
// The upper bound accepted for --activation-energy, in kJ/mol.
constexpr double LargestActivationEnergy = 1000.0;
constexpr int ReportResolution = 300; // dots per inch of the PDF report

// Prints the message and the usage line to stderr and returns ExitUsage, so a caller can write
// return UsageError(...).
int UsageError(const QString& message)
{
    CliOutput::Error(message);
    CliOutput::Err() << "Usage: kelvarin-cli " << Usage << '\n';
    CliOutput::Err().flush();
    return ExitUsage;
}

QJsonValue Rounded(double value)
{
    return RangeFigures::Shown(value);
}

// A missing optional figure becomes JSON null instead of a dropped key, so every channel object
// carries the same keys.
QJsonValue OrNull(const std::optional<double>& value)
{
    return value ? Rounded(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue StampOrNull(const std::optional<double>& value)
{
    return value ? QJsonValue(ReportText::Stamp(*value)) : QJsonValue(QJsonValue::Null);
}

// Null when there is no excursion on that side; otherwise counts and durations in seconds, plus
// the stamp of the first excursion, or null.
QJsonValue ExcursionJson(const std::optional<Excursion>& e)
{
    if (!e)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("events"), e->events},
                       {QStringLiteral("samples"), e->samples},
                       {QStringLiteral("duration_s"), e->duration_s},
                       {QStringLiteral("longest_s"), e->longest_s},
                       {QStringLiteral("first"), StampOrNull(e->first)}};
}

// A channel with no samples has no extreme to report, so min and max become null instead of a
// value and time.
QJsonValue Point(const Figures& f, double value, double time)
{
    if (f.samples < 1)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("value"), Rounded(value)}, {QStringLiteral("time"), ReportText::Stamp(time)}};
}

void PrintJson(const QString& file, const DataSet& data, double interval, const std::vector<Figures>& figures)
{
    QJsonArray channels;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figures& f = figures[i];
        // Channel numbers are 1-based and follow the order of figures.
        channels.append(QJsonObject{
            {QStringLiteral("number"), static_cast<int>(i + 1)},
            {QStringLiteral("title"), ReportText::ChannelTitle(f.kind)},
            {QStringLiteral("samples"), f.samples},
            {QStringLiteral("min"), Point(f, f.min, f.min_time)},
            {QStringLiteral("max"), Point(f, f.max, f.max_time)},
            {QStringLiteral("average"), f.samples > 0 ? Rounded(f.average) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("mkt"), OrNull(f.mkt)},
            {QStringLiteral("limits"), QJsonObject{{QStringLiteral("low"), OrNull(f.limits.low)},
                                                   {QStringLiteral("high"), OrNull(f.limits.high)}}},
            {QStringLiteral("above"), ExcursionJson(f.above)},
            {QStringLiteral("below"), ExcursionJson(f.below)},
        });
    }
    CliOutput::PrintJson(QJsonObject{
        {QStringLiteral("file"), file},
        {QStringLiteral("samples"), data.sample_count},
        {QStringLiteral("interval_s"), interval},
        {QStringLiteral("first"), ReportText::Stamp(data.set_date[1])},
        {QStringLiteral("last"), ReportText::Stamp(data.set_date[static_cast<std::size_t>(data.sample_count)])},
        {QStringLiteral("channels"), channels},
    });
}

void PrintText(const QString& file, const DataSet& data, double interval, const std::vector<Figures>& figures,
               double activationEnergy)
{
    QTextStream& out = CliOutput::Out();
    const auto line = [&out](const QString& label, const QString& text) {
        // The label and its colon are padded to 10 characters, so "File" prints as "File:"
        // followed by five spaces.
        out << (label + QLatin1Char(':')).leftJustified(10) << text << '\n';
    };
    line(QStringLiteral("File"), file);
    line(QStringLiteral("Samples"), QStringLiteral("%1, every %2").arg(data.sample_count).arg(ReportText::Duration(interval)));
    line(QStringLiteral("First"), ReportText::Stamp(data.set_date[1]));
    line(QStringLiteral("Last"), ReportText::Stamp(data.set_date[static_cast<std::size_t>(data.sample_count)]));
    out << '\n';

    const std::vector<ReportText::Row> rows = ReportText::FigureRows(figures, activationEnergy);
    // The label column is as wide as the longest row label.
    qsizetype labelWidth = 0;
    for (const ReportText::Row& row : rows)
        labelWidth = std::max(labelWidth, row.label.size());
    // All channel columns share one width: the longest title or cell of any channel. For titles of
    // 6 characters and a widest cell of 5, every column is 6 wide.
    qsizetype cellWidth = 0;
    QStringList titles;
    for (const Figures& f : figures)
        titles << ReportText::ChannelTitle(f.kind);
    for (const QString& title : titles)
        cellWidth = std::max(cellWidth, title.size());
    for (const ReportText::Row& row : rows) {
        for (const QString& cell : row.cells)
            cellWidth = std::max(cellWidth, cell.size());
    }
    // The title row begins with blanks as wide as the label column, so the titles sit above their
    // cells.
    out << QString(labelWidth, QLatin1Char(' '));
    for (const QString& title : titles)
        out << "  " << title.rightJustified(cellWidth);
    out << '\n';
    for (const ReportText::Row& row : rows) {
        out << row.label.leftJustified(labelWidth);
        for (const QString& cell : row.cells)
            out << "  " << cell.rightJustified(cellWidth);
        out << '\n';
    }
    out.flush();
}

} // namespace

// Checks options before the file is opened, computes the figures, then writes the PDF, the JSON or
// the table.
int ReportCommand(const CliOptions& options)
{
    const QStringList unknown = options.Unknown({QStringLiteral("o"), QStringLiteral("json"), QStringLiteral("limit"),
                                                 QStringLiteral("activation-energy")});
    if (!unknown.isEmpty())
        return UsageError(QStringLiteral("unknown option %1").arg(unknown.join(u", ")));
    // Only the first parsing error is shown.
    if (!options.Errors().isEmpty())
        return UsageError(options.Errors().front());
    if (options.Positional().size() != 1)
        return UsageError(QStringLiteral("report takes one FILE.csv"));
    // -o given without a path is refused here instead of failing later when the output is opened.
    if (options.Has(QStringLiteral("o")) && options.Value(QStringLiteral("o")).isEmpty())
        return UsageError(QStringLiteral("-o needs the PDF file to write"));

    ChannelSummary::Options summaryOptions;
    if (options.Has(QStringLiteral("activation-energy"))) {
        bool ok = false;
        const double energy = options.Value(QStringLiteral("activation-energy")).toDouble(&ok);
        // The !(energy > 0.0) form also rejects NaN, since any comparison with NaN is false. 0 is
        // refused, 1000 is accepted and 1000.1 is refused.
        if (!ok || !(energy > 0.0) || energy > LargestActivationEnergy)
            return UsageError(QStringLiteral("--activation-energy takes kJ/mol, above 0 and at most 1000 (e.g. 83.144)"));
        summaryOptions.activation_energy = energy;
    }
    LimitOptions limits;
    QString limitError;
    if (!ParseLimitOptions(options, limits, limitError))
        return UsageError(limitError);

    const QString path = options.Positional().front();
    DataSet data;
    if (!OpenDataFile(path, data))
        return ExitFailure;
    if (!ApplyLimits(limits, data, limitError))
        return UsageError(limitError);

    // The record interval is taken from the data itself; the same value is shown in the text and
    // JSON output.
    summaryOptions.interval_s = ChannelSummary::RecordIntervalSeconds(data);
    std::vector<ChannelLimits> channelLimits;
    // Limits are read after ApplyLimits, so values from --limit take part in the summary, in
    // channel order.
    for (const ChannelData& channel : data.channels)
        channelLimits.push_back(channel.limits);
    const std::vector<Figures> figures = ChannelSummary::ComputeAll(data, channelLimits, summaryOptions);
    const QString file = QFileInfo(path).fileName();

    if (options.Has(QStringLiteral("o"))) {
        const QString output = options.Value(QStringLiteral("o"));
        ReportPrintOut::ReportJob job;
        job.info_text = ReportPrintOut::InfoText(data, PrintText::DataFormCaption(data));
        job.file_name = file;
        job.print_date = DateTimeValue::FromQDateTime(QDateTime::currentDateTime());
        job.activation_energy = summaryOptions.activation_energy;
        job.figures = &figures;
        SafeOutput pdf(output);
        if (!pdf.open()) {
            ReportCannotWrite(output, pdf.reason());
            return ExitFailure;
        }
        // The PDF title is "Report " followed by the file name.
        const std::unique_ptr<QPdfWriter> writer = RecDataPrintOut::NewPdfWriter(pdf, QStringLiteral("Report ") + file);
        // Paper needs no finer line than this; a finer one only makes the file bigger and slower.
        writer->setResolution(ReportResolution);
        // Short-circuiting means commit runs only after the print succeeded; without a reason from
        // SafeOutput, a generic one is reported.
        if (!ReportPrintOut::Print(*writer, job, data).ok || !pdf.commit()) {
            ReportCannotWrite(output, pdf.reason().isEmpty() ? QStringLiteral("the report could not be made") : pdf.reason());
            return ExitFailure;
        }
        // With --json, the page line is left out so that stdout holds only the JSON.
        if (!options.Has(QStringLiteral("json"))) {
            CliOutput::Out() << output << ": 1 page\n";
            CliOutput::Out().flush();
        }
    }
    // --json wins over the table; the table appears only when neither --json nor -o was given.
    if (options.Has(QStringLiteral("json")))
        PrintJson(file, data, summaryOptions.interval_s, figures);
    else if (!options.Has(QStringLiteral("o")))
        PrintText(file, data, summaryOptions.interval_s, figures, summaryOptions.activation_energy);
    return ExitOk;
}

} // namespace Cli
