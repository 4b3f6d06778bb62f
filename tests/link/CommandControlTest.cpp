/*
 * Drives CommandControl against a pseudo-terminal peer that plays a scripted logger, and checks
 * the replies each run reports, the frames that reach the peer and when their bytes arrive. The
 * fixture registers the peer's slave side under kPort in a PortTable, sets a 2 ms poll interval
 * and appends every list the engine hands to its run-ended handler to m_ended. A run is started
 * with start() and awaited by serving events until m_ended grows. Parameterized suites cover reply
 * scripts, port numbering and port failures; single tests cover progress counters, resets, ending
 * early, chained runs, byte pacing and the quiet-line start.
 */
#include "CommandControl.h"
#include "EventWait.h"
#include "PortTable.h"
#include "PtyPeer.h"
#include "SerialLowLatency.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Port number the peer is registered under; every test uses it unless a case registers or
// configures another number.
constexpr quint8 kPort = 3;
// Also used as the length of one silent tick when SilenceIsCountedFromTheEndOfTheWrite derives the
// minimum gap between two sends.
constexpr int kPollMs = 2;

// Settings handed to Port_Setting. The defaults are the fixture's standard link, and cases
// override single fields with designated initializers, e.g. {.errorLimit = 1}.
struct Link {
    quint8 dataType = 1;
    quint16 mouseTime = 1000;
    quint16 timeoutTime = 50;
    // With these defaults the reply cases expect five sends of a silent command before "TimeOut",
    // and twenty error replies in a run before the last one is kept.
    quint8 timeoutLimit = 5;
    quint8 errorLimit = 20;
    // Receive buffer size in bytes; the cases with 16 show a reply cut to that many bytes.
    quint16 inputBuffer = 32766;
    QString bitrate = QStringLiteral("115200");
};

// Replies the way a logger does: the code echoed, a blank and a word, then CR.
QByteArray echoReply(const QByteArray& frame)
{
    // chopped(1) drops the frame's one-byte terminator before the word is added, so "01 5\r"
    // becomes "01 5 OK\r".
    return frame.chopped(1) + " OK\r";
}

class CommandControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Aborts the test before anything is registered if the pseudo-terminal could not be
        // opened.
        ASSERT_TRUE(m_peer.isOpen());
        m_ports.Register(kPort, m_peer.slavePath());
        m_engine.setPollInterval(kPollMs);
        // Every reported run is appended, so m_ended.size() is the number of runs reported so far;
        // waitForRuns and runToEnd count on that.
        m_engine.setRunEndedHandler([this](const QStringList& replies) { m_ended.append(replies); });
        // Each test starts from the default link, and a parameterized case reconfigures on top of
        // it.
        configure(Link{});
    }

    // Returns the port number the engine actually used. PortZeroSelectsPortOne expects 0 to come
    // back as 1, so Port_Setting writes its choice into the number it is given.
    quint8 configure(const Link& link, quint8 port = kPort)
    {
        quint8 number = port;
        // Among the fixed arguments, CR ends a reply and "ERR\r" is the error reply that the error
        // cases send.
        m_engine.Port_Setting(number, link.bitrate, QStringLiteral("n"), QStringLiteral("8"),
                              QStringLiteral("1"), false, link.dataType, QStringLiteral("\r"),
                              QStringLiteral("ERR\r"), link.mouseTime, link.timeoutTime,
                              link.timeoutLimit, link.errorLimit, link.inputBuffer, 1024);
        return number;
    }

    // Starts a run and checks that its end is never reported from inside ComStart.
    void start(const QList<QByteArray>& commands)
    {
        // The count is taken before ComStart, so any report made synchronously from inside
        // ComStart shows up as a difference; the end must come later, from the event loop.
        const auto before = m_ended.size();
        m_engine.ComStart(commands);
        EXPECT_EQ(m_ended.size(), before) << "run end reported from inside ComStart";
    }

    bool waitForRuns(qsizetype count)
    {
        // Serves events until the predicate holds, with the wait capped at 60 000 ms.
        return ServeEventsUntil([&] { return m_ended.size() >= count; }, 60'000);
    }

    QStringList runToEnd(const QList<QByteArray>& commands)
    {
        // The target is one past the current count, so the wait is for this run's report even when
        // earlier runs were already reported.
        const auto runs = m_ended.size() + 1;
        start(commands);
        // A run that never ends yields a sentinel list that no expected list equals, so the
        // comparison fails instead of the test hanging.
        if (!waitForRuns(runs))
            return {QStringLiteral("<run did not end>")};
        return m_ended.last();
    }

    PtyPeer m_peer;
    PortTable m_ports;
    CommandControl m_engine{m_ports};
    QList<QStringList> m_ended;
};

