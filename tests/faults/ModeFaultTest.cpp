/*
 * Runs each logger mode through a list of faults injected into a simulated logger and checks the
 * end state against the outcome expected for each. For every ModeCase, SetUp fixes the clock and
 * connects a FaultSession; the test then calls runCase once per fault. runCase resets the
 * simulation with prepare, installs a frameReceived hook with arm that switches SimFaults on when
 * the mode's target command frame arrives, starts the mode and waits until the engine stops. check
 * compares the shown messages with OutcomeOf, confirms that panel, main window, progress timer and
 * loading form are released, then checks the result of the mode's family. All faults of one mode
 * share one session, so prepare must clear what the previous fault left.
 */
#include "FaultSession.h"

#include "Clock.h"
#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "CommandZEQ02001.h"
#include "LangageSet.h"
#include "LiveRecording.h"
#include "Sensirion.h"
#include "ThermoCoupleKJis.h"

#include <QObject>
#include <algorithm>
#include <optional>

namespace {

// Misbehaviour of the logger, switched on when the mode's target command arrives.
enum class FaultKind {
    Silence,
    ErrReplies,
    WrongEcho,
    Garbage,
    // The block read by the first arrival is one record short.
    ShortBlock,
    // The block read by the first arrival carries one extra record.
    OverlongBlock,
    CorruptRecord,     // a digit of record 700 changed in `count` reads of its block
    Unplug,            // the run fails before the adapter check notices the missing device
    UnplugNoticedFirst // the adapter check notices it while the run is still going
};

// count means, by kind: commands left unanswered, error replies sent, runs with a wrong echo, or
// corrupted reads of the block.
struct Fault {
    const char* name;
    FaultKind kind;
    int count;
};

// The design's answer to each fault: the message the user sees (none when the mode ends as
// usual) and whether the mode still reaches its normal result.
struct Outcome {
    QStringList messages;
    bool succeeds = false;
    bool eitherPortWord = false; // an unplugged port fails with "TimeOut" or "ComPortError"
};

// Only kind and count decide the expected outcome, so the same fault expects the same result in
// every mode.
Outcome OutcomeOf(const Fault& fault)
{
    switch (fault.kind) {
    case FaultKind::Silence:
        // A logger silent for five commands ends the mode with the "TimeOut" message and no
        // result.
        return {{QStringLiteral("TimeOut")}, false};
    case FaultKind::ErrReplies:
        // Up to 19 error replies are retried by the engine; the 20th is kept as the reply,
        // fails the echo check and the mode is sent once more.
        return {{}, true};
    case FaultKind::WrongEcho:
        // One wrong echo is recovered without a message; in the cases here, three runs each with
        // one wrong echo fail with the communication-fault message.
        if (fault.count >= 3)
            return {{LangageSet::GetMessageText(Msg::CommunicationFault)}, false};
        return {{}, true};
    case FaultKind::Garbage:
        return {{}, true};
    case FaultKind::ShortBlock:
    case FaultKind::OverlongBlock:
        return {{LangageSet::GetMessageText(Msg::DownloadFailure)}, false};
    case FaultKind::CorruptRecord:
        // The block is read again until two reads agree, five reads of it at most.
        if (fault.count >= CommandZEQ02001::BlockReadLimit())
            return {{LangageSet::GetMessageText(Msg::DownloadFailure)}, false};
        return {{}, true};
    case FaultKind::Unplug:
        // No fixed text: check expects exactly one message and accepts either port word.
        return {{}, false, true};
    case FaultKind::UnplugNoticedFirst:
        // The run is dropped with the logger; its end reaches no protocol and shows nothing.
        return {{}, false};
    }
    return {};
}

// Run against every mode.
const Fault CommonFaults[] = {
    {"Silence", FaultKind::Silence, 5},
    {"ErrBelowTheLimit", FaultKind::ErrReplies, 19},
    {"ErrAtTheLimit", FaultKind::ErrReplies, 20},
    {"WrongEchoOnce", FaultKind::WrongEcho, 1},
    {"WrongEchoThreeRuns", FaultKind::WrongEcho, 3},
    {"Garbage", FaultKind::Garbage, 0},
};
// Run only for ModeDownload, the mode that reads data blocks.
const Fault BlockFaults[] = {
    {"ShortBlock", FaultKind::ShortBlock, 1},
    {"OverlongBlock", FaultKind::OverlongBlock, 1},
    {"CorruptRecordOnce", FaultKind::CorruptRecord, 1},
    {"CorruptRecordOnEveryRead", FaultKind::CorruptRecord, 5},
};
// The logger is plugged in again after the first.
const Fault UnplugNoticedFirstFault = {"UnplugNoticedFirst", FaultKind::UnplugNoticedFirst, 0};
// Run last for each mode, since it leaves the logger unplugged.
const Fault UnplugFault = {"Unplug", FaultKind::Unplug, 0};

enum class Family { Setting, SettingWithMessage, Download, RealTime };

// One mode under test with the frame that arms the fault, the simulated model, and the family
// deciding which result check looks for.
struct ModeCase {
    const char* name;
    quint16 mode;
    quint16 startMode; // the download modes are reached through mode 4
    // Matched against the start of each received frame, so the text is a prefix.
    const char* target; // the command whose arrival switches the fault on
    SimModel model;
    Family family;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

const ModeCase ModeCases[] = {
    {"RecStart", CommandZEQ02001::ModeRecStart, CommandZEQ02001::ModeRecStart, "11", SimModel::KV710_TH, Family::Setting},
    {"StopDownload", CommandZEQ02001::ModeStopDownload, CommandZEQ02001::ModeStopDownload, "17", SimModel::QY_810TK, Family::Download},
    {"Download", CommandZEQ02001::ModeDownload, CommandZEQ02001::ModeStopDownload, "21 000103E8", SimModel::KV710_TH, Family::Download},
    {"Reserve", CommandZEQ02001::ModeReserve, CommandZEQ02001::ModeReserve, "16", SimModel::QY_710TH, Family::Setting},
    {"ReserveCancel", CommandZEQ02001::ModeReserveCancel, CommandZEQ02001::ModeReserveCancel, "17", SimModel::KV810_TK, Family::Setting},
    {"ClockSet", CommandZEQ02001::ModeClockSet, CommandZEQ02001::ModeClockSet, "01", SimModel::QY_810TK, Family::SettingWithMessage},
    {"RecoNameSet", CommandZEQ02001::ModeRecoNameSet, CommandZEQ02001::ModeRecoNameSet, "46", SimModel::KV810_TK, Family::SettingWithMessage},
    {"RecModeSet", CommandZEQ02001::ModeRecModeSet, CommandZEQ02001::ModeRecModeSet, "43", SimModel::KV810_TK, Family::SettingWithMessage},
    {"RealFirst", CommandZEQ02001::ModeRealFirst, CommandZEQ02001::ModeRealFirst, "32", SimModel::KV710_TH, Family::RealTime},
    {"RealNext", CommandZEQ02001::ModeRealNext, CommandZEQ02001::ModeRealNext, "31", SimModel::QY_810TK, Family::RealTime},
    {"DownloadMark", CommandZEQ02001::ModeDownloadMark, CommandZEQ02001::ModeStopDownload, "48", SimModel::KV810_TK, Family::Download},
};

// Records held by the simulated memory in download cases; a downloaded data set holds one element
// more, the leading one.
constexpr int StoredRecords = 1500;

class ModeFaults : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override
    {
        // A fixed clock makes ClockSet's result comparable with clockNow.
        clockNow = DateTimeValue::FromParts(2031, 1, 2, 3, 4, 5);
        Clock::SetNowSource([this] { return clockNow; });
        // Temperature mode 0 is set before connecting, the mode in which downloaded values are
        // compared with StoredCelsius.
        ApplicationStatus::SetTempMode(0);
        fault = std::make_unique<FaultSession>(GetParam().model);
        ASSERT_TRUE(fault->Connect());
    }

