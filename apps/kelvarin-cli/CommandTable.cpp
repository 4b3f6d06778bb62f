/*
 * Defines the program's command table: one Command entry per subcommand, with its name, usage
 * arguments, one-line summary, full help text and handler. An entry also says which of its options
 * take a value and whether the command draws. The table is built once, on the first call to
 * Commands, and its order is the order of the help list. The logger commands append CliSession's
 * shared option help, and start and reserve also add the recording-option help and value list
 * defined here. Entries that leave the trailing fields out get an empty value-option list, no
 * drawing and no drawsWith option.
 */
#include "CliCommand.h"
#include "CliSession.h"

namespace Cli {
namespace {

// The recording options that take the next argument as their value, for start and reserve.
// --discard-records appears in the help but not here, so it stays a plain switch. A new list is
// returned on each call, so reserve can append "at" to its own copy without changing the list
// start receives.
QStringList RecordingValueOptions()
{
    // The names are written without leading dashes, in the same form as the other entries'
    // valueOptions such as "o" and "size".
    return {QStringLiteral("interval"), QStringLiteral("name"), QStringLiteral("mode"),
            QStringLiteral("alarm-high"), QStringLiteral("alarm-low"), QStringLiteral("unit")};
}

// Help lines shared by start and reserve, placed before the logger-option help. The closing blank
// line separates them from the logger section that follows. Each option shown with a value here
// has its name in RecordingValueOptions.
QString RecordingOptionsHelp()
{
    // The text carries its own layout: option names are padded so their descriptions start in one
    // column, and continuation lines are indented to that column; a new option needs the same
    // padding to line up.
    return QStringLiteral(
        "Recording options:\n"
        "  --interval 10s|5m   seconds (the model's shortest to 59) or minutes (1 to 240)\n"
        "  --name TEXT         recognition name (see \"name\")\n"
        "  --mode loop|onetime record mode\n"
        "  --alarm-high T|off  upper alarm limit (on) or off; humidity models only\n"
        "  --alarm-low T|off   lower alarm limit (on) or off\n"
        "  --unit C|F          the unit of T (default: the unit setting of the program)\n"
        "  --discard-records   start even though the logger holds records never\n"
        "                      downloaded (a start clears its memory); without it such\n"
        "                      records stop the command before anything is sent\n\n");
}

} // namespace


// Returns the same table on every call. The function-local static is built on first use, which C++
// makes thread-safe, and lives until the program exits, so the returned reference stays valid.
// Fifteen commands are listed: csv-info, plot, print, report, status, download, realtime, recover,
// clock, name, mode, start, reserve, cancel and doctor.
const std::vector<Command>& Commands()
{
    // Each entry is aggregate-initialized in the order of Command's fields: name, arguments,
    // summary, help and run, then optionally valueOptions, draws and drawsWith. Only plot and
    // print set draws to true. report sets draws to false but drawsWith to "o", so it draws only
    // when a PDF is asked for. csv-info, status, clock, name, mode, cancel and doctor give no
    // value options of their own. Every help text ends with exit statuses 0, 1 and 2, the values
    // of ExitOk, ExitFailure and ExitUsage.
    static const std::vector<Command> commands = {
        {QStringLiteral("csv-info"), QStringLiteral("FILE [--json]"),
         QStringLiteral("Shows what a CSV data file holds."),
         QStringLiteral("Opens FILE as the program's data window would and prints the data kind,\n"
                        "the seven data information items, the number of samples, the first and\n"
                        "last time stamps and, for every channel, its title with the minimum,\n"
                        "maximum and average of all samples.\n"
                        "  --json  print one JSON object instead (numbers not rounded)\n"
                        "Exit status: 0 done, 1 the file was not opened, 2 wrong arguments."),
         &CsvInfoCommand},
        {QStringLiteral("plot"),
         QStringLiteral("FILE.csv -o OUT.png [--size WIDTHxHEIGHT] [--channels LIST] [--from DATE] [--to DATE]"),
         QStringLiteral("Draws the graphs of a CSV data file into a PNG picture."),
         QStringLiteral("Opens FILE.csv as the program's data window would and draws its graph page:\n"
                        "the graphs stacked, each as wide as the page, sharing one time view.\n"
                        "  -o OUT.png          the picture to write (replaced when it exists)\n"
                        "  --size WxH          the page in pixels (default 1000x900)\n"
                        "  --channels 1,3      channels by their column order (default: those a data\n"
                        "                      window shows at first, i.e. all but the dew point)\n"
                        "  --from, --to DATE   the time view, \"yyyy/mm/dd [hh:nn[:ss]]\" (default: all)\n"
                        "Exit status: 0 done, 1 the file was not opened or the picture not written,\n"
                        "2 wrong arguments or a page too small for its graphs."),
         &PlotCommand, {QStringLiteral("o"), QStringLiteral("size"), QStringLiteral("channels"),
                        QStringLiteral("from"), QStringLiteral("to")}, true},
        {QStringLiteral("print"),
         QStringLiteral("FILE.csv -o OUT.pdf [--list [--rows FIRST-LAST]] [--no-info] [--size WIDTHxHEIGHT] "
                        "[--limit N=LOW:HIGH ...]"),
         QStringLiteral("Prints a CSV data file's graphs or list into a PDF file."),
         QStringLiteral("Prints as the data window's print dialog does, on A4 pages.\n"
                        "  -o OUT.pdf           the PDF file to write (replaced when it exists)\n"
                        "  --list               print the list of samples instead of the graphs\n"
                        "  --rows FIRST-LAST    the samples of the list (default 1-100)\n"
                        "  --no-info            leave out the data information printed first\n"
                        "  --size WIDTHxHEIGHT  each graph as drawn on a screen of this many pixels\n"
                        "                       (default 900x300); printed across the page width\n"
                        "  --limit N=LOW:HIGH   limits of channel N in its unit, as for report: the\n"
                        "                       graphs draw them as lines, the list prints values\n"
                        "                       beyond them bold with a mark after them; repeat for\n"
                        "                       more channels\n"
                        "The graphs show the whole time range of every channel that a newly\n"
                        "opened data window shows (the dew point is left out). Every page ends with\n"
                        "the file's name, the print date and \"page N of M\".\n"
                        "Exit status: 0 done, 1 the file was not opened or the PDF not written,\n"
                        "2 wrong arguments (a bad --limit among them)."),
         &PrintCommand, {QStringLiteral("o"), QStringLiteral("rows"), QStringLiteral("size"), QStringLiteral("limit")}, true},
        {QStringLiteral("report"),
         QStringLiteral("FILE.csv [-o REPORT.pdf] [--json] [--limit N=LOW:HIGH ...] [--activation-energy KJ_PER_MOL]"),
         QStringLiteral("Shows a CSV data file's figures and limit excursions, or prints its one-page report."),
         QStringLiteral("For every channel: the samples, the minimum and maximum with the moment each\n"
                        "first occurred, the average, the mean kinetic temperature (temperature\n"
                        "channels) and, for each limit given, the events beyond it (runs of samples\n"
                        "strictly beyond; a break in the data ends one), the samples and the time\n"
                        "beyond, the longest event and when the first began. Values are compared and\n"
                        "shown with two decimals.\n"
                        "  -o REPORT.pdf        print the one-page report into this PDF file: the data\n"
                        "                       information, the table of figures with the limits and\n"
                        "                       the graphs with the limit lines\n"
                        "  --json               print one JSON object instead of the table\n"
                        "  --limit N=LOW:HIGH   limits of channel N (as in plot --channels) in its unit;\n"
                        "                       LOW or HIGH may be left empty (--limit 1=:8); repeat\n"
                        "                       for more channels\n"
                        "  --activation-energy KJ_PER_MOL  for the mean kinetic temperature\n"
                        "                       (default 83.144)\n"
                        "Exit status: 0 done, 1 the file was not opened or the PDF not written,\n"
                        "2 wrong arguments (a bad --limit among them)."),
         &ReportCommand, {QStringLiteral("o"), QStringLiteral("limit"), QStringLiteral("activation-energy")}, false,
         QStringLiteral("o")},
        {QStringLiteral("status"), QStringLiteral("[--json] [--yes|--no] [LOGGER OPTIONS]"),
         QStringLiteral("Connects to the logger and shows its status."),
         QStringLiteral("Connects as the program does when a logger is plugged in (reset pulse, model\n"
                        "query from the adapter's port downwards, full status read) and prints the\n"
                        "21 status items of the device panel, one \"label  value\" per line.\n"
                        "  --json  print {\"slots\": [31 values], \"texts\": [21 texts]} instead;\n"
                        "          an empty slot is null, dates are \"yyyy/mm/dd hh:nn:ss\"\n"
                        "  --yes   answer Yes when asked to retry a connection that did not begin\n"
                        "  --no    answer No (the default)\n"
                        "Messages of the logger connection go to stderr.\n") + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 no status (message shown, retry refused, no\n"
                              "answer in time), 2 wrong arguments."),
         &StatusCommand},
        {QStringLiteral("download"), QStringLiteral("-o FILE.csv [--unit C|F]"),
         QStringLiteral("Stops the logger and downloads its records into a CSV file."),
         QStringLiteral("Does what the device panel's download does: stops the recording, reads the\n"
                        "status and every stored record, converts them and marks the data in the\n"
                        "logger as downloaded; then writes FILE.csv as the data window saves it.\n"
                        "  -o FILE.csv  the file to write (replaced when it exists)\n"
                        "  --unit C|F   temperatures in Celsius or Fahrenheit (default: the unit\n"
                        "               setting of the program)\n"
                        "A progress bar is shown on stderr when it is a terminal.\n")
             + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 no data, download or link failure, or FILE.csv\n"
                              "cannot be written (a file written before the downloaded mark failed is\n"
                              "kept), 2 wrong arguments."),
         &DownloadCommand, {QStringLiteral("o"), QStringLiteral("unit")}},
        {QStringLiteral("realtime"),
         QStringLiteral("-o FILE.csv [--interval 10s|5m] [--count N] [--unit C|F]"),
         QStringLiteral("Measures with the logger at an interval and writes the readings to a CSV file."),
         QStringLiteral("Reads the logger's current values as the real-time data window does.\n"
                        "  --interval  seconds (the model's shortest to 59, e.g. 10s) or minutes\n"
                        "              (1m to 240m); default 10s\n"
                        "  --count N   stop after N readings (default: at 500,000 or on Ctrl-C)\n"
                        "  -o FILE.csv the file to write\n"
                        "  --unit C|F  temperatures in Celsius or Fahrenheit\n"
                        "Readings are taken every interval from the first, which waits for the next\n"
                        "whole second; one that falls while a reading is still under way is left out.\n"
                        "Ctrl-C ends the recording after the reading under way and still writes\n"
                        "what was measured. Every reading also goes to a journal in the user's data\n"
                        "folder, on the disk before the next one; it is removed once FILE.csv is\n"
                        "written. After a crash, \"recover\" saves what the journal holds.\n")
             + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 no reading or a failed reading (the readings\n"
                              "taken before are written) or FILE.csv cannot be written, 2 wrong\n"
                              "arguments."),
         &RealtimeCommand, {QStringLiteral("interval"), QStringLiteral("count"), QStringLiteral("o"),
                            QStringLiteral("unit")}},
        {QStringLiteral("recover"), QStringLiteral("[-o FILE.csv [NUMBER]]"),
         QStringLiteral("Lists or saves real-time recordings and downloads that ended without being saved."),
         QStringLiteral("A real-time recording (in the program's data window or in \"realtime\")\n"
                        "journals every reading; a download into the program's data window is\n"
                        "journalled whole until it is saved. A journal left behind by a crash or a\n"
                        "power cut is listed, numbered, with its first and last reading, their\n"
                        "count, the interval (or \"downloaded\") and the logger model; one still\n"
                        "being written or held by a running program is not listed.\n"
                        "  -o FILE.csv  save the journal's data as real-time or download data (the\n"
                        "               only journal, or the one NUMBER names) and remove the journal\n"
                        "A line the crash cut off is left out.\n"
                        "Exit status: 0 done (also when nothing is left to recover), 1 no journal\n"
                        "to save or the file not written, 2 wrong arguments."),
         &RecoverCommand, {QStringLiteral("o")}},
        {QStringLiteral("clock"), QString(),
         QStringLiteral("Sets the logger's clock to the computer's."),
         QStringLiteral("Prints the logger's clock as read back afterwards.\n") + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 logger or link failure, 2 wrong arguments."),
         &ClockCommand},
        {QStringLiteral("name"), QStringLiteral("TEXT"),
         QStringLiteral("Sets the logger's recognition name."),
         QStringLiteral("TEXT has at most 4 printable ASCII characters, none of \\ / : * ? \" < > |;\n"
                        "it is filled up with blanks.\n") + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 logger or link failure, 2 wrong arguments."),
         &NameCommand},
        {QStringLiteral("mode"), QStringLiteral("loop|onetime"),
         QStringLiteral("Sets the record mode of the logger's next recording."),
         CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 logger or link failure, 2 wrong arguments."),
         &ModeCommand},
        {QStringLiteral("start"), QStringLiteral("[RECORDING OPTIONS]"),
         QStringLiteral("Starts a recording now."),
         QStringLiteral("Sends the recognition name, the record mode, the clock, the alarms and the\n"
                        "interval as the record start dialog does. What is not given stays as the\n"
                        "logger has it (an interval it does not offer becomes 10; alarms read as\n"
                        "unset become OFF at 35 and 15 degrees C). As the device panel does, it first\n"
                        "checks for records not yet downloaded and then the battery: at 2.5 V or\n"
                        "less (\"Battery exchange\") nothing is started.\n") + RecordingOptionsHelp()
             + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 records not downloaded, low battery, logger or\n"
                              "link failure, 2 wrong arguments."),
         &StartCommand, RecordingValueOptions()},
        {QStringLiteral("reserve"), QStringLiteral("--at TIME [RECORDING OPTIONS]"),
         QStringLiteral("Registers a recording that starts at a given time."),
         QStringLiteral("As start, with the start time TIME written \"yyyy/mm/dd hh:nn\"; it lies\n"
                        "between the next whole minute and one month ahead.\n") + RecordingOptionsHelp() + CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 records not downloaded, low battery, logger or\n"
                              "link failure, 2 wrong arguments or a time that cannot be reserved."),
         &ReserveCommand, RecordingValueOptions() << QStringLiteral("at")},
        {QStringLiteral("cancel"), QString(),
         QStringLiteral("Cancels the registered reservation."),
         CliSession::OptionsHelp()
             + QStringLiteral("\nExit status: 0 done, 1 no reservation, logger or link failure,\n"
                              "2 wrong arguments."),
         &CancelCommand},
        {QStringLiteral("doctor"), QString(),
         QStringLiteral("Checks that this computer can reach a logger, and says what to do if not."),
         QStringLiteral("Prints one line per check, \"ok\", \"note\" or \"problem\" with what to do:\n"
                        "the USB adapters seen and their serial numbers, whether this user can open\n"
                        "each logger's serial device and its USB device (for the reset pulse),\n"
                        "whether the udev rule is installed, and whether ModemManager or brltty run.\n"
                        "Nothing is sent to a logger.\n"
                        "Exit status: 0 no problem, 1 a problem found, 2 wrong arguments."),
         &DoctorCommand},
    };
    // Help texts built with CliSession::OptionsHelp or RecordingOptionsHelp are joined only once,
    // when the static is built, so they do not change while the program runs. A new command needs
    // an entry here with a handler declared in CliCommand.h, and its position sets where it
    // appears in the help.
    return commands;
}

} // namespace Cli
