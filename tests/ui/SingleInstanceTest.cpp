/*
 * Tests the single-instance machinery: the wire format a later start sends, the shortened list of
 * file names, and the running program's local-socket server. The fixture points both this process
 * and any spawned program at one temporary runtime folder, so a `SingleInstance` here and a real
 * second start find the same lock and socket. A first instance must `Claim` and then `Listen`;
 * `HandOver` from a later start blocks, so it runs on another thread while the test's event loop
 * lets the server accept and read. Other tests drive misbehaving clients, a descriptor shortage
 * and the real program.
 */
#include "MainFormFixture.h"

#include "FileNameList.h"
#include "HandOverMessage.h"
#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>

#include <future>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public MainFormFixture {
protected:
    QProcessEnvironment Environment() const
    {
        // The runtime and settings folders are the fixture's, so a spawned program claims, listens
        // and stores inside them; offscreen lets it run without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    // A later start's hand-over from another thread, the test's event loop serving it.
    bool HandOverServed(const SingleInstance& instance, const QStringList& paths, QString& error)
    {
        // `HandOver` blocks for up to 3000 ms waiting for an answer, and the server answering it
        // lives in this thread. Run on this thread, it would wait on an event loop it stops, so it
        // runs asynchronously while `qWaitFor` keeps delivering events.
        std::future<bool> done = std::async(std::launch::async, [&] { return instance.HandOver(paths, error, 3000); });
        const bool ended = QTest::qWaitFor(
            [&] { return done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000);
        // `get` is called only once the future is ready, so it returns at once; a hand-over still
        // running after 10 s counts as a failure.
        return ended && done.get();
    }

    // The running program's side: it holds the instance and opens what is handed over.
    bool ServesTheMainForm(SingleInstance& first)
    {
        // `Listen` is tried only after a successful `Claim`, the order the instance needs.
        if (!first.Claim() || !first.Listen())
            return false;
        // The main form is the connection's context, so the lambda is disconnected once the form
        // is destroyed.
        QObject::connect(&first, &SingleInstance::filesHandedOver, mainForm.get(),
                         [this](const QStringList& paths) { mainForm->OpenFiles(paths); });
        return true;
    }

    // A client socket connected to the instance, `bytes` written.
    std::unique_ptr<QLocalSocket> Connect(const SingleInstance& instance, const QByteArray& bytes = {})
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(instance.socketPath());
        // `EXPECT` rather than `ASSERT`, because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(socket->waitForConnected(2000));
        if (!bytes.isEmpty()) {
            // With no bytes the client stays connected and silent, which is how the tests make
            // idle peers.
            socket->write(bytes);
            socket->flush();
        }
        return socket;
    }

    // Shared by the in-process instances and, as `XDG_RUNTIME_DIR`, by spawned programs.
    QTemporaryDir runtime;
};

QByteArray Streamed(const QStringList& paths)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // `QDataStream` writes a 32-bit count and then each string as a 32-bit byte length and its
    // UTF-16 code units, giving the well-formed message the cases below start from.
    stream << paths;
    return bytes;
}

