/*
 * Turns the simulator's command line into a SimProgramOptions value and copies that value into a
 * SimLogger's state. ParseSimProgramOptions declares every option with QCommandLineParser. It
 * answers help and version by filling output. It checks the numbers, the name, the firmware
 * version and the clock against their ranges, and it returns no value, with error set, when a
 * check fails. applyTo then writes the settings into the state and either fills the memory or
 * starts a recording, so it expects a value that has passed the parse.
 */
#include "SimProgramOptions.h"

#include "SimRecorder.h"
#include "DateTimeValue.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>

namespace {

// The value is read as an int and must lie in the closed range lowest..highest. A text that is not
// a number fails, because toInt leaves ok false. A failure overwrites error, so when several calls
// fail, the last message is the one kept. Example: --wraps 1001 is above 1000 and gives "--wraps
// takes a whole number from 0 to 1000".
std::optional<int> intValue(const QCommandLineParser& parser, const QString& name, int lowest,
                            int highest, QString& error)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        error = QStringLiteral("--%1 takes a whole number from %2 to %3").arg(name).arg(lowest).arg(highest);
        return std::nullopt;
    }
    return value;
}

} // namespace

void SimProgramOptions::applyTo(SimLogger& logger) const
{
    SimState& s = logger.state();
    s.firmwareMajor = firmwareMajor;
    s.firmwareMinor = firmwareMinor;
    // The clock is set only when --clock gave one. Otherwise the state keeps the clock it already
    // has.
    if (clock)
        s.clock = *clock;
    s.intervalValue = intervalValue;
    s.intervalUnit = intervalUnit;
    s.name = name;
    s.batteryLow = batteryLow;
    s.loopSetting = loop;
    s.recording = recording;
    // Stored records or wraps make FillMemory lay down the history, and in that case no new
    // recording is started. Only with an empty memory and --recording does StartRecording run,
    // beginning at the state's clock after any --clock has been applied above.
    if (records > 0 || wraps > 0)
        SimRecorder::FillMemory(logger.model(), s, records, loop, wraps);
    else if (recording)
        SimRecorder::StartRecording(s, s.clock, intervalValue, intervalUnit);
    // Written after FillMemory and StartRecording, so the command-line value replaces anything
    // they left in this field.
    s.downloaded = downloaded;
    // The whole fault set is replaced, the paced flag included.
    logger.faults() = faults;
}