    // The window goes before the session it was adopted by, and the clock source is restored last.
    void TearDown() override
    {
        realWindow.reset();
        fault.reset();
        Clock::SetNowSource(nullptr);
    }

    // Record i of the memory: a warm room, or an oven from 95 to 175 °C with its cold junction
    // at 25 °C.
    std::pair<quint16, quint16> StoredCounts(int i) const
    {
        // The first count rises by one per record, so every record differs and a record taken from
        // a wrong place or a faulty reply would not match.
        if (SimModelIsHumidity(GetParam().model))
            return {static_cast<quint16>(6000 + i), 1500};
        return {static_cast<quint16>(30000 + i), 26214};
    }

    // Uses the same conversion and Round2 as the data, so the exact comparison in checkDownload
    // holds.
    double StoredCelsius(int i) const
    {
        const auto [c1, c2] = StoredCounts(i);
        if (SimModelIsHumidity(GetParam().model))
            return DataFormSupport::Round2(SENSIRION::TempConvert(c1));
        return DataFormSupport::Round2(ThermoCouple_K_JIS_Module::SampleTemperature(c1, c2));
    }

    SimLogger& logger() { return *fault->logger; }
    SimState& sim() { return fault->logger->state(); }
    RecordingFrontEnd& frontEnd() { return fault->frontEnd; }