TEST(HandOverMessage, IsReadAsItArrivesAndRefusedPastItsLimits)
{
    const QStringList two = {QStringLiteral("/data/a.csv"), QStringLiteral("/data/\u00e4 b.csv")};
    const QByteArray countOverLimit = QByteArray::fromHex("000001f5"); // 501 paths
    // One path whose name claims 3 bytes; UTF-16 text always has an even byte length, so no
    // reading of it can be whole characters.
    QByteArray oddLength = QByteArray::fromHex("00000001") + QByteArray::fromHex("00000003") + "abc";
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype chunk; // bytes per Feed
        HandOverMessage::State state;
        QStringList paths;
    } const cases[] = {
        {"whole", Streamed(two), 1 << 20, HandOverMessage::State::Complete, two},
        {"byte by byte", Streamed(two), 1, HandOverMessage::State::Complete, two},
        {"none: only come forward", Streamed({}), 1, HandOverMessage::State::Complete, {}},
        {"empty names are left out", Streamed({QString(), QStringLiteral(""), QStringLiteral("/x.csv")}), 3,
         HandOverMessage::State::Complete, {QStringLiteral("/x.csv")}},
        {"half a message", Streamed(two).left(20), 1, HandOverMessage::State::Incomplete, {}},
        {"more than 500 paths", countOverLimit, 4, HandOverMessage::State::Refused, {}},
        {"more than 64 KiB", Streamed({QString(40000, QLatin1Char('x'))}), 4096, HandOverMessage::State::Refused, {}},
        {"a name of odd length", oddLength, 1, HandOverMessage::State::Refused, {}},
        {"bytes after the list", Streamed(two) + "x", 1 << 20, HandOverMessage::State::Refused, {}},
    };
    for (const Case& c : cases) {
        HandOverMessage message;
        // Feeding in `chunk`-sized pieces checks that headers and names split across calls are put
        // back together; chunk 3 splits even the length fields.
        for (qsizetype at = 0; at < c.bytes.size(); at += c.chunk)
            message.Feed(c.bytes.mid(at, c.chunk));
        // "half a message" keeps 20 of the 30 bytes up to the end of "/data/a.csv" (4 count + 4
        // length + 11 × 2), so it ends mid-name and stays Incomplete.
        EXPECT_EQ(message.state(), c.state) << c.what;
        EXPECT_EQ(message.paths(), c.paths) << c.what;
    }

    QStringList many;
    for (int i = 0; i < HandOverMessage::MaxPaths + 1; ++i)
        many << QStringLiteral("/f%1.csv").arg(i);
    // `MaxPaths + 1` names give an empty encoding; with the last removed, exactly `MaxPaths` still
    // encode.
    EXPECT_TRUE(HandOverMessage::Encode(many).isEmpty()) << "too many paths are not sent";
    many.removeLast();
    EXPECT_FALSE(HandOverMessage::Encode(many).isEmpty());
    // 40000 characters are 80000 bytes of UTF-16, past the 64 KiB (65536) the reader refuses, so
    // the sender refuses them too.
    EXPECT_TRUE(HandOverMessage::Encode({QString(40000, QLatin1Char('x'))}).isEmpty()) << "nor too many bytes";
}

TEST(FileNameList, ShowsAFewShortenedNamesAndCountsTheRest)
{
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("file%1.csv").arg(i);
    const QStringList lines = FileNameList::Shortened(twelve).split(QStringLiteral("\r\n"));
    // Five names are shown and the rest counted: 12 − 5 = 7.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("file1.csv"), QStringLiteral("file2.csv"), QStringLiteral("file3.csv"),
                                  QStringLiteral("file4.csv"), QStringLiteral("file5.csv"),
                                  QStringLiteral("and 7 more")}));
    // With exactly five names there is no count line.
    EXPECT_EQ(FileNameList::Shortened(twelve.mid(0, 5)).split(QStringLiteral("\r\n")).size(), 5);

    const QString huge = QStringLiteral("a") + QString(1000000, QLatin1Char('x')) + QStringLiteral("z.csv");
    const QString shown = FileNameList::Shortened({huge});
    // A million-character name is cut to `NameLength` keeping its first letter and its ending, so
    // the middle is what goes.
    EXPECT_EQ(shown.size(), FileNameList::NameLength);
    EXPECT_TRUE(shown.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("z.csv")));
}

TEST_F(SingleInstanceTest, OnlyTheFirstClaims)
{
    SingleInstance first(runtime.path());
    SingleInstance second(runtime.path());
    EXPECT_TRUE(first.Claim());
    // The claim is exclusive per runtime folder even within one process.
    EXPECT_FALSE(second.Claim());
}

