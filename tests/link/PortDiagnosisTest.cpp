#include "PortDiagnosis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyId = 65534;

// The errno of opening `path` as the serial engine does (0: it opened), as a user without
// privileges: root passes by both file modes and exclusive ttys, so as root the open runs
// in a child that has become "nobody".
int OpenErrorUnprivileged(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() != 0) {
        const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const int error = fd < 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        int error = 0;
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) {
            error = -1;
        } else {
            const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            error = fd < 0 ? errno : 0;
        }
        [[maybe_unused]] const ssize_t n = ::write(channel[1], &error, sizeof error);
        ::_exit(0);
    }
    ::close(channel[1]);
    int error = -1;
    if (::read(channel[0], &error, sizeof error) != sizeof error)
        error = -1;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return error;
}

PortCheck CheckUnprivileged(const QString& path)
{
    const int error = OpenErrorUnprivileged(path);
    return PortDiagnosis::Describe(error == 0 ? PortFault::None : PortDiagnosis::FaultOfError(error),
                                   path, error);
}

// A pseudo-terminal whose slave this test holds open.
struct HeldTerminal {
    int master = -1;
    int slave = -1;
    QString path;

    HeldTerminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        path = QString::fromLocal8Bit(::ptsname(master));
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }
    ~HeldTerminal()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

struct MissingCase {
    const char* name;
    const char* relativePath; // below a temporary folder holding a file "plain"
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.relativePath;
}

class PortDiagnosisMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(PortDiagnosisMissing, SaysTheDeviceDoesNotExist)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    const QString path = folder.filePath(QString::fromUtf8(GetParam().relativePath));

    const PortCheck check = PortDiagnosis::CheckPort(path);
    EXPECT_EQ(check.fault, PortFault::Missing);
    EXPECT_EQ(check.path, path);
    EXPECT_TRUE(check.text.startsWith(path + QStringLiteral(" does not exist"))) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(QStringLiteral("plug the logger in"))) << check.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, PortDiagnosisMissing,
                         ::testing::Values(MissingCase{"NoSuchNode", "ttyUSB7"},
                                           MissingCase{"BelowAFile", "plain/ttyUSB0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortDiagnosis, TerminalThatOpensIsNoFault)
{
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    const PortCheck check = PortDiagnosis::CheckPort(terminal.path);
    EXPECT_TRUE(check.ok()) << check.text.toStdString();
    EXPECT_EQ(check.fault, PortFault::None);
}

TEST(PortDiagnosis, RefusedNodeNamesTheRuleAndTheGroup)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString path = folder.filePath(QStringLiteral("ttyUSB0"));
    QFile node(path);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0), 0);
    const struct group* dialout = ::getgrnam("dialout");
    const bool grouped = ::geteuid() == 0 && dialout && ::chown(name.constData(), 0, dialout->gr_gid) == 0;

    const PortCheck check = CheckUnprivileged(path);
    EXPECT_EQ(check.fault, PortFault::PermissionDenied) << check.text.toStdString();
    EXPECT_TRUE(check.text.startsWith(QStringLiteral("No permission to open ") + path)) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(QStringLiteral("install the udev rule 60-kelvarin.rules")))
        << check.text.toStdString();
    if (grouped) {
        EXPECT_TRUE(check.text.contains(QStringLiteral("join the group dialout"))) << check.text.toStdString();
    }
}

TEST(PortDiagnosis, TerminalHeldExclusivelyIsBusy)
{
    HeldTerminal terminal;
    ASSERT_GE(terminal.slave, 0);
    ASSERT_EQ(::fchmod(terminal.slave, 0666), 0);
    ASSERT_EQ(::ioctl(terminal.slave, TIOCEXCL), 0);

    const PortCheck check = CheckUnprivileged(terminal.path);
    EXPECT_EQ(check.fault, PortFault::Busy) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(QStringLiteral("another program holds it open"))) << check.text.toStdString();
}

} // namespace