    HardStatus setting() const
    {
        HardStatus s{};
        s[StatusSlot::IntervalValue] = StatusValue::number(30);
        s[StatusSlot::IntervalUnit] = StatusValue::number(0);
        s[StatusSlot::ReservedStart] = StatusValue::dateTime(DateTimeValue::FromParts(2031, 1, 9, 7, 30));
        // run % 100 in two digits, e.g. run 7 gives "FS07", so each run writes a new name and a
        // stale one would be caught.
        s[StatusSlot::RecognitionName] =
            StatusValue::text(QStringLiteral("FS%1").arg(run % 100, 2, 10, QLatin1Char('0')));
        s[StatusSlot::UpperAlarmSwitch] = StatusValue::number(2);
        s[StatusSlot::LowerAlarmSwitch] = StatusValue::number(3);
        s[StatusSlot::UpperLimitC] = StatusValue::number(35);
        s[StatusSlot::LowerLimitC] = StatusValue::number(15);
        s[StatusSlot::NextRecordMode] = StatusValue::number(14);
        return s;
    }

    void prepare()
    {
        // Each fault run bumps run, changing the recognition name.
        ++run;
        fault->ClearRecords();
        // Faults and frames of the previous run are dropped so nothing leaks into this one.
        logger().faults() = SimFaults{};
        logger().clearReceivedFrames();
        sim().downloaded = false;
        // Only ReserveCancel starts with a reservation, so there is one to cancel.
        sim().reserved = GetParam().mode == CommandZEQ02001::ModeReserveCancel;
        sim().reserveDay = 9;
        sim().loopSetting = false;
        // A download case starts with a full memory of StoredRecords records, not recording, write
        // position at the end and no wrap.
        if (GetParam().family == Family::Download) {
            sim().recording = false;
            sim().recordCount = StoredRecords;
            sim().writePosition = StoredRecords;
            sim().wrapCount = 0;
            for (int i = 0; i < StoredRecords; ++i)
                sim().memory[static_cast<std::size_t>(i)] = StoredCounts(i + 1);
        }
        app().SetRecordSetting(setting());
        // A minute later per run, so each ClockSet writes a different time.
        clockNow += DateTimeValue::OneMinute;
        if (GetParam().family == Family::RealTime) {
            // A fresh window is adopted and started for each real-time run.
            realWindow = std::make_unique<RecordingDataWindow>();
            app().Adopt(realWindow.get());
            realWindow->RealStart(10);
            if (GetParam().mode == CommandZEQ02001::ModeRealNext) {
                // A later reading joins a recording begun with a first one.
                app().Live().AllDataSet(Recording::FromArrays({{11, 20.0}}, {0.0, clockNow}, {0, 1}, DataFormRealtime, {}));
                // Cleared so that check counts only what this run adds.
                realWindow->allDataSets.clear();
            }
        }
    }

