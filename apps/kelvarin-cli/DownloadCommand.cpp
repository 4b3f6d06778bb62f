#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "LoggerCommand.h"

#include "ApplicationCore.h"
#include "CommandZEQ02001.h"
#include "LangageSet.h"

#include <QDir>

namespace Cli {
namespace {

using LoggerCommand::Connection;

} // namespace

int DownloadCommand(const CliOptions& options)
{
    const QString usage = QStringLiteral("download -o FILE.csv [--unit C|F] [LOGGER OPTIONS]");
    if (!LoggerCommand::CheckUsage(options, {QStringLiteral("o"), QStringLiteral("unit")}, 0, usage))
        return ExitUsage;
    const QString path = options.Value(QStringLiteral("o"));
    if (path.isEmpty()) {
        CliOutput::Error(QStringLiteral("-o FILE.csv is needed"));
        return ExitUsage;
    }
    // Refused before anything is sent, so the logger does not even stop its recording for a
    // download that cannot be kept.
    if (!OutputPlaceUsable(path))
        return ExitFailure;
    LoggerFrontEnd frontEnd(LoggerCommand::AnswerFrom(options));
    // The data window writes the file as soon as the data arrive; the downloaded mark
    // follows only once the file is on disk, so data that could not be saved stay
    // undownloaded on the logger and a later start asks before it clears them.
    frontEnd.setDownloadPath(path);
    int exitCode = ExitFailure;
    const std::unique_ptr<Connection> connection = Connection::Open(options, frontEnd, exitCode);
    if (!connection)
        return exitCode;

    // Stop and status, the blocks, the data window with its file, the downloaded mark: one
    // chain.
    const Connection::End end = connection->Run(CommandZEQ02001::ModeStopDownload);
    CliDataWindow* window = frontEnd.window();
    if (!window || !window->filled()) {
        // The reason ("There is no download data", "Download failure", a link failure) has
        // been shown by the front end.
        LoggerCommand::ReportEnd(end);
        return ExitFailure;
    }

    const DataSet& data = window->data();
    if (!window->downloadSaved()) {
        ReportNotSaved(path, window->saveError());
        CliOutput::Error(QStringLiteral("the logger's data stay marked as not downloaded"));
        return ExitFailure;
    }
    CliOutput::Out() << data.sample_count << " records written to " << QDir::toNativeSeparators(path) << '\n';
    CliOutput::Out().flush();

    const bool marked =
        connection->app().GetHardStatus()[StatusSlot::DownloadMark].toInt() == StatusWord::Downloaded;
    if (end != Connection::End::Done || !connection->lastRun()->ok() || !marked) {
        LoggerCommand::ReportEnd(end);
        CliOutput::Error(QStringLiteral("the data were saved, but the logger has not marked them as downloaded"));
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace Cli