// ---------------------------------------------------------------------------------------
// Replies, retries and time-outs, one scripted logger per case.

struct ReplyCase {
    // Used as the test name and by PrintTo, so each name must be unique and a valid identifier.
    const char* name;
    Link link;
    QList<QByteArray> commands;
    // Called for every frame the peer receives, with the peer, the frame and a zero-based send
    // count; SilenceThenAnswerOnTheThirdSend answers when that count is 2.
    PtyPeer::Responder responder;
    QStringList expectedReplies;
    // Counts every frame the peer saw, resends included.
    int expectedFrames;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Inside a responder the count already includes the frame being answered, so "<= 2" selects the
// first two sends of that command.
int timesSeen(const PtyPeer& peer, const QByteArray& frame)
{
    return int(peer.frames().count(frame));
}

constexpr char kGarbageBytes[] = "\x00\xff\x85 01 \x01\x7f\r";
// The pointer-and-length constructor keeps embedded NUL bytes, and sizeof - 1 drops only the
// literal's terminating NUL.
const QByteArray kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);

const ReplyCase kReplyCases[] = {
    {"EveryCommandAnswered", {}, {"00\r", "01 5\r", "02\r"},
     [](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); },
     {"00 OK\r", "01 5 OK\r", "02 OK\r"}, 3},
    {"ReplyInPiecesOverSeveralTicks", {}, {"21 0\r"},
     [](PtyPeer& p, const QByteArray&, int) {
         // The reply arrives in three pieces at 0, 15 and 30 ms and only the last one carries the
         // CR; the stored reply is all three joined, so pieces are gathered across ticks.
         p.send("21 00");
         p.sendLater("1122", 15);
         p.sendLater("33\r", 30);
     },
     {"21 00112233\r"}, 1},
    {"ErrorReplyIsSentAgain", {}, {"10\r", "11\r"},
     [](PtyPeer& p, const QByteArray& f, int) {
         // "10" gets ERR on its first two sends and the echo on the third, then "11" is answered
         // once: 3 + 1 = 4 frames.
         p.send(f == "10\r" && timesSeen(p, f) <= 2 ? QByteArray("ERR\r") : echoReply(f));
     },
     {"10 OK\r", "11 OK\r"}, 4},
    {"TwentiethErrorReplyIsKept", {}, {"10\r", "11\r"},
     [](PtyPeer& p, const QByteArray& f, int) {
         // "10" never gets a good answer: its twentieth ERR reaches the limit and is kept as the
         // reply, then "11" is sent once, 20 + 1 = 21 frames.
         p.send(f == "10\r" ? QByteArray("ERR\r") : echoReply(f));
     },
     {"ERR\r", "11 OK\r"}, 21},
    // 15 errors on the first command and 5 on the second make 20 in the run.
    {"ErrorCountRunsOverCommands", {}, {"10\r", "11\r", "12\r"},
     [](PtyPeer& p, const QByteArray& f, int) {
         // "10" fails 15 times and succeeds on send 16; "11" then fails 5 times, reaching 20 in
         // the run, so its fifth ERR is kept; "12" takes one frame: 22.
         const bool error = (f == "10\r" && timesSeen(p, f) <= 15) || f == "11\r";
         p.send(error ? QByteArray("ERR\r") : echoReply(f));
     },
     {"10 OK\r", "ERR\r", "12 OK\r"}, 16 + 5 + 1},
    {"ErrorCountStartsAgainAfterTheKeptOne", {}, {"10\r", "11\r"},
     [](PtyPeer& p, const QByteArray& f, int) {
         // "10" fails 20 times and keeps its ERR. Because the count starts again at zero, "11" can
         // fail 19 times and still succeed on its twentieth send: 20 + 20 frames.
         const bool error = f == "10\r" || timesSeen(p, f) <= 19;
         p.send(error ? QByteArray("ERR\r") : echoReply(f));
     },
     {"ERR\r", "11 OK\r"}, 20 + 20},
    {"ErrorLimitOneKeepsEveryError", {.errorLimit = 1}, {"10\r", "11\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send("ERR\r"); },
     {"ERR\r", "ERR\r"}, 2},
    {"SilenceGivesFiveSendsThenTimeOut", {}, {"00\r", "01\r", "02\r"},
     [](PtyPeer&, const QByteArray&, int) {},
     {"TimeOut", "", ""}, 5},
    {"TimeOutOnALaterCommand", {.timeoutLimit = 3}, {"00\r", "01\r", "02\r"},
     [](PtyPeer& p, const QByteArray& f, int) {
         // Only "00" is answered; "01" is sent timeoutLimit = 3 times before "TimeOut", and "02"
         // is never sent and stays empty.
         if (f == "00\r")
             p.send(echoReply(f));
     },
     {"00 OK\r", "TimeOut", ""}, 1 + 3},
    {"ReplyWithoutCrTimesOut", {}, {"00\r", "01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send("00 ZEQ02001"); },
     {"TimeOut", ""}, 5},
    {"SilenceThenAnswerOnTheThirdSend", {}, {"00\r"},
     [](PtyPeer& p, const QByteArray& f, int n) {
         // The first two sends go unanswered, the third is echoed, so three frames reach the peer.
         if (n == 2)
             p.send(echoReply(f));
     },
     {"00 OK\r"}, 3},
    // One character per byte, whatever the byte.
    {"StrayBytesKeptAsLatin1", {}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send(kGarbage); },
     {QString::fromLatin1(kGarbage)}, 1},
    {"RawDataTypeStoredAsLatin1Too", {.dataType = 0}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send(kGarbage); },
     {QString::fromLatin1(kGarbage)}, 1},
    // What came with the CR in the same read is part of the reply.
    {"CrInTheMiddleKeepsWhatCameWithIt", {}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send("AB\rCD"); },
     {"AB\rCD"}, 1},
    {"CrInALaterPiece", {}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) {
         // The CR arrives in a second piece together with "CD", and the stored reply is the same
         // as when everything comes in one read.
         p.send("AB");
         p.sendLater("\rCD", 15);
     },
     {"AB\rCD"}, 1},
    // The receive buffer keeps the first 16 bytes and drops the rest.
    {"ReplyCutAtTheInputBufferSize", {.inputBuffer = 16}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send("0123456789\rABCDEFGHIJKLMNOPQRSTUVWXYZ"); },
     {"0123456789\rABCDE"}, 1},
    {"EndWordBeyondTheInputBufferIsLost", {.inputBuffer = 16}, {"01\r"},
     [](PtyPeer& p, const QByteArray&, int) { p.send(QByteArray(40, 'A') + "\r"); },
     {"TimeOut"}, 5},
    // No reply awaited: the run ends after writing the first command.
    {"TimeoutZeroEndsAfterTheFirstSend", {.timeoutTime = 0}, {"00\r", "01\r"},
     [](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); },
     {"", ""}, 1},
    {"EmptyListEndsWithNoReplies", {}, {},
     [](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); },
     {}, 0},
};