    // Switches the fault on at the arrivals of the target command.
    void arm(const Fault& f)
    {
        // arrivals counts target frames of this run only; statusAtFault is taken at the first,
        // before any fault acts.
        arrivals = 0;
        statusAtFault.reset();
        const QString target = QString::fromLatin1(GetParam().target);
        // The context object is the logger, and runCase disconnects the hook before any assertion
        // can return early, so no hook outlives its run.
        armConnection = QObject::connect(&logger(), &SimLogger::frameReceived, &logger(),
                                         [this, f, target](const QString& frame) {
            if (!frame.startsWith(target))
                return;
            ++arrivals;
            if (arrivals == 1)
                statusAtFault = app().GetHardStatus();
            SimFaults& faults = logger().faults();
            switch (f.kind) {
            case FaultKind::Silence:
                if (arrivals == 1)
                    faults.silentCommands = f.count;
                break;
            case FaultKind::ErrReplies:
                if (arrivals == 1)
                    faults.errReplies = f.count;
                break;
            case FaultKind::WrongEcho:
                // One reply with a wrong code in each of the first `count` runs.
                if (arrivals <= f.count)
                    faults.wrongEchoes = 1;
                break;
            case FaultKind::Garbage:
                if (arrivals == 1)
                    faults.extraBytes = QByteArray("\x00\xFF#21 ?\x7F\r", 9);
                break;
            case FaultKind::ShortBlock:
                // Set on the first arrival and cleared on later ones, so only the first block read
                // is short.
                faults.shortBlockRecords = arrivals == 1 ? 1 : 0;
                break;
            case FaultKind::OverlongBlock:
                faults.extraBlockRecords = arrivals == 1 ? 1 : 0;
                break;
            case FaultKind::CorruptRecord:
                if (arrivals == 1) {
                    faults.corruptRecord = 700;
                    faults.corruptReads = f.count;
                }
                break;
            case FaultKind::Unplug:
                if (arrivals == 1)
                    fault->Unplug();
                break;
            case FaultKind::UnplugNoticedFirst:
                if (arrivals == 1) {
                    // HardCheck right after unplugging lets the adapter check notice while the run
                    // still goes on.
                    fault->Unplug();
                    detection().HardCheck();
                }
                break;
            }
        });
    }

    void runCase(const Fault& f, bool plugInAgain = false)
    {
        SCOPED_TRACE(f.name);
        const ModeCase& c = GetParam();
        prepare();
        const bool unplug = f.kind == FaultKind::Unplug;
        const bool unplugged = unplug || f.kind == FaultKind::UnplugNoticedFirst;
        // The run fails first; the adapter check notices the missing device afterwards.
        if (unplug)
            fault->session->setHardCheckInterval(HardCheckPausedMs);
        arm(f);
        app().CommandModeStart(c.startMode);
        // A dropped run may leave the panel disabled, so unplug cases wait only for the engine to
        // stop after the target frame was seen.
        const bool ended = FaultSession::WaitUntil([this, unplugged] {
            // A run dropped with its logger leaves the panel as it was.
            return unplugged ? arrivals > 0 && !fault->session->engine().IsRunning() : fault->Idle();
        });
        QObject::disconnect(armConnection);
        ASSERT_TRUE(ended) << "hang";
        ASSERT_GE(arrivals, 1) << "the target command was never sent";
        if (unplug) {
            // The check runs explicitly after the failure, then the normal interval returns for
            // the following cases.
            detection().HardCheck();
            fault->session->setHardCheckInterval(FaultSession::HardCheckIntervalMs);
        }
        check(f);
        if (plugInAgain) {
            // The panel left disabled by the dropped run is enabled by the next run's end.
            ASSERT_TRUE(fault->Connect()) << "plugged in again";
            EXPECT_TRUE(fault->Idle());
        }
    }

