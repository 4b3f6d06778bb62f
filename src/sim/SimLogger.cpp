#include "SimLogger.h"

#include "SimProtocol.h"
#include "SimRecorder.h"
#include "Clock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr qint64 BytesPerSecond = 11520; // 115200 baud, 10 bits a byte
constexpr int HangupPollMs = 10; // while nobody has the terminal open
constexpr int PaceTickMs = 2;
constexpr int ClockTickMs = 200;
// Noise without a CR is dropped once it grows past anything a frame can be.
constexpr qsizetype InputLimit = 4096;

QByteArray wrongEcho(const QByteArray& reply, const QByteArray& code)
{
    QByteArray wrong = QByteArrayLiteral("ZZ") + reply.mid(2);
    if (wrong.contains(code + ' ') || wrong.contains(code + '\r'))
        wrong = QByteArrayLiteral("ZZ\r");
    return wrong;
}

} // namespace

SimLogger::SimLogger(SimModel model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    m_state.clock = Clock::Now();
    m_realClock.start();

    m_hangupTimer = new QTimer(this);
    m_hangupTimer->setInterval(HangupPollMs);
    connect(m_hangupTimer, &QTimer::timeout, this, &SimLogger::onHangupPoll);

    m_paceTimer = new QTimer(this);
    m_paceTimer->setInterval(PaceTickMs);
    m_paceTimer->setTimerType(Qt::PreciseTimer);
    connect(m_paceTimer, &QTimer::timeout, this, &SimLogger::flushOutput);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(ClockTickMs);
    connect(m_clockTimer, &QTimer::timeout, this, &SimLogger::syncClock);
    m_clockTimer->start();
}

SimLogger::~SimLogger()
{
    closeTerminal();
}

bool SimLogger::start()
{
    closeTerminal();
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    char name[128] = {};
    termios tio {};
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0
        || tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return false;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tcsetattr(fd, TCSANOW, &tio);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    m_master = fd;
    m_portPath = QString::fromLocal8Bit(name);
    m_resetPulseSeen = !m_requireResetPulse;
    m_pinsWereHigh = false;

    m_readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &SimLogger::onReadable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &SimLogger::flushOutput);

    // Nobody has the terminal side open yet.
    m_readNotifier->setEnabled(false);
    m_hangupTimer->start();
    return true;
}

bool SimLogger::isRunning() const
{
    return m_master >= 0;
}

QString SimLogger::portPath() const
{
    return m_portPath;
}

SimModel SimLogger::model() const
{
    return m_model;
}

SimState& SimLogger::state()
{
    return m_state;
}

SimFaults& SimLogger::faults()
{
    return m_faults;
}

void SimLogger::setRequireResetPulse(bool on)
{
    m_requireResetPulse = on;
    m_resetPulseSeen = !on;
    m_pinsWereHigh = false;
}

bool SimLogger::resetPulseSeen() const
{
    return m_resetPulseSeen;
}

void SimLogger::setCbusBits(quint8 mask)
{
    const bool allDriven = (mask & 0xF0) == 0xF0;
    const int levels = mask & 0x0F;
    if (allDriven && levels == 0x0F) {
        m_pinsWereHigh = true;
    } else if (allDriven && levels == 0 && m_pinsWereHigh) {
        m_pinsWereHigh = false;
        m_resetPulseSeen = true;
        m_input.clear();
    } else {
        m_pinsWereHigh = false;
    }
}

void SimLogger::unplug()
{
    closeTerminal();
}

QStringList SimLogger::receivedFrames() const
{
    return m_frames;
}

void SimLogger::clearReceivedFrames()
{
    m_frames.clear();
}

void SimLogger::setVirtualTime(bool on)
{
    if (on == m_virtualTime)
        return;
    syncClock();
    m_virtualTime = on;
    if (on) {
        m_clockTimer->stop();
    } else {
        m_realClock.restart();
        m_clockTimer->start();
    }
}

bool SimLogger::virtualTime() const
{
    return m_virtualTime;
}

void SimLogger::advance(double days)
{
    syncClock();
    SimRecorder::AdvanceClock(m_model, m_state, m_state.clock + days);
}

void SimLogger::fillMemory(int records, bool loop, int wraps)
{
    syncClock();
    SimRecorder::FillMemory(m_model, m_state, records, loop, wraps);
}

qsizetype SimLogger::pendingOutput() const
{
    return m_output.size();
}