// Combines the fixture with one ReplyCase per instance.
class CommandControlReplies : public CommandControlTest,
                              public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CommandControlReplies, StoresTheRepliesOfTheRun)
{
    const ReplyCase& c = GetParam();
    // Overrides the defaults set in SetUp before the responder is installed and the run starts.
    configure(c.link);
    m_peer.setResponder(c.responder);

    const QStringList replies = runToEnd(c.commands);

    EXPECT_EQ(replies, c.expectedReplies);
    EXPECT_EQ(m_peer.frames().size(), c.expectedFrames);
    // Once the run is reported, the engine no longer counts as running.
    EXPECT_FALSE(m_engine.IsRunning());
}

// The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Scripts, CommandControlReplies, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------

struct PortNumberCase {
    // Number passed to configure.
    quint8 given;
    // Number the engine is expected to choose and the run then reaches.
    quint8 used;
};

class CommandControlPortNumber : public CommandControlTest,
                                 public ::testing::WithParamInterface<PortNumberCase> {};

TEST_P(CommandControlPortNumber, PortZeroSelectsPortOne)
{
    // The chosen number is mapped to the peer, so the run can reach it; for given 0 this is port
    // 1, which SetUp did not register.
    m_ports.Register(GetParam().used, m_peer.slavePath());
    EXPECT_EQ(configure(Link{}, GetParam().given), GetParam().used);

    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"00 OK\r"});
}