    void check(const Fault& f)
    {
        const ModeCase& c = GetParam();
        const Outcome expected = OutcomeOf(f);
        const HardStatus shown = app().GetHardStatus();

        // Exactly one message, whose text may be either port word.
        if (expected.eitherPortWord) {
            ASSERT_EQ(frontEnd().messages.size(), 1);
            const QString word = frontEnd().messages.front().text;
            EXPECT_TRUE(word == "TimeOut" || word == "ComPortError") << word.toStdString();
        } else {
            QStringList messages = expected.messages;
            // A setting that shows a message adds the SetIt text on success.
            if (expected.succeeds && c.family == Family::SettingWithMessage)
                messages << LangageSet::GetMessageText(Msg::SetIt);
            EXPECT_EQ(frontEnd().messageTexts(), messages);
        }
        for (const RecordingFrontEnd::Message& m : frontEnd().messages)
            EXPECT_EQ(m.title, "Kelvarin Control");

        // Whatever happened, nothing is left hanging.
        EXPECT_FALSE(fault->session->engine().IsRunning());
        // UnplugNoticedFirst leaves the panel disabled until the logger is plugged in again.
        if (f.kind != FaultKind::UnplugNoticedFirst) {
            EXPECT_TRUE(frontEnd().panelEnabled);
        }
        EXPECT_TRUE(frontEnd().mainWindowEnabled);
        EXPECT_FALSE(app().ProgressTimerActive());
        EXPECT_EQ(app().GetLoadingDataForm(), nullptr);

        // Losing the logger clears the connect flag and empties every status slot.
        if (f.kind == FaultKind::Unplug || f.kind == FaultKind::UnplugNoticedFirst) {
            EXPECT_EQ(detection().GetConnectFlag(), 0);
            for (StatusSlot slot : AllStatusSlots)
                EXPECT_TRUE(shown[slot].isEmpty()) << static_cast<int>(slot);
        } else if (!expected.succeeds) {
            ASSERT_TRUE(statusAtFault.has_value());
            // A failed mode leaves the status as it was when the target frame first arrived.
            EXPECT_EQ(shown, *statusAtFault) << "the previous status is kept";
        }

        switch (c.family) {
        case Family::Setting:
        case Family::SettingWithMessage:
            if (expected.succeeds)
                checkSettingDone();
            break;
        case Family::Download:
            checkDownload(expected.succeeds);
            break;
        case Family::RealTime:
            checkRealTime(expected.succeeds);
            break;
        }
    }

    void checkSettingDone()
    {
        const HardStatus shown = app().GetHardStatus();
        EXPECT_EQ(shown[StatusSlot::Model].toText(), SimModelName(GetParam().model));
        switch (GetParam().mode) {
        case CommandZEQ02001::ModeRecStart:
            EXPECT_EQ(shown[StatusSlot::RecordingState].toInt(), 5) << "recording";
            EXPECT_EQ(shown[StatusSlot::IntervalValue].toInt(), 30);
            EXPECT_EQ(shown[StatusSlot::RecognitionName].toText(),
                      setting()[StatusSlot::RecognitionName].toText());
            EXPECT_EQ(sim().alarmUpperCount, CommandZEQ02001::AlarmSensorCount(35));
            break;
        case CommandZEQ02001::ModeReserve:
            EXPECT_EQ(shown[StatusSlot::ReservationState].toInt(), 8) << "reservation registered";
            EXPECT_EQ(DateTimeValue::ToParts(shown[StatusSlot::ReservedStart].toDouble()).day, 9);
            EXPECT_EQ(shown[StatusSlot::ReservedIntervalValue].toInt(), 30);
            break;
        case CommandZEQ02001::ModeReserveCancel:
            EXPECT_EQ(shown[StatusSlot::ReservationState].toInt(), 7) << "no reservation";
            EXPECT_FALSE(sim().reserved);
            break;
        case CommandZEQ02001::ModeClockSet:
            EXPECT_EQ(DateTimeValue::ToParts(shown[StatusSlot::LoggerClock].toDouble()),
                      DateTimeValue::ToParts(clockNow));
            break;
        case CommandZEQ02001::ModeRecoNameSet:
            EXPECT_EQ(shown[StatusSlot::RecognitionName].toText(),
                      setting()[StatusSlot::RecognitionName].toText());
            break;
        case CommandZEQ02001::ModeRecModeSet:
            EXPECT_EQ(shown[StatusSlot::NextRecordMode].toInt(), 14) << "loop";
            break;
        default:
            break;
        }
    }

