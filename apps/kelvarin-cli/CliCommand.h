#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CliOptions;
class DataSet;

namespace Cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1, // the command ran and failed
    ExitUsage = 2,   // the command line was wrong
};

struct Command {
    QString name;
    QString arguments; // as shown in the usage line, e.g. "FILE [--json]"
    QString summary;
    QString help;      // further lines for "<command> --help"
    int (*run)(const CliOptions& options);
    // Options that take the next argument as their value ("-o FILE", "--interval 10s").
    QStringList valueOptions{};
    // Draws pictures: runs as a GUI application on the offscreen platform (fonts, images).
    bool draws = false;
    // Draws only when this option is given.
    QString drawsWith{};
};

// Reads a CSV data file into `data` as a data window opens it; on failure says so on
// stderr ("The file was not opened") and returns false.
bool OpenDataFile(const QString& path, DataSet& data);
// "kelvarin-cli: The file was not able to be saved: PATH: WHY" on stderr.
void ReportNotSaved(const QString& path, const QString& why);
// "kelvarin-cli: cannot write "PATH": WHY" on stderr.
void ReportCannotWrite(const QString& path, const QString& why);
// Whether a file can be written at `path`; when not, says why on stderr. Checked before a
// command that produces the file starts its work.
bool OutputPlaceUsable(const QString& path);

// Every command of the program, in the order the help lists them.
const std::vector<Command>& Commands();

int CsvInfoCommand(const CliOptions& options);
int PlotCommand(const CliOptions& options);
int PrintCommand(const CliOptions& options);
int ReportCommand(const CliOptions& options);
int StatusCommand(const CliOptions& options);
int DownloadCommand(const CliOptions& options);
int RealtimeCommand(const CliOptions& options);
int RecoverCommand(const CliOptions& options);
int ClockCommand(const CliOptions& options);
int NameCommand(const CliOptions& options);
int ModeCommand(const CliOptions& options);
int StartCommand(const CliOptions& options);
int ReserveCommand(const CliOptions& options);
int CancelCommand(const CliOptions& options);
int DoctorCommand(const CliOptions& options);

} // namespace Cli