// Port 0 becomes 1, and other numbers are kept as they are.
INSTANTIATE_TEST_SUITE_P(Numbers, CommandControlPortNumber,
                         ::testing::Values(PortNumberCase{0, 1}, PortNumberCase{1, 1},
                                           PortNumberCase{7, 7}));

// ---------------------------------------------------------------------------------------

struct PortFailureCase {
    const char* name;
    quint8 port;
    const char* path; // nullptr: the number stays unregistered; "": the logger's port
    const char* bitrate;
};

class CommandControlPortFailure : public CommandControlTest,
                                  public ::testing::WithParamInterface<PortFailureCase> {};

TEST_P(CommandControlPortFailure, RunEndsWithComPortError)
{
    const PortFailureCase& c = GetParam();
    // Clears any earlier mapping first, so UnusableSettings, which reuses kPort, starts from a
    // fresh registration, and a null path leaves the number unregistered.
    m_ports.Unregister(c.port);
    if (c.path)
        m_ports.Register(c.port, *c.path ? QString::fromLatin1(c.path) : m_peer.slavePath());
    Link link;
    link.bitrate = QString::fromLatin1(c.bitrate);
    configure(link, c.port);
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });

    // The failure takes the place of the first reply, the remaining commands stay empty, and
    // nothing is written to the peer.
    EXPECT_EQ(runToEnd({"00\r", "01\r"}), (QStringList{"ComPortError", ""}));
    EXPECT_TRUE(m_peer.frames().isEmpty());
}

// Port 16 is unregistered and so names /dev/ttyUSB15, which no test machine has.
INSTANTIATE_TEST_SUITE_P(
    Ports, CommandControlPortFailure,
    ::testing::Values(PortFailureCase{"UnregisteredNumber", 16, nullptr, "115200"},
                      PortFailureCase{"MissingDevice", 5, "/nonexistent/ttyKV", "115200"},
                      PortFailureCase{"NotASerialDevice", 6, "/dev/null", "115200"},
                      PortFailureCase{"UnusableSettings", kPort, "", "fast"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandControlTest, PeerHangingUpMidRunGivesComPortError)
{
    // The first send is echoed. On the second, hangUp is queued with a zero-delay timer, so it
    // runs after the responder has returned rather than inside it.
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int n) {
        if (n == 0)
            p.send(echoReply(f));
        else
            QTimer::singleShot(0, &p, [&p] { p.hangUp(); });
    });

    // The second command's reply becomes "ComPortError" and the third stays empty and unsent, so
    // the peer sees two frames.
    EXPECT_EQ(runToEnd({"00\r", "01\r", "02\r"}), (QStringList{"00 OK\r", "ComPortError", ""}));
    EXPECT_EQ(m_peer.frames().size(), 2);
}

// Re-registering kPort first to a missing device and then back to the peer shows that a failed
// open does not stop the next run from opening the port.
TEST_F(CommandControlTest, NextRunAfterAPortErrorOpensThePortAgain)
{
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    m_ports.Register(kPort, QStringLiteral("/nonexistent/ttyKV"));
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"ComPortError"});

    m_ports.Register(kPort, m_peer.slavePath());
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"00 OK\r"});
}