    void checkDownload(bool succeeds)
    {
        RecordingDataWindow* window = frontEnd().lastWindow();
        const bool markFailed = GetParam().mode == CommandZEQ02001::ModeDownloadMark;
        // A failure of the mark itself comes after a complete download.
        const bool windowExpected = succeeds || markFailed;
        ASSERT_EQ(window != nullptr, windowExpected) << "no data window from partial data";
        if (window) {
            ASSERT_EQ(frontEnd().windows.size(), 1u);
            ASSERT_EQ(window->allDataSets.size(), 1u);
            const auto& data = window->allDataSets.front();
            EXPECT_EQ(data.dataFormType, 0);
            ASSERT_EQ(data.setDate.size(), static_cast<std::size_t>(StoredRecords) + 1);
            for (const auto& channel : data.channels)
                EXPECT_EQ(channel.size(), static_cast<std::size_t>(StoredRecords) + 1);
            // The records as the logger holds them, none taken from a faulty reply.
            ASSERT_FALSE(data.channels.empty());
            ASSERT_EQ(data.channels[0].size(), static_cast<std::size_t>(StoredRecords) + 1);
            // Starts at 1, skipping the leading element; StoredCelsius(i) is the record held in
            // memory slot i - 1.
            for (int i = 1; i <= StoredRecords; ++i)
                ASSERT_EQ(data.channels[0][static_cast<std::size_t>(i)], StoredCelsius(i)) << "record " << i;
        }
        const HardStatus shown = app().GetHardStatus();
        if (succeeds) {
            EXPECT_TRUE(sim().downloaded);
            EXPECT_EQ(shown[StatusSlot::DownloadMark].toInt(), 16) << "downloaded mark shown";
        } else if (!markFailed) {
            EXPECT_FALSE(sim().downloaded) << "no downloaded mark without a complete download";
        }
        if (succeeds) {
            EXPECT_TRUE(fault->session->core().protocol().Records().timeStamps.empty()) << "record arrays freed";
        }
    }

    void checkRealTime(bool succeeds)
    {
        ASSERT_TRUE(realWindow);
        const bool first = GetParam().mode == CommandZEQ02001::ModeRealFirst;
        if (succeeds) {
            // RealFirst delivers a whole data set; RealNext delivers one reading that joins the
            // seeded recording.
            EXPECT_EQ(realWindow->allDataSets.size(), first ? 1u : 0u);
            EXPECT_EQ(realWindow->oneDataSets.size(), first ? 0u : 1u);
            EXPECT_EQ(app().GetRealDataForm(), realWindow.get());
            EXPECT_EQ(realWindow->realEnds, 0);
        } else {
            EXPECT_TRUE(realWindow->allDataSets.empty());
            EXPECT_TRUE(realWindow->oneDataSets.empty());
            EXPECT_EQ(realWindow->realEnds, 1) << "the recording ended";
            EXPECT_EQ(app().GetRealDataForm(), nullptr);
        }
        // Ends the recording so the next run starts a fresh one.
        realWindow->RealEnd();
    }

    // One hour, longer than GiveUpMs.
    static constexpr int HardCheckPausedMs = 3600000;

    double clockNow = 0.0;
    int run = 0;
    int arrivals = 0;
    std::optional<HardStatus> statusAtFault;
    QMetaObject::Connection armConnection;
    ApplicationCore& app() const { return fault->app(); }
    AdapterDetection& detection() const { return fault->session->core().detection(); }

    std::unique_ptr<FaultSession> fault;
    std::unique_ptr<RecordingDataWindow> realWindow;
};

// CommonFaults run for every mode, BlockFaults only for ModeDownload, and the two unplug faults
// last: the first plugs the logger in again so the second starts connected.
TEST_P(ModeFaults, EndsAsTheDesignSaysForEveryFault)
{
    for (const Fault& f : CommonFaults)
        runCase(f);
    if (GetParam().mode == CommandZEQ02001::ModeDownload) {
        for (const Fault& f : BlockFaults)
            runCase(f);
    }
    runCase(UnplugNoticedFirstFault, true);
    runCase(UnplugFault);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeFaults, ::testing::ValuesIn(ModeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // Each instance is named after its mode.
                             return std::string(info.param.name);
                         });

} // namespace