TEST_F(SingleInstanceTest, ALockOfACrashedProgramDoesNotBlock)
{
    // A process that has ended leaves its number in a lock it never released.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    // A finished `QProcess` may report 0 as its id; then a fixed fallback number is written
    // instead.
    const qint64 deadPid = ended.processId() != 0 ? ended.processId() : 999999;
    SingleInstance instance(runtime.path());
    QFile lock(instance.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock holds a process number, a program name and the host name, one per line; with this
    // host named, `Claim` must see the process is gone and take the lock over.
    lock.write(QStringLiteral("%1\nkelvarin-control\n%2\n")
                   .arg(deadPid)
                   .arg(QSysInfo::machineHostName())
                   .toUtf8());
    lock.close();
    // And the socket it listened on.
    QFile socket(instance.socketPath());
    // A plain file at the socket path; `Listen` has to succeed although the path is already taken.
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    EXPECT_TRUE(instance.Claim());
    EXPECT_TRUE(instance.Listen());
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsFileToTheRunningProgramAndEnds)
{
    Start();
    SingleInstance first(runtime.path());
    ASSERT_TRUE(ServesTheMainForm(first));
    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

    QProcess second;
    second.setProcessEnvironment(Environment());
    // The second start resolves the relative name against this folder before handing it over.
    second.setWorkingDirectory(QStringLiteral(KELVARIN_FILES_FIXTURES));
    // A relative name: the running program gets it made absolute.
    second.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral("lf_only.csv")});
    // The window comes first, then the second process must have ended by itself with code 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.made.isEmpty(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(handedOver.count(), 1);
    EXPECT_EQ(handedOver.front().front().toStringList(),
              QStringList{QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv")});
    EXPECT_TRUE(windows.made.front()->isVisible());
    // No message box: the file opened without error.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SingleInstanceTest, ConnectionsThatSendTooMuchOrNothingAreDroppedAndOthersStillServed)
{
    SingleInstance first(runtime.path());
    // Silent or unfinished peers are dropped after 300 ms, keeping the loop below short.
    first.SetMessageTimeout(300);
    ASSERT_TRUE(first.Claim());
    ASSERT_TRUE(first.Listen());
    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

    struct Case {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        {"nothing", {}},
        {"half a message", Streamed({QStringLiteral("/a.csv")}).left(9)},
        {"100 KB", QByteArray(100 * 1024, 'x')},
        {"a list of a million paths", QByteArray::fromHex("000f4240") + QByteArray(1000, '\0')},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QLocalSocket> socket = Connect(first, c.bytes);
        // Each bad peer must be disconnected by the server and sent no reply bytes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 5000))
            << c.what;
        EXPECT_EQ(socket->bytesAvailable(), 0) << "no answer: " << c.what;
    }
    // Lets any queued signal arrive before checking that none was emitted.
    QTest::qWait(20);
    EXPECT_EQ(handedOver.count(), 0);

    // Many that hold on make way for a real hand-over.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Three times the connections the server takes at once, all idle.
    for (int i = 0; i < 3 * SingleInstance::MaxConnections; ++i)
        idle.push_back(Connect(first));
    // With a 60 s timeout the idle peers are not dropped by time, so the hand-over is served only
    // if the server makes room for it some other way.
    first.SetMessageTimeout(60000);
    QString error;
    EXPECT_TRUE(HandOverServed(first, {QStringLiteral("/data/x.csv")}, error)) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 2000));
    EXPECT_EQ(handedOver.front().front().toStringList(), QStringList{QStringLiteral("/data/x.csv")});
}

TEST_F(SingleInstanceTest, TooManyFilesAreNotHandedOverAndTheStartSaysWhy)
{
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.Claim());
    ASSERT_TRUE(first.Listen());
    QStringList many;
    // `<=` gives `MaxPaths + 1` paths, one past the limit.
    for (int i = 0; i <= HandOverMessage::MaxPaths; ++i)
        many << QStringLiteral("/data/f%1.csv").arg(i);
    QString error;
    EXPECT_FALSE(HandOverServed(first, many, error));
    // The later start refuses and says why; nothing is handed over.
    EXPECT_TRUE(error.contains(QStringLiteral("at most 500"))) << error.toStdString();
}

// Out of file handles, the system refuses a connection and Qt's listener closes; the
// program listens again once it can.
TEST_F(SingleInstanceTest, TheListenerComesBackAfterTheSystemRefusedAConnection)
{
    SingleInstance first(runtime.path());
    first.SetRelistenInterval(50);
    ASSERT_TRUE(first.Claim());
    ASSERT_TRUE(first.Listen());

    // A connection waits to be accepted while no file handle is left for it.
    QLocalSocket client;
    // Connected, but still waiting in the server's queue to be accepted.
    client.connectToServer(first.socketPath());
    ASSERT_TRUE(client.waitForConnected(2000));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit original = limit;
    // `dup` returns the lowest free descriptor; if 0..9 are in use it returns 10, and a soft limit
    // of 10 then leaves no descriptor for the server's accept.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    const bool refused = QTest::qWaitFor([&] { return !first.IsListening(); }, 2000);
    // The limit is restored before any assertion, since a failing `ASSERT` returns and would leave
    // the process unable to open files.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
    ASSERT_TRUE(refused) << "the system never refused a connection";

    // With a 50 ms relisten interval the server must be listening again well within 3 s and then
    // serve a real hand-over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.IsListening(); }, 3000));
    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);
    QString error;
    EXPECT_TRUE(HandOverServed(first, {QStringLiteral("/data/y.csv")}, error)) << error.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 2000));
}