TEST_F(CommandControlTest, UnregisteredPortNumberFailsWithoutOpeningAnything)
{
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    // Number 4 has no registration, so the run fails without touching the peer.
    configure(Link{}, 4);
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"ComPortError"});
    EXPECT_TRUE(m_peer.frames().isEmpty());
    // Only kPort is registered to a device that opens, so it is the one number listed.
    EXPECT_EQ(m_engine.CheckComPort(), QList<quint8>{kPort});
}

// A pseudo-terminal has no low-latency setting: the request is refused there, and the
// engine, which asks for it on every open, runs all the same.
TEST_F(CommandControlTest, LowLatencyRefusedByAPseudoTerminalIsIgnored)
{
    // Opens the slave directly to call Request on a real descriptor; O_NOCTTY keeps the
    // pseudo-terminal from becoming the test process's controlling terminal.
    const int fd = ::open(m_peer.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(SerialLowLatency::Request(fd));
    ::close(fd);
    // An invalid descriptor is refused as well.
    EXPECT_FALSE(SerialLowLatency::Request(-1));

    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"00 OK\r"});
}

// ---------------------------------------------------------------------------------------

TEST_F(CommandControlTest, ProgressAndOutstandingCommandsWhileReplying)
{
    constexpr int kCommands = 12;
    QList<QByteArray> commands;
    for (int i = 0; i < kCommands; ++i)
        commands.append(QByteArray::number(10 + i) + "\r");

    QList<double> ratioAtFrame;
    QList<int> outstandingAtFrame;
    m_peer.setResponder([&](PtyPeer& p, const QByteArray& f, int) {
        // Sampled inside the responder, while command i is on the line and its reply is not yet
        // stored.
        ratioAtFrame.append(m_engine.Input_ProgressRatio());
        outstandingAtFrame.append(m_engine.OutComCount());
        p.send(echoReply(f));
    });

    runToEnd(commands);

    ASSERT_EQ(ratioAtFrame.size(), kCommands);
    for (int i = 0; i < kCommands; ++i) {
        // While command i is awaited, i replies are stored and the commands after it are left.
        EXPECT_DOUBLE_EQ(ratioAtFrame[i], i * 100.0 / kCommands) << "command " << i;
        EXPECT_EQ(outstandingAtFrame[i], kCommands - 1 - i) << "command " << i;
    }
    EXPECT_DOUBLE_EQ(ratioAtFrame[3], 25.0);
    EXPECT_EQ(outstandingAtFrame.last(), 0);
    // After the run ends, the ratio stands at 100.
    EXPECT_DOUBLE_EQ(m_engine.Input_ProgressRatio(), 100.0);
}

TEST_F(CommandControlTest, ComEntryResetLeavesNothingOutstanding)
{
    // On an idle engine, a reset leaves no commands outstanding and the ratio at 100.
    m_engine.ComEntryReset();
    EXPECT_EQ(m_engine.OutComCount(), 0);
    EXPECT_DOUBLE_EQ(m_engine.Input_ProgressRatio(), 100.0);
    EXPECT_FALSE(m_engine.IsRunning());
}