void SimLogger::closeTerminal()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_hangupTimer->stop();
    m_paceTimer->stop();
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    m_portPath.clear();
    m_input.clear();
    m_output.clear();
}

void SimLogger::onReadable()
{
    char buffer[4096];
    while (m_master >= 0) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (c == '\r') {
                    const QByteArray frame = m_input;
                    m_input.clear();
                    handleFrame(frame);
                } else if (c != '\n') {
                    m_input += c;
                }
            }
            if (m_input.size() > InputLimit)
                m_input.clear();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // EIO: the program closed its side and a frame it was sending is lost. A paced reply
        // goes on at the line's pace, as a logger does not know that nobody listens: what
        // falls due meanwhile is lost, the rest reaches the next program to open the port.
        m_input.clear();
        if (!m_faults.paced) {
            m_output.clear();
            m_paceTimer->stop();
        }
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        m_hangupTimer->start();
        return;
    }
}

void SimLogger::onHangupPoll()
{
    if (m_master < 0) {
        m_hangupTimer->stop();
        return;
    }
    pollfd p { m_master, POLLIN, 0 };
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLHUP))
        return;
    m_hangupTimer->stop();
    m_readNotifier->setEnabled(true);
    if (p.revents & POLLIN)
        onReadable();
}

void SimLogger::handleFrame(const QByteArray& frame)
{
    const QString text = QString::fromLatin1(frame);
    m_frames.append(text);
    emit frameReceived(text);

    if (!m_resetPulseSeen)
        return;
    if (m_faults.silentCommands > 0) {
        --m_faults.silentCommands;
        return;
    }
    syncClock();

    QByteArray reply;
    if (m_faults.errReplies > 0) {
        --m_faults.errReplies;
        reply = QByteArrayLiteral("ERR\r");
    } else {
        reply = SimProtocol::Answer(m_model, m_state, frame, m_faults);
        if (m_faults.corruptReads > 0
            && SimProtocol::CorruptRecord(reply, frame, m_faults.corruptRecord, m_faults.corruptReads))
            --m_faults.corruptReads;
        // A recording started now takes its first sample at once.
        SimRecorder::AdvanceClock(m_model, m_state, m_state.clock);
        if (m_faults.wrongEchoes > 0) {
            --m_faults.wrongEchoes;
            reply = wrongEcho(reply, frame.left(2));
        }
    }
    if (m_faults.dropCarriageReturn) {
        m_faults.dropCarriageReturn = false;
        if (reply.endsWith('\r'))
            reply.chop(1);
    }
    if (!m_faults.extraBytes.isEmpty()) {
        reply += m_faults.extraBytes;
        m_faults.extraBytes.clear();
    }
    send(reply);
}

void SimLogger::send(QByteArray bytes)
{
    if (m_master < 0 || m_hangupTimer->isActive())
        return;
    const bool idle = m_output.isEmpty();
    m_output += bytes;
    if (m_faults.paced) {
        if (idle || !m_paceTimer->isActive()) {
            m_paceClock.start();
            m_pacedSent = 0;
            m_paceTimer->start();
        }
        return;
    }
    flushOutput();
}

void SimLogger::flushOutput()
{
    if (m_master < 0 || m_output.isEmpty()) {
        m_paceTimer->stop();
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        return;
    }
    qsizetype allowed = m_output.size();
    if (m_faults.paced && m_paceTimer->isActive()) {
        const qint64 due = m_paceClock.nsecsElapsed() * BytesPerSecond / 1000000000 + 1;
        allowed = std::min<qsizetype>(allowed, due - m_pacedSent);
        if (allowed <= 0)
            return;
    }
    // Nobody has the terminal open: the bytes go out on the line and are lost.
    const bool hungUp = m_hangupTimer->isActive();
    const ssize_t n = hungUp ? static_cast<ssize_t>(allowed)
                             : ::write(m_master, m_output.constData(), static_cast<size_t>(allowed));
    if (n > 0) {
        m_output.remove(0, n);
        m_pacedSent += n;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        m_output.clear();
    }
    if (m_output.isEmpty()) {
        m_paceTimer->stop();
        m_writeNotifier->setEnabled(false);
    } else if (!m_paceTimer->isActive()) {
        m_writeNotifier->setEnabled(true);
    }
}

void SimLogger::syncClock()
{
    if (m_virtualTime)
        return;
    const qint64 ms = m_realClock.restart();
    SimRecorder::AdvanceClock(m_model, m_state, m_state.clock + ms / 86400000.0);
}
