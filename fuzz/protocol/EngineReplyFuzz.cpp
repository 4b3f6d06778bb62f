#include "CommandControl.h"
#include "PortTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

// Any bytes the logger may send back, in any pieces: the engine's reply assembly ends the
// run with one reply that is "TimeOut", "ComPortError", or received text holding the end
// word, and never crashes or hangs. The logger side is the master of a pseudo-terminal.
namespace {

struct Rig {
    int master = -1;
    PortTable ports;
    std::unique_ptr<CommandControl> engine;
    bool ended = false;
    QStringList replies;
};

Rig* rig = nullptr;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Serve(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

QByteArray DrainMaster()
{
    QByteArray bytes;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(rig->master, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    rig = new Rig;
    rig->master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    termios tio{};
    if (rig->master < 0 || grantpt(rig->master) != 0 || unlockpt(rig->master) != 0
        || ptsname_r(rig->master, name, sizeof name) != 0 || tcgetattr(rig->master, &tio) != 0)
        std::abort();
    cfmakeraw(&tio);
    tcsetattr(rig->master, TCSANOW, &tio);
    fcntl(rig->master, F_SETFL, fcntl(rig->master, F_GETFL) | O_NONBLOCK);
    rig->ports.Register(1, QString::fromLocal8Bit(name));

    rig->engine = std::make_unique<CommandControl>(rig->ports);
    rig->engine->setPollInterval(1);
    rig->engine->setRunEndedHandler([](const QStringList& replies) {
        rig->ended = true;
        rig->replies = replies;
    });
    quint8 port = 1;
    // Short time-outs and error limit keep one input quick; the rules are the same.
    rig->engine->Port_Setting(port, "115200", "n", "8", "1", false, 1, "\r", "ERR\r", 1000, 5, 1,
                              2, 32766, 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    // 0xFF separates the pieces the logger sends, a few milliseconds apart.
    const QList<QByteArray> pieces =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\xff');
    QByteArray sent;

    DrainMaster();
    rig->ended = false;
    rig->engine->ComStart({QByteArray("00 \r")});
    QDeadlineTimer commandDeadline(2000);
    QByteArray command;
    while (!command.contains('\r') && !rig->ended && !commandDeadline.hasExpired()) {
        Serve(1);
        command += DrainMaster();
    }
    for (const QByteArray& piece : pieces) {
        if (rig->ended)
            break;
        if (!piece.isEmpty() && ::write(rig->master, piece.constData(), piece.size()) == piece.size())
            sent += piece;
        Serve(2);
    }
    QDeadlineTimer endDeadline(5000);
    while (!rig->ended && !endDeadline.hasExpired())
        Serve(1);
    Require(rig->ended);
    Require(rig->replies.size() == 1);
    const QString& reply = rig->replies.first();
    if (reply != QLatin1String("TimeOut") && reply != QLatin1String("ComPortError")) {
        Require(reply.contains(QLatin1Char('\r')));
        Require(QString::fromLatin1(sent).contains(reply));
    }
    rig->engine->Port_Close();
    return 0;
}