TEST_F(CommandControlTest, ComEntryResetDropsARunningList)
{
    bool dropped = false;
    m_peer.setResponder([&](PtyPeer&, const QByteArray&, int) {
        // The logger stays silent; the list is dropped while its first command is awaited.
        if (!dropped) {
            dropped = true;
            // The reset is called from inside the responder, and no reply is sent, so the dropped
            // run has nothing to finish.
            m_engine.ComEntryReset();
        }
    });
    start({"00\r", "01\r"});
    ASSERT_TRUE(ServeEventsUntil([&] { return dropped; }, 60'000));
    EXPECT_FALSE(m_engine.IsRunning());
    EXPECT_EQ(m_engine.OutComCount(), 0);

    // Only the next run is reported, with its own replies.
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    EXPECT_EQ(runToEnd({"05\r"}), QStringList{"05 OK\r"});
    // A count of one shows that the dropped run was never reported.
    EXPECT_EQ(m_ended.size(), 1);
}

TEST_F(CommandControlTest, EndAfterCurrentReportsTheRunOnceTheReplyOnTheLineIsIn)
{
    // Asked while the second command is on the line: its reply is awaited, the rest not sent.
    m_peer.setResponder([&](PtyPeer& p, const QByteArray& f, int) {
        // The request comes while "01" is on the line: its reply is still stored, while "02" and
        // "03" are neither sent nor answered.
        if (f.startsWith("01"))
            m_engine.ComEndAfterCurrent();
        p.send(echoReply(f));
    });
    const QStringList replies = runToEnd({"00\r", "01\r", "02\r", "03\r"});
    EXPECT_EQ(replies, (QStringList{"00 OK\r", "01 OK\r", QString(), QString()}));
    EXPECT_EQ(m_peer.frames(), (QList<QByteArray>{"00\r", "01\r"}));
    EXPECT_EQ(m_engine.OutComCount(), 0) << "nothing left to send";
    EXPECT_FALSE(m_engine.IsRunning());

    // The next run goes to its end.
    EXPECT_EQ(runToEnd({"04\r", "05\r"}), (QStringList{"04 OK\r", "05 OK\r"}));
}

TEST_F(CommandControlTest, FollowUpRunStartedFromTheRunEnd)
{
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    QList<bool> runningInHandler;
    // Replaces the fixture's handler so it can record IsRunning at each report and chain a second
    // run from inside the first report.
    m_engine.setRunEndedHandler([&](const QStringList& replies) {
        runningInHandler.append(m_engine.IsRunning());
        m_ended.append(replies);
        // Chains only after the first report, so exactly two runs happen.
        if (m_ended.size() == 1)
            m_engine.ComStart({"02\r"});
    });

    start({"00\r", "01\r"});
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(m_ended[0], (QStringList{"00 OK\r", "01 OK\r"}));
    EXPECT_EQ(m_ended[1], QStringList{"02 OK\r"});
    // The engine is already marked not running when the handler is called, which is why a ComStart
    // made from the handler goes on to run.
    EXPECT_EQ(runningInHandler, (QList<bool>{false, false}));
}

TEST_F(CommandControlTest, ComPortErrorAtStartIsStillReportedFromTheEventLoop)
{
    m_ports.Register(kPort, QStringLiteral("/nonexistent/ttyKV"));
    // With the port unopenable, ComStart still returns with the run marked running, and the
    // failure is reported only once events are served.
    m_engine.ComStart({"00\r"});
    EXPECT_TRUE(m_ended.isEmpty());
    EXPECT_TRUE(m_engine.IsRunning());
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(m_ended[0], QStringList{"ComPortError"});
}

// The 50 ms pause and the 1 ms after each byte put byte k (1-based) on the line no earlier
// than 50 + k - 1 tick steps after ComStart, i.e. more than 48 + k ms.
TEST_F(CommandControlTest, CommandIsWrittenByteByByteAfterAPause)
{
    // Twenty bytes, each of which must arrive as a separate arrival at the peer.
    const QByteArray command = "41 0123456789ABCDEF\r";
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });

    const auto started = std::chrono::steady_clock::now();
    const QStringList replies = runToEnd({command});
    ASSERT_EQ(replies, QStringList{QString::fromLatin1(echoReply(command))});

    const auto& arrivals = m_peer.arrivals();
    // Exactly one arrival per byte of the command.
    ASSERT_EQ(arrivals.size(), command.size());
    for (int k = 1; k <= arrivals.size(); ++k) {
        const double ms =
            std::chrono::duration<double, std::milli>(arrivals[k - 1].when - started).count();
        EXPECT_EQ(arrivals[k - 1].byte, command[k - 1]);
        EXPECT_GE(ms, 48.0 + k) << "byte " << k;
    }
}

// ---------------------------------------------------------------------------------------
// The start of a connection: the rest of a reply to a program that went away is still on
// the line.

