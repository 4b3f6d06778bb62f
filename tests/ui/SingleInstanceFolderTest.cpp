/*
 * Checks that SingleInstance never uses a folder other users could reach for its lock and socket,
 * and that only a peer of the same user can hand over or take file names. The tests run as root.
 * Forked Child processes become the other user with setuid, and chown hands folders to that user.
 * EnvironmentChange sets TMPDIR and XDG_RUNTIME_DIR for one case and restores them afterwards. The
 * folder test builds each hostile kind in each of three places, then checks that nothing is made
 * in it or where a link points. The process tests start the built program with Environment().
 */
#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Other users, their folders and their sockets: the tests run as root, so they can be
// another user (nobody) for a moment and hand folders to that user.
namespace {

// The other user: folders are chowned to it and forked children setuid to it.
constexpr uid_t Nobody = 65534;

QByteArray Name(const QString& path)
{
    // Paths go to system calls in the local file-name encoding.
    return QFile::encodeName(path);
}

QString UserName()
{
    // Uses the effective user's name, or its number when there is no passwd entry, so runtime-USER
    // always gets a name.
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QFile::decodeName(entry->pw_name) : QString::number(::geteuid());
}

QStringList Entries(const QString& folder)
{
    // Hidden and system entries count but . and .. do not, so an empty list means the folder holds
    // nothing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray Streamed(const QStringList& paths)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << paths;
    return bytes;
}

// Sets environment variables for the life of the object.
class EnvironmentChange {
public:
    EnvironmentChange() = default;
    EnvironmentChange(const EnvironmentChange&) = delete;
    EnvironmentChange& operator=(const EnvironmentChange&) = delete;
    ~EnvironmentChange()
    {
        // Restored in reverse, so a variable set twice ends with the value saved first, which is
        // the one it had before the object.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second)
                qputenv(saved->first, *saved->second);
            else
                qunsetenv(saved->first);
        }
    }
    void Set(const char* name, const QString& value)
    {
        Keep(name);
        qputenv(name, Name(value));
    }
    void Unset(const char* name)
    {
        Keep(name);
        qunsetenv(name);
    }

private:
    void Keep(const char* name)
    {
        // An unset variable is saved as nullopt, so the destructor unsets it instead of setting it
        // to an empty value.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    // Only the name pointers are kept, so the names must outlive the object; the tests pass string
    // literals.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// A forked copy of this process that runs `body` and ends with its result. The copy has one
// thread of the many, so `body` makes system calls only. Killed if the test ends first.
class Child {
public:
    // The copy runs `body` and ends with _exit, which skips the destructors and atexit handlers it
    // copied from the test. m_pid is -1 when fork fails, and started() reports that.
    explicit Child(const std::function<int()>& body)
        : m_pid(::fork())
    {
        if (m_pid == 0)
            ::_exit(body());
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        // A child that was never reaped is killed and waited for, so none outlives the test.
        if (m_pid > 0 && !m_exitCode) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    // Its exit code, the event loop running meanwhile; none if it did not end in time.
    std::optional<int> ExitCode(int limitMs = 15000)
    {
        // qWaitFor keeps the event loop running, so a SingleInstance in this process can serve the
        // child while it waits. Returns nullopt after limitMs.
        return QTest::qWaitFor([this] { return Ended(); }, limitMs) ? m_exitCode : std::nullopt;
    }

private:
    bool Ended()
    {
        int status = 0;
        // WNOHANG keeps this from blocking. A signal death maps to 128 plus the signal, so SIGKILL
        // (9) gives 137.
        if (!m_exitCode && ::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_exitCode.has_value();
    }

    pid_t m_pid;
    std::optional<int> m_exitCode;
};

sockaddr_un Address(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sizeof sun_path - 1 bytes are copied into the zeroed address, so the path always
    // ends in a zero byte, and a longer path is cut short.
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// What a forked peer saw.
enum Seen { NothingTaken = 0, Taken = 1, NoAnswer = 2, CannotStart = 3, NoConnection = 4 };

// As `user`: connects to `path`, sends `message` and reads the answer.
int SendAs(uid_t user, const QByteArray& path, const QByteArray& message)
{
    // Switches user before the socket is made, so the connection is the other user's; failing
    // that, CannotStart.
    if (::setuid(user) != 0)
        return CannotStart;
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(path);
    if (peer < 0 || ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return NoConnection;
    // A short write counts as nothing taken.
    if (::write(peer, message.constData(), message.size()) != message.size())
        return NothingTaken;
    pollfd wait{peer, POLLIN, 0};
    // Waits 5 s for an answer. A one-byte reply is Taken; a connection closed without a reply
    // reads 0 bytes and gives NothingTaken.
    if (::poll(&wait, 1, 5000) <= 0)
        return NoAnswer;
    char answer = 0;
    return ::read(peer, &answer, 1) == 1 ? Taken : NothingTaken;
}

// Listens on `path` for `user` (bound before, so it can be in a folder of root's alone),
// says so on `ready`, takes one connection and answers what it is sent.
int ListenAs(uid_t user, const QByteArray& path, int ready)
{
    // Binds while still root, so the socket can be made in a folder only root can write to.
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(path);
    if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return CannotStart;
    // The peer's user is the one that listens.
    if (::setuid(user) != 0 || ::listen(server, 4) != 0 || ::write(ready, "r", 1) != 1)
        return CannotStart;
    pollfd wait{server, POLLIN, 0};
    // Waits 10 s for the second start to connect. It then reads once, up to 256 bytes, and answers
    // "1".
    if (::poll(&wait, 1, 10000) <= 0)
        return NoConnection;
    const int peer = ::accept(server, nullptr, nullptr);
    wait = {peer, POLLIN, 0};
    char bytes[256];
    if (peer < 0 || ::poll(&wait, 1, 5000) <= 0 || ::read(peer, bytes, sizeof bytes) <= 0)
        return NothingTaken;
    return ::write(peer, "1", 1) == 1 ? Taken : CannotStart;
}

// One kind of hostile path: a label, a maker that returns false on failure, and the text problem()
// must give for it.
struct Hostile {
    const char* what;
    // Makes `path` hostile; `elsewhere` is a folder of the user that a link may point to.
    std::function<bool(const QByteArray& path, const QByteArray& elsewhere)> make;
    const char* problem;
};

bool PrivateFolderWithMode(const QByteArray& path, mode_t mode)
{
    // mkdir's mode is cut by the umask, so chmod sets the exact mode, sticky bit included.
    return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0;
}

const Hostile HostileFolders[] = {
    {"another user's folder",
     [](const QByteArray& path, const QByteArray&) {
         // chown to another user needs root.
         return ::mkdir(path.constData(), 0700) == 0 && ::chown(path.constData(), Nobody, Nobody) == 0;
     },
     "belongs to another user"},
    {"a link to a folder of the user",
     [](const QByteArray& path, const QByteArray& elsewhere) {
         // The link points to a folder of the user's own, so the test can check that nothing was
         // made through it.
         return ::symlink(elsewhere.constData(), path.constData()) == 0;
     },
     "is a symbolic link"},
    {"a folder every user may write to",
     [](const QByteArray& path, const QByteArray&) { return PrivateFolderWithMode(path, 0777); },
     "is open to other users (mode 0777)"},
    {"a shared folder like /tmp",
     [](const QByteArray& path, const QByteArray&) { return PrivateFolderWithMode(path, 01777); },
     "is open to other users (mode 1777)"},
    {"a folder its group may write to",
     [](const QByteArray& path, const QByteArray&) { return PrivateFolderWithMode(path, 0770); },
     "is open to other users (mode 0770)"},
    {"a folder other users may read",
     [](const QByteArray& path, const QByteArray&) { return PrivateFolderWithMode(path, 0755); },
     "is open to other users (mode 0755)"},
    {"a file",
     [](const QByteArray& path, const QByteArray&) {
         QFile file(QFile::decodeName(path));
         return file.open(QIODevice::WriteOnly);
     },
     "is not a folder"},
};

// Where the hostile folder stands.
enum class Place {
    Given,               // named by the caller
    RuntimeFolder,       // XDG_RUNTIME_DIR: runtime-USER in the temporary folder takes its place
    TemporaryFolderOnly, // no XDG_RUNTIME_DIR: runtime-USER in the temporary folder
};

// runtime and scratch are per-test temporary folders, removed when the test ends.
class SingleInstanceFolderTest : public ::testing::Test {
protected:
    // The real program, in folders of the test's own.
    QProcessEnvironment Environment() const
    {
        // A copy of the system environment with its runtime, config and data folders under the
        // test's own folders, and no display needed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("KELVARIN_CONTROL_TEST_CLICKS"));
        return environment;
    }

    QTemporaryDir runtime;
    QTemporaryDir scratch;
};

// Covers three places times seven hostile kinds, 21 cases, each in a fresh base folder.
TEST_F(SingleInstanceFolderTest, AFolderOthersCouldReachIsNeverUsed)
{
    const QString user = UserName();
    for (const Place place : {Place::Given, Place::RuntimeFolder, Place::TemporaryFolderOnly}) {
        for (const Hostile& hostile : HostileFolders) {
            // Indexed by the value of Place, so its order follows the enum.
            const char* const placeName[] = {"the given folder", "XDG_RUNTIME_DIR", "runtime-USER in TMPDIR"};
            const std::string what = std::string(hostile.what) + " as " + placeName[static_cast<int>(place)];
            QTemporaryDir base;
            const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkdir(elsewhere)) << what;
            const QString temporary = base.filePath(QStringLiteral("tmp"));
            ASSERT_TRUE(QDir().mkdir(temporary)) << what;
            const QString fallback = QDir(temporary).filePath(QStringLiteral("runtime-") + user);
            // In the TemporaryFolderOnly case the hostile path is the runtime-USER fallback
            // itself; otherwise it is base/run.
            const QString folder = place == Place::TemporaryFolderOnly ? fallback : base.filePath(QStringLiteral("run"));
            ASSERT_TRUE(hostile.make(Name(folder), Name(elsewhere))) << what << ": " << std::strerror(errno);

            // Declared before `instance`, so the instance is destroyed first and the environment
            // is restored only after it.
            EnvironmentChange environment;
            environment.Set("TMPDIR", temporary);
            if (place == Place::RuntimeFolder)
                environment.Set("XDG_RUNTIME_DIR", folder);
            else
                environment.Unset("XDG_RUNTIME_DIR");
            // Given passes the folder itself; the other places pass an empty string, so the
            // instance chooses from the environment.
            SingleInstance instance(place == Place::Given ? folder : QString());

            // A hostile XDG_RUNTIME_DIR is replaced by the fallback, made as a 0700 folder of the
            // effective user. lstat makes sure a link does not pass as a folder.
            if (place == Place::RuntimeFolder) {
                // The user's own folder in the temporary folder takes its place, made for the user alone.
                EXPECT_EQ(QFileInfo(instance.lockPath()).absolutePath(), fallback) << what;
                EXPECT_TRUE(instance.Claim()) << what;
                EXPECT_TRUE(instance.Listen()) << what << ": " << instance.problem().toStdString();
                struct stat status {};
                ASSERT_EQ(::lstat(Name(fallback).constData(), &status), 0) << what;
                EXPECT_EQ(status.st_mode, S_IFDIR | 0700) << what;
                EXPECT_EQ(status.st_uid, ::geteuid()) << what;
            } else {
                // With no usable folder, Claim, Listen and HandOver all fail. problem() quotes the
                // folder and names its fault, and HandOver reports the same text.
                EXPECT_FALSE(instance.HasFolder()) << what;
                EXPECT_FALSE(instance.Claim()) << what;
                EXPECT_FALSE(instance.Listen()) << what;
                EXPECT_TRUE(instance.problem().contains(QLatin1Char('"') + folder + QStringLiteral("\" ")
                                                        + QLatin1String(hostile.problem)))
                    << what << ": " << instance.problem().toStdString();
                QString error;
                EXPECT_FALSE(instance.HandOver({QStringLiteral("/data/a.csv")}, error, 100)) << what;
                EXPECT_EQ(error, instance.problem()) << what;
                // Never a fixed name in the shared folder instead.
                const QStringList shared = Entries(temporary);
                // The temporary folder holds only the hostile fallback, or nothing at all in the
                // Given case. So no other name was made in it.
                EXPECT_EQ(shared, place == Place::TemporaryFolderOnly ? QStringList{QFileInfo(fallback).fileName()}
                                                                      : QStringList{})
                    << what;
            }
            // For the link kind, isDir follows the link, so this looks into elsewhere as well.
            if (QFileInfo(folder).isDir()) {
                EXPECT_TRUE(Entries(folder).isEmpty()) << what << ": nothing made in it";
            }
            EXPECT_TRUE(Entries(elsewhere).isEmpty()) << what << ": nor where a link points";
        }
    }
}

// When both folders fail, problem() names the runtime folder first and then the fallback, joined
// by "; ".
TEST_F(SingleInstanceFolderTest, WhenNeitherFolderIsSafeBothAreNamed)
{
    const QString runtimeFolder = scratch.filePath(QStringLiteral("run"));
    const QString temporary = scratch.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString fallback = QDir(temporary).filePath(QStringLiteral("runtime-") + UserName());
    // The first hostile kind is another user's folder; its maker ignores elsewhere, so an empty
    // one is passed.
    ASSERT_TRUE(HostileFolders[0].make(Name(runtimeFolder), {}));
    ASSERT_TRUE(PrivateFolderWithMode(Name(fallback), 0777));
    EnvironmentChange environment;
    environment.Set("XDG_RUNTIME_DIR", runtimeFolder);
    environment.Set("TMPDIR", temporary);

    // A default-made instance chooses its folder from the environment alone.
    const SingleInstance instance;
    EXPECT_FALSE(instance.HasFolder());
    EXPECT_EQ(instance.problem(), QStringLiteral("\"%1\" belongs to another user; \"%2\" is open to other users (mode 0777)")
                                      .arg(runtimeFolder, fallback));
}

// With no safe folder the program starts without the hand-over and says why once; a second
// start then runs on its own too, as nothing tells where a first one would listen.
TEST_F(SingleInstanceFolderTest, WithoutASafeFolderTheProgramStartsAndSaysWhyOnce)
{
    // Two real starts with no XDG_RUNTIME_DIR and a fallback owned by another user. Each must keep
    // running and print the message once.
    const QString temporary = scratch.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString taken = QDir(temporary).filePath(QStringLiteral("runtime-") + UserName());
    ASSERT_TRUE(HostileFolders[0].make(Name(taken), {}));
    QProcessEnvironment environment = Environment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    const QString said = QStringLiteral("kelvarin-control: a second start cannot hand its files to this one: \"%1\" "
                                        "belongs to another user\n")
                             .arg(taken);

    QProcess programs[2];
    QString errors[2];
    for (int i = 0; i < 2; ++i) {
        programs[i].setProcessEnvironment(environment);
        programs[i].start(QStringLiteral(KELVARIN_CONTROL_PATH), {});
        // readAllStandardError returns only new bytes, so the output builds up in errors[i]. The
        // wait ends after 20 s, when the message appears, or when the program stops.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                errors[i] += QString::fromLocal8Bit(programs[i].readAllStandardError());
                return errors[i].contains(said) || programs[i].state() == QProcess::NotRunning;
            },
            20000))
            << "start " << i;
    }
    // Allows 300 ms for any repeat of the message before counting.
    QTest::qWait(300);
    for (int i = 0; i < 2; ++i) {
        errors[i] += QString::fromLocal8Bit(programs[i].readAllStandardError());
        EXPECT_EQ(programs[i].state(), QProcess::Running) << "start " << i << ": " << errors[i].toStdString();
        EXPECT_EQ(errors[i].count(said), 1) << "start " << i << ": " << errors[i].toStdString();
        programs[i].kill();
        programs[i].waitForFinished(5000);
    }
    // The temporary folder still holds only the taken folder, and nothing was made in it.
    EXPECT_EQ(Entries(temporary), QStringList{QStringLiteral("runtime-") + UserName()});
    EXPECT_TRUE(Entries(taken).isEmpty());
}

// Another user's process that reaches the socket (the folder opened up by hand for the
// test) hands nothing over; the user's own still does.
TEST_F(SingleInstanceFolderTest, TheRunningProgramIgnoresAConnectionOfAnotherUser)
{
    // A connection from the own user hands one list over and is answered. Nobody's connection gets
    // no answer and no signal.
    struct Case {
        uid_t user;
        Seen seen;
        int handedOver;
    } const cases[] = {{::geteuid(), Taken, 1}, {Nobody, NothingTaken, 0}};
    for (const Case& c : cases) {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.Claim());
        ASSERT_TRUE(first.Listen());
        // The folder mode 0711 lets others pass through it, and the socket mode 0777 lets nobody
        // connect. So only the program's own check can turn the peer away.
        ASSERT_EQ(::chmod(Name(folder.path()).constData(), 0711), 0);
        ASSERT_EQ(::chmod(Name(first.socketPath()).constData(), 0777), 0);
        QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

        const QByteArray path = Name(first.socketPath());
        const QByteArray message = Streamed({QStringLiteral("/data/x.csv")});
        Child peer([&] { return SendAs(c.user, path, message); });
        ASSERT_TRUE(peer.started());
        EXPECT_EQ(peer.ExitCode(), std::optional<int>(c.seen)) << "uid " << c.user;
        // Allows 50 ms for the signal after the child has ended.
        QTest::qWait(50);
        EXPECT_EQ(handedOver.count(), c.handedOver) << "uid " << c.user;
    }
}

// A second start gives its file names only to a program of its own user.
TEST_F(SingleInstanceFolderTest, ASecondStartHandsNothingToAListenerOfAnotherUser)
{
    // The test holds the lock while a child listens on the socket as the given user. A second
    // start then hands its file over to the own user and exits 0, but to nobody it hands nothing
    // and exits 1.
    struct Case {
        uid_t user;
        Seen seen;
        int exitCode;
        const char* said;
    } const cases[] = {
        {::geteuid(), Taken, 0, ""},
        {Nobody, NothingTaken, 1, "belongs to another user"},
    };
    for (const Case& c : cases) {
        // The lock held by this test, the socket by the other process.
        SingleInstance first(runtime.path());
        ASSERT_TRUE(first.Claim());
        // Removes the socket file so the child can bind at that path.
        QFile::remove(first.socketPath());
        int ready[2];
        // The child writes to the pipe once it listens. The parent closes its write end, so a
        // child that dies first gives end-of-file instead of a hang.
        ASSERT_EQ(::pipe(ready), 0);
        const QByteArray path = Name(first.socketPath());
        Child listener([&] { return ListenAs(c.user, path, ready[1]); });
        ASSERT_TRUE(listener.started());
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char readyByte = 0;
        const bool listening = ::poll(&wait, 1, 10000) == 1 && ::read(ready[0], &readyByte, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(listening) << "uid " << c.user;

        QProcess second;
        second.setProcessEnvironment(Environment());
        // The file name is passed as an argument; the wait lasts until the second start ends, at
        // most 20 s.
        second.start(QStringLiteral(KELVARIN_CONTROL_PATH), {QStringLiteral("/data/secret-name.csv")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
        const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_EQ(second.exitCode(), c.exitCode) << "uid " << c.user << ": " << errors.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String(c.said))) << "uid " << c.user << ": " << errors.toStdString();
        EXPECT_EQ(listener.ExitCode(), std::optional<int>(c.seen)) << "uid " << c.user;
    }
}

} // namespace