std::optional<SimProgramOptions> ParseSimProgramOptions(const QStringList& arguments,
                                                        QString& output, QString& error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated Kelvarin logger on a pseudo-terminal.\n"
        "Prints the terminal's device path on one line and answers the logger protocol on it\n"
        "until it is stopped with SIGINT or SIGTERM. Point the program at the path, e.g.\n"
        "kelvarin-cli --port PATH status."));
    const QCommandLineOption help(QStringList { "h", "help" }, "Show this help.");
    const QCommandLineOption version("version", "Show the version.");
    const QCommandLineOption model("model",
        "Logger model: KV710-TH, QY-710TH (temperature and humidity of a room), KV810-TK or "
        "QY-810TK (type K thermocouple in an oven). Default KV710-TH.", "model", "KV710-TH");
    const QCommandLineOption records("records",
        "Records held in memory (0..15000), recorded up to the logger clock. In loop mode with "
        "--wraps: the write position after the last wrap. Default 0.", "n", "0");
    const QCommandLineOption loop("loop",
        "The stored recording and the record mode setting are loop mode (default one time).");
    const QCommandLineOption wraps("wraps",
        "With --loop: how often the memory has wrapped (0..1000). Default 0.", "n", "0");
    const QCommandLineOption interval("interval",
        "Recording interval value (1..255; at least 2 s on KV710-TH/QY-710TH, 5 s on "
        "KV810-TK/QY-810TK). Default 10.", "n", "10");
    const QCommandLineOption minutes("minutes", "The interval is in minutes (default seconds).");
    const QCommandLineOption recording("recording",
        "The logger is recording: it goes on taking samples at the interval.");
    const QCommandLineOption name("name",
        "Recognition name, 1 to 4 printable ASCII characters (filled up with blanks). "
        "Default AB12.", "text", "AB12");
    const QCommandLineOption firmware("firmware",
        "Firmware version MAJOR.MINOR, each 0..15. Default 1.2.", "version", "1.2");
    const QCommandLineOption clock("clock",
        "Logger clock at start, as yyyy-MM-ddTHH:mm:ss. Default: the computer's clock. "
        "The clock then runs in real time.", "date-time");
    const QCommandLineOption downloaded("downloaded", "The stored data are marked downloaded.");
    const QCommandLineOption batteryLow("battery-low", "Report a low battery voltage.");
    const QCommandLineOption paced("paced",
        "Send replies at the real line speed of 115200 baud (11520 bytes a second).");
    const QCommandLineOption silent("silent",
        "Fault: ignore the first N commands entirely.", "n", "0");
    const QCommandLineOption errReplies("err-replies",
        "Fault: answer \"ERR\" to the first N commands.", "n", "0");
    const QCommandLineOption wrongEchoes("wrong-echoes",
        "Fault: answer the first N commands with a wrong command code.", "n", "0");
    const QCommandLineOption shortBlock("short-block",
        "Fault: every block read (\"21\") carries N records fewer.", "n", "0");
    const QCommandLineOption extraBlock("extra-block",
        "Fault: every block read (\"21\") carries N records more.", "n", "0");
    const QCommandLineOption corruptRecord("corrupt-record",
        "Fault: one hex digit of record N (1..15000, numbered as block reads number them) is "
        "turned into another in the next block read (\"21\") that carries it, once.", "n", "0");
    const QCommandLineOption link("link",
        "Also make a symbolic link PATH to the terminal (removed at exit); an existing "
        "file there is not replaced.", "path");
    const QCommandLineOption verbose(QStringList { "v", "verbose" },
        "Print every received frame on standard error.");
    parser.addOptions({ help, version, model, records, loop, wraps, interval, minutes, recording,
                        name, firmware, clock, downloaded, batteryLow, paced, silent, errReplies,
                        wrongEchoes, shortBlock, extraBlock, corruptRecord, link, verbose });

    // An unknown option or a missing option value ends the parse with the parser's own message.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    // Help and version also return no value, but they fill output instead of error.
    if (parser.isSet(help)) {
        output = parser.helpText();
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        output = QStringLiteral("kelvarin-sim %1\n").arg(QStringLiteral(KELVARIN_VERSION));
        return std::nullopt;
    }

    SimProgramOptions o;
    const auto m = SimModelFromName(parser.value(model));
    if (!m) {
        error = QStringLiteral("Unknown model %1 (KV710-TH, QY-710TH, KV810-TK or QY-810TK)")
                    .arg(parser.value(model));
        return std::nullopt;
    }
    o.model = *m;
    o.loop = parser.isSet(loop);
    // Unit 1 means minutes and 0 means seconds.
    o.intervalUnit = parser.isSet(minutes) ? 1 : 0;
    o.recording = parser.isSet(recording);
    o.downloaded = parser.isSet(downloaded);
    o.batteryLow = parser.isSet(batteryLow);
    o.faults.paced = parser.isSet(paced);
    o.verbose = parser.isSet(verbose);
    o.linkPath = parser.value(link);

    // The model's shortest interval applies only in seconds. In minutes, the lowest allowed value
    // is 1.
    const int shortest = o.intervalUnit == 1 ? 1 : SimModelShortestInterval(o.model);
    // All nine numbers are read before any result is checked, so every range check runs. When
    // several fail, error holds the message from the last one read.
    const auto r = intValue(parser, records.names().first(), 0, SimMemoryRecords, error);
    const auto w = intValue(parser, wraps.names().first(), 0, 1000, error);
    const auto iv = intValue(parser, interval.names().first(), shortest, 255, error);
    const auto s = intValue(parser, silent.names().first(), 0, 1000000, error);
    const auto e = intValue(parser, errReplies.names().first(), 0, 1000000, error);
    const auto we = intValue(parser, wrongEchoes.names().first(), 0, 1000000, error);
    const auto sb = intValue(parser, shortBlock.names().first(), 0, 1000, error);
    const auto eb = intValue(parser, extraBlock.names().first(), 0, 1000, error);
    const auto cr = intValue(parser, corruptRecord.names().first(), 0, SimMemoryRecords, error);
    if (!r || !w || !iv || !s || !e || !we || !sb || !eb || !cr)
        return std::nullopt;
    o.records = *r;
    o.wraps = *w;
    o.intervalValue = *iv;
    o.faults.silentCommands = *s;
    o.faults.errReplies = *e;
    o.faults.wrongEchoes = *we;
    o.faults.shortBlockRecords = *sb;
    o.faults.extraBlockRecords = *eb;
    o.faults.corruptRecord = *cr;
    // A corrupt record number above 0 arms exactly one corrupted read, and 0 arms none.
    o.faults.corruptReads = *cr > 0 ? 1 : 0;
    // These cross checks come after all the numbers have parsed. For example, --loop --wraps 3
    // without --records fails on the second check.
    if (o.wraps > 0 && !o.loop) {
        error = QStringLiteral("--wraps needs --loop");
        return std::nullopt;
    }
    if (o.wraps > 0 && o.records == 0) {
        error = QStringLiteral("--wraps needs --records 1..15000 (the write position)");
        return std::nullopt;
    }

    const QByteArray n = parser.value(name).toLatin1();
    // Every byte must lie in 0x20..0x7E, so control characters and Latin-1 letters above ASCII
    // fail.
    const bool printable = std::all_of(n.begin(), n.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (n.isEmpty() || n.size() > 4 || !printable || parser.value(name).size() != n.size()) {
        error = QStringLiteral("--name takes 1 to 4 printable ASCII characters");
        return std::nullopt;
    }
    // A shorter name is padded with blanks to four bytes, so "AB" becomes "AB  ".
    o.name = n.leftJustified(4, ' ');

    // Exactly two parts are needed: "1.2" gives 1 and 2, while "1.2.3" fails on the count and "1"
    // fails on both the count and the empty minor part.
    const QStringList fw = parser.value(firmware).split('.');
    bool majorOk = false, minorOk = false;
    o.firmwareMajor = fw.value(0).toInt(&majorOk);
    o.firmwareMinor = fw.value(1).toInt(&minorOk);
    if (fw.size() != 2 || !majorOk || !minorOk || o.firmwareMajor < 0 || o.firmwareMajor > 15
        || o.firmwareMinor < 0 || o.firmwareMinor > 15) {
        error = QStringLiteral("--firmware takes MAJOR.MINOR, each 0..15");
        return std::nullopt;
    }

    if (parser.isSet(clock)) {
        // A text that Qt::ISODate cannot read gives an invalid date-time and fails here. So does a
        // year outside 2000..2099.
        const QDateTime when = QDateTime::fromString(parser.value(clock), Qt::ISODate);
        if (!when.isValid() || when.date().year() < 2000 || when.date().year() > 2099) {
            error = QStringLiteral("--clock takes yyyy-MM-ddTHH:mm:ss in the years 2000..2099");
            return std::nullopt;
        }
        const QTime t = when.time();
        o.clock = DateTimeValue::FromParts(when.date().year(), when.date().month(), when.date().day(),
                                     t.hour(), t.minute(), t.second());
    }
    // Without --clock, o.clock stays empty, and applyTo then leaves the state's clock as it is.
    return o;
}
