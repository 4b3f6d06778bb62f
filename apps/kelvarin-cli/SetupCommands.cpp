/*
 * Implements the logger setting commands clock, name, mode, start, reserve and cancel, all of
 * which run through RunSetting. Each command fills a SettingRun: its own options, its positional
 * count, a precheck that needs no logger, a prepare step that writes the choices into a copy of
 * the logger's status, the command mode, and a print step. RunSetting checks usage and the
 * precheck, connects, runs the record-start checks when asked, prepares, hands the setting to the
 * core, runs the mode and prints the status read back. Recording options are checked twice: in the
 * precheck before connecting, and in PrepareRecording against what the connected model offers.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "LoggerCommand.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "Clock.h"
#include "DateTimeValue.h"
#include "DevicePanel.h"
#include "LangageSet.h"
#include "RecordSetup.h"
#include "CommandZEQ02001.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <functional>
#include <optional>

namespace Cli {
namespace {

using LoggerCommand::Connection;

// The ReservationState value that CancelCommand requires before anything is sent.
constexpr int ReservationRegistered = 8;
// Index passed to LangageSet::GetStatusText for the message shown when there is no reservation to
// cancel.
constexpr int WordNoReservation = 7;
// Index passed to LangageSet::GetInfoTitle for the label of the clock line.
constexpr int InfoClock = 19;

// Fills the setting from the options and the logger's status; an exit code other than
// ExitOk after printing why it cannot.
using Prepare = std::function<int(HardStatus& setting, int tempMode)>;

// Describes one setting command for RunSetting; each member that is left empty is skipped.
struct SettingRun {
    // The command mode handed to Connection::Run.
    quint16 mode = 0;
    // Option names this command accepts, passed to LoggerCommand::CheckUsage.
    QStringList ownOptions;
    // The exact number of positional arguments required: 1 for name and mode, 0 otherwise.
    int positionalCount = 0;
    QString usage;
    // Checks that need no logger; false after printing why.
    std::function<bool(const CliOptions&)> precheck;
    // A recording is started or reserved: the panel's checks before its record start
    // dialog run first.
    bool startsRecording = false;
    Prepare prepare;
    // Receives the status read back from the core after a successful run, not the prepared copy.
    std::function<void(const HardStatus& shown, int tempMode)> print;
};

// A start clears the logger's memory, so records never downloaded are discarded only on
// request; a low battery refuses the start (message 108).
bool CheckRecordStart(ApplicationCore& core, const CliOptions& options, const HardStatus& status)
{
    const bool discard = options.Has(QStringLiteral("discard-records"));
    // Called by Log_StartCheck with its question; the question is echoed to stderr. With
    // --discard-records the answer is Discard, otherwise Stop after saying how to keep the
    // records.
    const auto answer = [discard](const QString& question) {
        CliOutput::Err() << ApplicationStatus::GetAppTitle() << ": " << CliOutput::Lines(question)
                         << (discard ? " [no: --discard-records]" : "") << '\n';
        CliOutput::Err().flush();
        if (discard)
            return DevicePanel::UndownloadedAnswer::Discard;
        CliOutput::Error(QStringLiteral("nothing was sent; download the records first (download -o FILE.csv) "
                                        "or give --discard-records to lose them"));
        return DevicePanel::UndownloadedAnswer::Stop;
    };
    // Only the OpenDialog result lets the command go on; every other result ends it with
    // ExitFailure.
    return DevicePanel::Log_StartCheck(core, status, answer) == DevicePanel::StartCheck::OpenDialog;
}

// The record start dialog's way: a working copy of the status, the choices written into
// it, handed to the core, then the mode; its result is the logger's new status.
int RunSetting(const CliOptions& options, const SettingRun& run)
{
    // Usage and precheck run before any connection is opened, so a bad option never reaches the
    // logger.
    if (!LoggerCommand::CheckUsage(options, run.ownOptions, run.positionalCount, run.usage))
        return ExitUsage;
    if (run.precheck && !run.precheck(options))
        return ExitUsage;
    LoggerFrontEnd frontEnd(LoggerCommand::AnswerFrom(options));
    int exitCode = ExitFailure;
    const std::unique_ptr<Connection> connection = Connection::Open(options, frontEnd, exitCode);
    if (!connection)
        return exitCode;

    ApplicationCore& core = connection->app();
    // A copy of the current status; nothing reaches the logger until SetRecordSetting and Run
    // below.
    HardStatus setting = core.GetHardStatus();
    // The start checks run before prepare, so a refused start never reaches the option handling
    // that needs the logger.
    if (run.startsRecording && !CheckRecordStart(core, options, setting))
        return ExitFailure;
    if (run.prepare) {
        // The temperature mode is passed so that alarm limits are read in the unit in force;
        // prepare prints its own reason when it fails.
        const int prepared = run.prepare(setting, core.TempMode());
        if (prepared != ExitOk)
            return prepared;
    }
    core.SetRecordSetting(setting);

    // An end other than Done is described by ReportEnd; a run that ends Done but failed was
    // already explained by the front end.
    const Connection::End end = connection->Run(run.mode);
    if (end != Connection::End::Done) {
        LoggerCommand::ReportEnd(end);
        return ExitFailure;
    }
    // The front end has shown why the run failed.
    if (!connection->lastRun()->ok())
        return ExitFailure;
    if (run.print)
        run.print(core.GetHardStatus(), core.TempMode());
    return ExitOk;
}

bool CheckName(const QString& name)
{
    // Each fault gets its own message; true only for NameFault::None.
    switch (RecordSetup::RecognitionNameFault(name)) {
    case RecordSetup::NameFault::None:
        return true;
    case RecordSetup::NameFault::Forbidden:
        CliOutput::Error(CliOutput::Lines(RecordSetup::ForbiddenNameMessage()));
        break;
    case RecordSetup::NameFault::NotPrintable:
        CliOutput::Error(QStringLiteral("the recognition name takes printable ASCII characters only"));
        break;
    case RecordSetup::NameFault::TooLong:
        CliOutput::Error(QStringLiteral("the recognition name has at most %1 characters").arg(RecordSetup::RecognitionNameLength));
        break;
    }
    return false;
}

std::optional<int> RecModeOf(const QString& text)
{
    // Trimmed and lower-cased, so "Loop" and " ONE-TIME " are accepted, while any other text gives
    // nullopt.
    const QString mode = text.trimmed().toLower();
    if (mode == u"loop")
        return StatusWord::Loop;
    if (mode == u"onetime" || mode == u"one-time")
        return StatusWord::OneTime;
    return std::nullopt;
}

bool CheckRecMode(const QString& text)
{
    if (RecModeOf(text))
        return true;
    CliOutput::Error(QStringLiteral("the record mode is loop or onetime"));
    return false;
}

// --alarm-high / --alarm-low: "off", or a limit in the unit in force (the alarm is then on).
struct AlarmChoice {
    // Unset when the option is absent, false for "off", true when a number was given.
    std::optional<bool> on;
    std::optional<double> limit;
};

// An absent option yields an empty choice, not nullopt; only a malformed value yields nullopt,
// after printing why.
std::optional<AlarmChoice> AlarmOf(const CliOptions& options, const QString& name)
{
    AlarmChoice choice;
    if (!options.Has(name))
        return choice;
    const QString text = options.Value(name).trimmed();
    if (text.compare(u"off", Qt::CaseInsensitive) == 0) {
        choice.on = false;
        return choice;
    }
    bool ok = false;
    // The C locale means "25.5" is read with a dot whatever the system locale; results that are
    // not finite are refused.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        CliOutput::Error(QStringLiteral("--%1 takes a temperature or \"off\"").arg(name));
        return std::nullopt;
    }
    choice.on = true;
    choice.limit = value;
    return choice;
}

bool PrecheckRecording(const CliOptions& options)
{
    if (options.Has(QStringLiteral("name")) && !CheckName(options.Value(QStringLiteral("name"))))
        return false;
    if (options.Has(QStringLiteral("mode")) && !CheckRecMode(options.Value(QStringLiteral("mode"))))
        return false;
    if (options.Has(QStringLiteral("interval"))
        && !LoggerCommand::ParseInterval(options.Value(QStringLiteral("interval")))) {
        CliOutput::Error(QStringLiteral("--interval takes seconds or minutes, e.g. 10s or 5m"));
        return false;
    }
    // && stops at the first malformed alarm, so at most one alarm message is printed.
    return AlarmOf(options, QStringLiteral("alarm-high")) && AlarmOf(options, QStringLiteral("alarm-low"));
}

QString UnitSign(int tempMode)
{
    return LangageSet::GetMessageText(tempMode == 1 ? 10 : 15);
}

// The message shown when the requested limits cannot be reached; which of the two fixed ranges is
// used depends only on tempMode.
QString AlarmRangeText(int tempMode)
{
    if (tempMode == 1)
        return QStringLiteral("the upper alarm lies within -450.67..5432, the lower within -459.67..5423, "
                              "and the upper is at least 9 above the lower (%1)").arg(UnitSign(1));
    return QStringLiteral("the upper alarm lies within -268.15..3000, the lower within -273.15..2995, "
                          "and the upper is at least 5 above the lower (%1)").arg(UnitSign(0));
}

// The choices of the full record start dialog: name, record mode, interval and alarms.
bool PrepareRecording(const CliOptions& options, HardStatus& setting, int tempMode)
{
    if (options.Has(QStringLiteral("name")))
        setting[StatusSlot::RecognitionName] = StatusValue::text(options.Value(QStringLiteral("name")));
    // Without --mode, the slot is still written, with the mode ShownRecordMode gives, so the start
    // always carries a record mode.
    if (options.Has(QStringLiteral("mode")))
        setting[StatusSlot::NextRecordMode] =
            StatusValue::number(*RecModeOf(options.Value(QStringLiteral("mode"))));
    else
        setting[StatusSlot::NextRecordMode] = StatusValue::number(RecordSetup::ShownRecordMode(setting));

    // Starts from the interval shown for the logger; chosen is dereferenced without a test because
    // PrecheckRecording already accepted the text.
    RecordSetup::Interval interval = RecordSetup::ShownInterval(setting);
    if (options.Has(QStringLiteral("interval"))) {
        const auto chosen = LoggerCommand::ParseInterval(options.Value(QStringLiteral("interval")));
        interval = {chosen->first, chosen->second};
        // Which intervals are offered depends on the connected model, so this check can only run
        // here.
        if (!RecordSetup::IntervalOffered(setting, interval.value, interval.unit)) {
            CliOutput::Error(QStringLiteral("this logger records every %1").arg(LoggerCommand::IntervalRangeText(setting)));
            return false;
        }
    }
    setting[StatusSlot::IntervalValue] = StatusValue::number(interval.value);
    setting[StatusSlot::IntervalUnit] = StatusValue::number(interval.unit);

    // Defaults are applied before the options are read, so an unchanged alarm keeps its default
    // setting.
    RecordSetup::ApplyAlarmDefaults(setting);
    // The * relies on PrecheckRecording having accepted both values, since AlarmOf returns nullopt
    // only for malformed text.
    const AlarmChoice upper = *AlarmOf(options, QStringLiteral("alarm-high"));
    const AlarmChoice lower = *AlarmOf(options, QStringLiteral("alarm-low"));
    // Neither alarm option given: the defaults stand and the alarm slots are not checked further.
    if (!upper.on && !lower.on)
        return true;
    // Empty switch slots mean the model has no alarms, so any alarm option is refused.
    if (setting[StatusSlot::UpperAlarmSwitch].isEmpty() || setting[StatusSlot::LowerAlarmSwitch].isEmpty()) {
        CliOutput::Error(QStringLiteral("this logger model has no alarms"));
        return false;
    }
    RecordSetup::AlarmLimits limits = RecordSetup::AlarmLimitsOf(setting);
    RecordSetup::SetAlarmLimits(limits, upper.limit, lower.limit, tempMode);
    // "off" alone sets no limit, so reachability is checked only when at least one number was
    // given.
    if ((upper.limit || lower.limit) && !RecordSetup::AlarmLimitsReachable(limits, tempMode)) {
        CliOutput::Error(AlarmRangeText(tempMode));
        return false;
    }
    RecordSetup::StoreAlarmLimits(setting, limits);
    // A switch changes only when its option was given; for example, --alarm-high 30 --alarm-low
    // off turns the upper alarm on at 30 and the lower alarm off.
    if (upper.on)
        RecordSetup::SetAlarmSwitch(setting, true, *upper.on);
    if (lower.on)
        RecordSetup::SetAlarmSwitch(setting, false, *lower.on);
    return true;
}

// Accepts only the "yyyy/MM/dd HH:mm" form, to the minute; any other text gives nullopt.
std::optional<double> ReservationOf(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd HH:mm"));
    if (!parsed.isValid())
        return std::nullopt;
    const QDate d = parsed.date();
    const QTime t = parsed.time();
    return DateTimeValue::FromParts(d.year(), d.month(), d.day(), t.hour(), t.minute());
}

// Options shared by start and reserve; reserve adds "at".
const QStringList RecordingOptions = {QStringLiteral("interval"), QStringLiteral("name"),
                                      QStringLiteral("mode"),     QStringLiteral("alarm-high"),
                                      QStringLiteral("alarm-low"), QStringLiteral("unit"),
                                      QStringLiteral("discard-records")};

} // namespace

// There is no prepare step, so the status read from the logger is sent back unchanged with the
// clock-set mode.
int ClockCommand(const CliOptions& options)
{
    SettingRun run;
    run.mode = RecordSetup::CommandMode(RecordSetup::Setting::ClockSet);
    run.usage = QStringLiteral("clock [LOGGER OPTIONS]");
    run.print = [](const HardStatus& shown, int) {
        // The clock value is left blank when the slot is empty.
        CliOutput::Out() << LangageSet::GetInfoTitle(InfoClock) << "  "
                         << (shown[StatusSlot::LoggerClock].isEmpty()
                                 ? QString()
                                 : DateTimeValue::Format(shown[StatusSlot::LoggerClock].toDouble(),
                                                         LangageSet::GetMessageText(Msg::DateTimePattern)))
                         << '\n';
        CliOutput::Out().flush();
    };
    return RunSetting(options, run);
}

// The name is checked before connecting; CheckUsage has already enforced exactly one positional,
// so value(0) holds it.
int NameCommand(const CliOptions& options)
{
    SettingRun run;
    run.mode = RecordSetup::CommandMode(RecordSetup::Setting::RecoNameSet);
    run.positionalCount = 1;
    run.usage = QStringLiteral("name TEXT [LOGGER OPTIONS]");
    run.precheck = [](const CliOptions& o) { return CheckName(o.Positional().value(0)); };
    // Captures options by reference, which holds because RunSetting calls prepare before
    // returning.
    run.prepare = [&options](HardStatus& setting, int) {
        setting[StatusSlot::RecognitionName] = StatusValue::text(options.Positional().value(0));
        return int(ExitOk);
    };
    run.print = [](const HardStatus& shown, int tempMode) { LoggerCommand::PrintItems(shown, tempMode, {0}); };
    return RunSetting(options, run);
}

int ModeCommand(const CliOptions& options)
{
    SettingRun run;
    run.mode = RecordSetup::CommandMode(RecordSetup::Setting::RecModeSet);
    run.positionalCount = 1;
    run.usage = QStringLiteral("mode loop|onetime [LOGGER OPTIONS]");
    run.precheck = [](const CliOptions& o) { return CheckRecMode(o.Positional().value(0)); };
    run.prepare = [&options](HardStatus& setting, int) {
        // The * relies on the precheck having accepted the same text.
        setting[StatusSlot::NextRecordMode] = StatusValue::number(*RecModeOf(options.Positional().value(0)));
        return int(ExitOk);
    };
    run.print = [](const HardStatus& shown, int tempMode) { LoggerCommand::PrintItems(shown, tempMode, {10}); };
    return RunSetting(options, run);
}

// startsRecording makes RunSetting run CheckRecordStart first; a PrepareRecording failure is
// reported as a usage error.
int StartCommand(const CliOptions& options)
{
    SettingRun run;
    run.mode = RecordSetup::CommandMode(RecordSetup::Setting::StartNow);
    run.ownOptions = RecordingOptions;
    run.usage = QStringLiteral("start [--interval 10s|5m] [--name TEXT] [--mode loop|onetime] "
                               "[--alarm-high T|off] [--alarm-low T|off] [--unit C|F] [--discard-records]");
    run.precheck = PrecheckRecording;
    run.startsRecording = true;
    run.prepare = [&options](HardStatus& setting, int tempMode) {
        return PrepareRecording(options, setting, tempMode) ? int(ExitOk) : int(ExitUsage);
    };
    run.print = [](const HardStatus& shown, int tempMode) { LoggerCommand::PrintItems(shown, tempMode, {0, 7, 9, 3, 10, 14, 15}); };
    return RunSetting(options, run);
}

int ReserveCommand(const CliOptions& options)
{
    SettingRun run;
    run.mode = RecordSetup::CommandMode(RecordSetup::Setting::Reserve);
    run.ownOptions = RecordingOptions;
    run.ownOptions << QStringLiteral("at");
    run.usage = QStringLiteral("reserve --at \"yyyy/mm/dd hh:nn\" [--interval 10s|5m] [--name TEXT] "
                               "[--mode loop|onetime] [--alarm-high T|off] [--alarm-low T|off] [--unit C|F] "
                               "[--discard-records]");
    // --at is required and checked first, then the shared recording options.
    run.precheck = [](const CliOptions& o) {
        if (!o.Has(QStringLiteral("at")) || !ReservationOf(o.Value(QStringLiteral("at")))) {
            CliOutput::Error(QStringLiteral("--at takes the start as \"yyyy/mm/dd hh:nn\""));
            return false;
        }
        return PrecheckRecording(o);
    };
    run.startsRecording = true;
    run.prepare = [&options](HardStatus& setting, int tempMode) {
        if (!PrepareRecording(options, setting, tempMode))
            return int(ExitUsage);
        const double at = *ReservationOf(options.Value(QStringLiteral("at")));
        // Whether the time can be reserved depends on the current time, so the check runs here at
        // prepare time rather than in the precheck.
        const double now = Clock::Now();
        if (!RecordSetup::IsReservable(at, now)) {
            CliOutput::Error(CliOutput::Lines(RecordSetup::ReservationRangeMessage(now)));
            return int(ExitUsage);
        }
        RecordSetup::StoreReservation(setting, at);
        return int(ExitOk);
    };
    run.print = [](const HardStatus& shown, int tempMode) { LoggerCommand::PrintItems(shown, tempMode, {0, 7, 17, 18, 10, 14, 15}); };
    return RunSetting(options, run);
}

int CancelCommand(const CliOptions& options)
{
    SettingRun run;
    // Its mode comes straight from CommandZEQ02001 rather than RecordSetup::CommandMode, and it
    // takes no own options.
    run.mode = CommandZEQ02001::ModeReserveCancel;
    run.usage = QStringLiteral("cancel [LOGGER OPTIONS]");
    run.prepare = [](HardStatus& setting, int) {
        // Without a registered reservation, prepare returns ExitFailure and RunSetting stops
        // before anything is sent.
        if (setting[StatusSlot::ReservationState].toInt() == ReservationRegistered)
            return int(ExitOk);
        // Nothing to cancel: said in the panel's own words.
        CliOutput::Error(LangageSet::GetStatusText(WordNoReservation).trimmed());
        return int(ExitFailure);
    };
    run.print = [](const HardStatus& shown, int tempMode) { LoggerCommand::PrintItems(shown, tempMode, {7, 17}); };
    return RunSetting(options, run);
}

} // namespace Cli