// Hundreds of files that cannot be opened, one with an endless name, make one short message.
TEST_F(SingleInstanceTest, FilesThatCannotBeOpenedAreListedShortly)
{
    Start();
    QStringList paths;
    for (int i = 0; i < 300; ++i)
        paths << runtime.filePath(QStringLiteral("missing-%1.csv").arg(i));
    // One name of 100000 characters besides the 300 missing files, 301 in all.
    paths << runtime.filePath(QString(100000, QLatin1Char('n')) + QStringLiteral(".csv"));
    mainForm->OpenFiles(paths);
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.value(0).left(300).toStdString();
    const QString& listing = dialogs.messages.last();
    const QStringList lines = listing.split(QStringLiteral("\r\n"));
    // A heading, at most `ShownNames` names and a count line.
    EXPECT_LE(lines.size(), 1 + FileNameList::ShownNames + 1) << listing.toStdString();
    // 301 files with five shown leaves 296 counted.
    EXPECT_EQ(lines.last(), QStringLiteral("and 296 more"));
    // The endless name is shortened, keeping the whole message under 1000 characters.
    EXPECT_LT(listing.size(), 1000);
}

// `kelvarin-control ""` as a second start names no file: the running program comes forward
// and asks for none.
TEST_F(SingleInstanceTest, AnEmptyArgumentOfASecondStartOpensNoChooser)
{
    Start();
    SingleInstance first(runtime.path());
    ASSERT_TRUE(ServesTheMainForm(first));
    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

    QProcess second;
    second.setProcessEnvironment(Environment());
    second.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    // The second start warns on standard error, yet still exits with 0.
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains(QStringLiteral("empty file name")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver.count() == 1; }, 2000));
    // It hands over an empty list, which only brings the running program forward.
    EXPECT_TRUE(handedOver.front().front().toStringList().isEmpty());
    // Lets a queued Open dialog or message appear before checking that none did.
    QTest::qWait(20);
    EXPECT_TRUE(dialogs.openTitles.isEmpty()) << "no Open dialog";
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(windows.made.isEmpty());

    // Nor does the program itself when handed an empty name.
    mainForm->OpenFiles({QString()});
    EXPECT_TRUE(dialogs.openTitles.isEmpty());
}

// The real program keeps serving second starts after a peer that sends junk and many that
// send nothing.
TEST_F(SingleInstanceTest, TheRealProgramServesASecondStartAfterJunkAndIdleConnections)
{
    QProcess first;
    QProcessEnvironment environment = Environment();
    // A separate data folder keeps the spawned program's stored data inside the test's folder.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), runtime.filePath(QStringLiteral("data")));
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(KELVARIN_CONTROL_PATH), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString socketPath = runtime.filePath(QStringLiteral("kelvarin-control.socket"));
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    // Probes until the spawned program listens; each probe is destroyed at the end of its try.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto probe = std::make_unique<QLocalSocket>();
            probe->connectToServer(socketPath);
            return probe->waitForConnected(100);
        },
        20000));
    auto junk = std::make_unique<QLocalSocket>();
    junk->connectToServer(socketPath);
    ASSERT_TRUE(junk->waitForConnected(2000));
    // One MiB of junk, far beyond any message the server takes.
    junk->write(QByteArray(1 << 20, 'x'));
    junk->waitForBytesWritten(2000);
    // Idle peers beyond what the server takes at once, left connected during the second start.
    for (int i = 0; i < 3 * SingleInstance::MaxConnections; ++i) {
        auto idle = std::make_unique<QLocalSocket>();
        idle->connectToServer(socketPath);
        idle->waitForConnected(2000);
        peers.push_back(std::move(idle));
    }

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral(KELVARIN_FILES_FIXTURES "/lf_only.csv")});
    const bool ended = second.waitForFinished(20000);
    // The first program is killed before asserting, so a failure does not leave it running.
    first.kill();
    first.waitForFinished(5000);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
}

} // namespace