// A block reply's tail, `chunks` pieces 10 ms apart from now, the last ending in CR; `sent`
// counts the pieces on the line, `last` is when the latest went.
void sendReplyTail(PtyPeer& peer, int chunks, int& sent, PtyPeer::TimePoint& last, bool endWithCr = true)
{
    // Each piece is "1A2B0C3D," ten times, 90 bytes, and the last one also gets a final group and
    // the CR. sent and last are captured by reference, so the caller must keep them alive while
    // the timers can still fire.
    for (int k = 0; k < chunks; ++k) {
        QByteArray piece = QByteArray("1A2B0C3D,").repeated(10);
        if (endWithCr && k == chunks - 1)
            piece += "1A2B0C3D\r";
        // The timers use the peer as their context, so Qt drops them if the peer is destroyed
        // first.
        QTimer::singleShot(10 * k, &peer, [&peer, &sent, &last, piece] {
            peer.send(piece);
            last = std::chrono::steady_clock::now();
            ++sent;
        });
    }
}

double MillisecondsBetween(PtyPeer::TimePoint from, PtyPeer::TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST_F(CommandControlTest, QuietLineStartWaitsOutAReplyStillArrivingAndDropsIt)
{
    // Thirty pieces 10 ms apart keep the line busy for about 290 ms before the CR comes.
    constexpr int Chunks = 30;
    int sent = 0;
    PtyPeer::TimePoint last;
    int sentAtFrame = -1;
    m_peer.setResponder([&](PtyPeer& p, const QByteArray& f, int) {
        sentAtFrame = sent;
        p.send(echoReply(f));
    });
    sendReplyTail(m_peer, Chunks, sent, last);
    m_engine.ComStartOnQuietLine({"00\r", "02\r"});
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(m_ended[0], (QStringList{"00 OK\r", "02 OK\r"}));
    // The responder records how many pieces had gone when the first command arrived; 30 means all
    // of them went before it.
    EXPECT_EQ(sentAtFrame, Chunks) << "the command went out only after the tail";
    EXPECT_EQ(m_peer.frames(), (QList<QByteArray>{"00\r", "02\r"})) << "no command sent twice";
    // The quiet time stands in for the pause before the first send.
    ASSERT_FALSE(m_peer.arrivals().isEmpty());
    // At least 49 ms must separate the last piece of the tail from the first command byte.
    EXPECT_GE(MillisecondsBetween(last, m_peer.arrivals().first().when), 49.0);
}

TEST_F(CommandControlTest, QuietLineStartGivesUpWaitingAtItsLimit)
{
    // Four seconds of bytes without an end, far beyond the limit.
    constexpr int Chunks = 400;
    int sent = 0;
    PtyPeer::TimePoint last;
    int sentAtFrame = -1;
    m_peer.setResponder([&](PtyPeer& p, const QByteArray& f, int) {
        sentAtFrame = sent;
        p.send(echoReply(f));
    });
    // Without a final CR the tail never completes, so the line stays busy until the engine gives
    // up.
    sendReplyTail(m_peer, Chunks, sent, last, false);
    const auto started = std::chrono::steady_clock::now();
    m_engine.ComStartOnQuietLine({"00\r"});
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_LT(sentAtFrame, Chunks) << "the command went out while the line was still busy";
    ASSERT_FALSE(m_peer.arrivals().isEmpty());
    // The first byte goes out no earlier than QuietLineLimitMs after the start.
    EXPECT_GE(MillisecondsBetween(started, m_peer.arrivals().first().when), CommandControl::QuietLineLimitMs)
        << "after waiting as long as the limit";
    ASSERT_EQ(m_ended[0].size(), 1);
    // Tail bytes that were still arriving can sit at the front of the stored reply, so only its
    // end is checked.
    EXPECT_TRUE(m_ended[0][0].endsWith("00 OK\r")) << m_ended[0][0].toStdString();
}

TEST_F(CommandControlTest, ComEntryResetDuringTheQuietWaitDropsTheRun)
{
    int sent = 0;
    PtyPeer::TimePoint last;
    sendReplyTail(m_peer, 20, sent, last);
    m_engine.ComStartOnQuietLine({"00\r"});
    // The reset is made once five pieces have gone, while the engine is still waiting for quiet.
    ASSERT_TRUE(ServeEventsUntil([&] { return sent >= 5; }, 60'000));
    m_engine.ComEntryReset();
    EXPECT_FALSE(m_engine.IsRunning());
    ServeEventsUntil([&] { return sent >= 20; }, 60'000);
    // The predicate never holds, so this just serves events for 200 ms in which a late send or
    // report would show up.
    ServeEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(m_peer.frames().isEmpty());
    EXPECT_TRUE(m_ended.isEmpty());
}

TEST_F(CommandControlTest, HangUpDuringTheQuietWaitGivesComPortError)
{
    int sent = 0;
    PtyPeer::TimePoint last;
    sendReplyTail(m_peer, 20, sent, last);
    // The hang-up at 100 ms falls inside the quiet wait, while pieces are still arriving.
    QTimer::singleShot(100, &m_peer, [this] { m_peer.hangUp(); });
    m_engine.ComStartOnQuietLine({"00\r"});
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(m_ended[0], QStringList{"ComPortError"});
    EXPECT_TRUE(m_peer.frames().isEmpty()) << "nothing sent while the line was busy";
}

// A time-out is `timeout_time` silent ticks after the command is out; the pause before a
// send and the write itself do not count as silence.
TEST_F(CommandControlTest, SilenceIsCountedFromTheEndOfTheWrite)
{
    const QByteArray command = "00\r";
    EXPECT_EQ(runToEnd({command}), QStringList{"TimeOut"});

    const auto& arrivals = m_peer.arrivals();
    // Five sends of a three-byte command give fifteen arrivals.
    ASSERT_EQ(arrivals.size(), 5 * command.size());
    // 50 ms pause plus 49 silent ticks of 2 ms, i.e. 148 ms, and the check below allows 2 ms of
    // slack, i.e. 146 ms.
    const double minimumGapMs = 50.0 + (50 - 1) * kPollMs;
    for (qsizetype send = 1; send < 5; ++send) {
        // Index send * 3 - 1 is the last byte of one send, and the next index is the first byte of
        // the following send.
        const auto previousEnd = arrivals[send * command.size() - 1].when;
        const auto nextStart = arrivals[send * command.size()].when;
        const double gapMs =
            std::chrono::duration<double, std::milli>(nextStart - previousEnd).count();
        EXPECT_GE(gapMs, minimumGapMs - 2.0) << "before send " << send + 1;
    }
}

TEST_F(CommandControlTest, BusyShownAfterTheMouseTimeAndClearedAtTheEnd)
{
    Link link;
    // A 5 ms mouse time is far shorter than the silent run's five sends of 20 ticks each, so busy
    // is shown during the run.
    link.mouseTime = 5;
    link.timeoutTime = 20;
    configure(link);
    QList<bool> busy;
    QObject::connect(&m_engine, &CommandControl::busyChanged, &m_engine, [&](bool b) { busy.append(b); });

    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"TimeOut"});
    // Exactly two changes are emitted: on once, and off when the run ends.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
}

class CommandControlBufferSize : public CommandControlTest,
                                 public ::testing::WithParamInterface<quint16> {};

TEST_P(CommandControlBufferSize, InputBufferSizeIsTheConfiguredOne)
{
    Link link;
    link.inputBuffer = GetParam();
    configure(link);
    // The configured size is reported back unchanged, for both values below.
    EXPECT_EQ(m_engine.GetInputBufferSize(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CommandControlBufferSize, ::testing::Values(1024, 32766));

TEST_F(CommandControlTest, CheckComPortListsThePortsThatOpen)
{
    // Port 2 maps to a device that cannot be opened, so it must be left out of the list.
    m_ports.Register(2, QStringLiteral("/nonexistent/ttyKV"));
    const QList<quint8> ports = m_engine.CheckComPort();
    EXPECT_TRUE(ports.contains(kPort));
    EXPECT_FALSE(ports.contains(2));
    // The engine's own port is closed afterwards and can be used by a run.
    m_peer.setResponder([](PtyPeer& p, const QByteArray& f, int) { p.send(echoReply(f)); });
    // A run after the check works, which shows that the check has released kPort again.
    EXPECT_EQ(runToEnd({"00\r"}), QStringList{"00 OK\r"});
}

} // namespace
