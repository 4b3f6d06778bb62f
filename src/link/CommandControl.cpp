#include "CommandControl.h"

#include "ApplicationStatus.h"
#include "PortTable.h"
#include "SerialLowLatency.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <optional>

namespace {

const QString kTimeOut = QStringLiteral("TimeOut");
const QString kComPortError = QStringLiteral("ComPortError");

// The pause before every send; a quiet line takes its place before the first command.
constexpr int kSendPauseMs = 50;

constexpr int kFirstCheckedPort = 1;
constexpr int kLastCheckedPort = 16;

std::optional<QSerialPort::Parity> parityFromText(const QString& text)
{
    const QString p = text.trimmed().toLower();
    if (p == u"n")
        return QSerialPort::NoParity;
    if (p == u"e")
        return QSerialPort::EvenParity;
    if (p == u"o")
        return QSerialPort::OddParity;
    if (p == u"m")
        return QSerialPort::MarkParity;
    if (p == u"s")
        return QSerialPort::SpaceParity;
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> dataBitsFromText(const QString& text)
{
    bool ok = false;
    const int bits = text.trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return std::nullopt;
    return static_cast<QSerialPort::DataBits>(bits);
}

std::optional<QSerialPort::StopBits> stopBitsFromText(const QString& text)
{
    const QString s = text.trimmed();
    if (s == u"1")
        return QSerialPort::OneStop;
    if (s == u"1.5")
        return QSerialPort::OneAndHalfStop;
    if (s == u"2")
        return QSerialPort::TwoStop;
    return std::nullopt;
}

bool isPortFailure(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    // A pseudo-terminal has no modem lines; not being able to set RTS is no port failure.
    case QSerialPort::UnsupportedOperationError:
        return false;
    default:
        return true;
    }
}

} // namespace

CommandControl::CommandControl(const PortTable& ports, QObject* parent)
    : QObject(parent)
    , m_ports(ports)
    , m_port(this)
    , m_inputTimer(this)
    , m_comEndTimer(this)
    , m_mousePointerTimer(this)
    , m_quietTimer(this)
{
    // Time-outs are counted in ticks, so a tick must never come early.
    m_inputTimer.setTimerType(Qt::PreciseTimer);
    m_comEndTimer.setSingleShot(true);
    m_quietTimer.setSingleShot(true);
    // The quiet time is the pause before a send; it must not end early either.
    m_quietTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_quietTimer, &QTimer::timeout, this, &CommandControl::onQuietLine);
    connect(&m_inputTimer, &QTimer::timeout, this, &CommandControl::onInputTick);
    connect(&m_comEndTimer, &QTimer::timeout, this, &CommandControl::onComEnd);
    connect(&m_mousePointerTimer, &QTimer::timeout, this, &CommandControl::onMousePointer);
    connect(&m_port, &QSerialPort::errorOccurred, this, &CommandControl::onPortError);
    // A reply is taken as soon as its last byte is in rather than at the next polling tick,
    // which would add up to one polling period to every command of a run.
    connect(&m_port, &QIODevice::readyRead, this, &CommandControl::onReadyRead);
    ComEntryReset();
}

CommandControl::~CommandControl()
{
    m_runId++;
    stopRunTimers();
    if (m_port.isOpen())
        m_port.close();
}

void CommandControl::Port_Setting(quint8& port_number, const QString& bitrate,
                                  const QString& parity, const QString& datalength,
                                  const QString& stopbitlength, bool rts_Enabled,
                                  quint8 data_type, const QString& com_endword,
                                  const QString& error_com, quint16 mouse_time,
                                  quint16 timeout_time, quint8 timeout_limit_count,
                                  quint8 error_limit_count, quint16 BufferSize_In,
                                  quint16 BufferSize_Out)
{
    Port_Close();
    if (port_number == 0)
        port_number = 1;

    LinkSettings s;
    s.portNumber = port_number;
    bool baudOk = false;
    s.baudRate = bitrate.trimmed().toInt(&baudOk);
    const auto parityValue = parityFromText(parity);
    const auto dataBits = dataBitsFromText(datalength);
    const auto stopBits = stopBitsFromText(stopbitlength);
    // Settings the port cannot take make the next run fail with "ComPortError".
    s.valid = baudOk && s.baudRate > 0 && parityValue && dataBits && stopBits;
    s.parity = parityValue.value_or(QSerialPort::NoParity);
    s.dataBits = dataBits.value_or(QSerialPort::Data8);
    s.stopBits = stopBits.value_or(QSerialPort::OneStop);
    s.rtsEnabled = rts_Enabled;
    s.dataType = data_type;
    s.endWord = com_endword.toLatin1();
    s.errorWord = error_com.toLatin1();
    s.mouseTime = mouse_time;
    s.timeoutTime = timeout_time;
    s.timeoutLimitCount = timeout_limit_count;
    s.errorLimitCount = error_limit_count;
    s.inputBufferSize = BufferSize_In;
    s.outputBufferSize = BufferSize_Out;
    m_settings = s;
}

void CommandControl::ComStart(const QList<QByteArray>& Output_Comm)
{
    startRun(Output_Comm, false);
}

void CommandControl::ComStartOnQuietLine(const QList<QByteArray>& Output_Comm)
{
    startRun(Output_Comm, true);
}

void CommandControl::startRun(const QList<QByteArray>& Output_Comm, bool quietLineFirst)
{
    ComEntryReset();
    m_commands = Output_Comm;
    m_nextIndex = 0;
    m_replies = QStringList();
    m_replies.resize(m_commands.size());
    m_storedCount = 0;
    m_running = true;

    setTimer(m_mousePointerTimer, m_settings.mouseTime);

    if (m_commands.isEmpty()) {
        endRun();
        return;
    }

    m_currentCommand = m_commands.at(m_nextIndex);
    m_nextIndex++;

    Port_Open();
    if (portFailed()) {
        failRun();
        return;
    }

    m_idleTicks = 0;
    m_timeouts = 0;
    m_errors = 0;
    if (quietLineFirst)
        awaitQuietLine();
    else
        sendCurrent();
}

void CommandControl::ComEntryReset()
{
    // A run in progress is dropped: its timers stop and its replies are not reported.
    m_runId++;
    stopRunTimers();
    m_running = false;
    m_sending = false;
    m_endAfterCurrent = false;
    if (m_busyShown) {
        m_busyShown = false;
        emit busyChanged(false);
    }
    m_commands = QList<QByteArray>{QByteArray()};
    m_replies = QStringList{QString()};
    m_nextIndex = 1;
    m_storedCount = 1;
    m_currentCommand.clear();
    m_received.clear();
}

void CommandControl::ComEndAfterCurrent()
{
    if (m_running)
        m_endAfterCurrent = true;
}

quint16 CommandControl::OutComCount() const
{
    const int lastIndex = static_cast<int>(m_commands.size()) - 1;
    return static_cast<quint16>(std::max(0, lastIndex - m_nextIndex + 1));
}

double CommandControl::Input_ProgressRatio() const
{
    if (m_replies.isEmpty())
        return 100.0;
    const double ratio = double(m_storedCount) / double(m_replies.size()) * 100.0;
    return std::clamp(ratio, 0.0, 100.0);
}

bool CommandControl::IsRunning() const
{
    return m_running;
}

void CommandControl::Port_Open()
{
    if (m_port.isOpen())
        return;
    m_portError = false;
    if (!m_settings.valid) {
        m_portError = true;
        return;
    }
    const QString path = m_ports.DevicePath(m_settings.portNumber);
    if (path.isEmpty()) {
        m_portError = true;
        return;
    }
    m_port.setPortName(path);
    m_port.setBaudRate(m_settings.baudRate);
    m_port.setParity(m_settings.parity);
    m_port.setDataBits(m_settings.dataBits);
    m_port.setStopBits(m_settings.stopBits);
    // The Qt buffer never holds more than the input buffer size; the rest waits in the driver.
    m_port.setReadBufferSize(m_settings.inputBufferSize);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_portError = true;
        return;
    }
    m_openCount++;
    // Replies' last bytes then arrive after 1 ms instead of 16; a refusal changes nothing.
    SerialLowLatency::Request(int(m_port.handle()));
    m_port.setRequestToSend(m_settings.rtsEnabled);
}

void CommandControl::Port_Close()
{
    if (m_port.isOpen())
        m_port.close();
}

quint16 CommandControl::GetInputBufferSize() const
{
    return m_settings.inputBufferSize;
}

QList<quint8> CommandControl::CheckComPort()
{
    Port_Close();
    QList<quint8> found;
    for (int number = kFirstCheckedPort; number <= kLastCheckedPort; ++number) {
        const QString path = m_ports.DevicePath(number);
        if (path.isEmpty())
            continue;
        QSerialPort probe;
        probe.setPortName(path);
        if (probe.open(QIODevice::ReadWrite)) {
            found.append(static_cast<quint8>(number));
            probe.close();
        }
        probe.clearError();
    }
    m_port.clearError();
    m_portError = false;
    return found;
}

void CommandControl::setRunEndedHandler(RunEndedHandler handler)
{
    m_runEnded = std::move(handler);
}

void CommandControl::setPollInterval(int milliseconds)
{
    m_pollInterval = std::max(1, milliseconds);
    if (m_inputTimer.isActive())
        m_inputTimer.setInterval(m_pollInterval);
}

int CommandControl::pollInterval() const
{
    return m_pollInterval;
}

void CommandControl::awaitQuietLine()
{
    m_awaitingQuiet = true;
    m_quietLimit.setRemainingTime(QuietLineLimitMs);
    discardInput();
    m_quietTimer.start(kSendPauseMs);
}

void CommandControl::onQuietLine()
{
    m_awaitingQuiet = false;
    if (portFailed()) {
        failRun();
        return;
    }
    writeCurrent();
}

void CommandControl::sendCurrent()
{
    const quint64 run = m_runId;
    m_sending = true;

    ApplicationStatus::WaitTime(kSendPauseMs);
    // Pending events ran during the wait: the list may have been dropped or replaced.
    if (run != m_runId)
        return;
    writeCurrent();
}

void CommandControl::discardInput()
{
    m_received.clear();
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::Input);
        m_port.readAll();
    }
}

void CommandControl::writeCurrent()
{
    const quint64 run = m_runId;
    m_sending = true;

    discardInput();
    if (portFailed()) {
        failRun();
        return;
    }

    setTimer(m_inputTimer, m_pollInterval);

    const QByteArray command = m_currentCommand;
    for (const char byte : command) {
        if (!m_port.isOpen() || m_port.write(&byte, 1) != 1) {
            failRun();
            return;
        }
        m_port.flush();
        ApplicationStatus::WaitTime(1);
        if (run != m_runId)
            return;
    }
    m_sending = false;

    if (portFailed()) {
        failRun();
        return;
    }
    if (m_settings.timeoutTime != 0)
        setTimer(m_inputTimer, m_pollInterval);
    else
        endRun();
}

void CommandControl::onInputTick()
{
    serviceInput(true);
}

void CommandControl::onReadyRead()
{
    if (m_awaitingQuiet) {
        discardInput();
        // Bytes still coming in put the first command off, up to the limit.
        if (!m_quietLimit.hasExpired())
            m_quietTimer.start(kSendPauseMs);
        return;
    }
    // Before the first send of a run nothing is awaited; the send discards such bytes.
    if (m_inputTimer.isActive())
        serviceInput(false);
}

void CommandControl::serviceInput(bool pollingTick)
{
    if (!m_running)
        return;
    // A send in progress notices a failed port itself once its current byte is out; ending
    // the run from here would report it while ComStart is still on the stack.
    if (portFailed()) {
        if (!m_sending)
            failRun();
        return;
    }

    const bool received = m_port.bytesAvailable() > 0;
    if (received) {
        m_idleTicks = 0;
        appendReceived(m_port.readAll());
        if (portFailed()) {
            if (!m_sending)
                failRun();
            return;
        }
    }

    // Bytes that come in while a command is still being written are kept, but the reply is
    // judged only once the whole command is out, so a tick never starts a send inside a
    // send; and silence is counted from the end of the write, not during the pause before it.
    if (m_sending)
        return;
    if (!received && pollingTick)
        m_idleTicks++;

    if (m_received.contains(m_settings.endWord)) {
        m_idleTicks = 0;
        m_timeouts = 0;
        if (m_received.contains(m_settings.errorWord)) {
            m_errors++;
            if (m_errors < m_settings.errorLimitCount) {
                sendCurrent();
                return;
            }
            m_errors = 0;
        }
        storeReply(QString::fromLatin1(m_received));
        if (OutComCount() == 0 || m_endAfterCurrent) {
            // The commands not sent are dropped, so the list counts as done.
            m_nextIndex = static_cast<int>(m_commands.size());
            endRun();
            return;
        }
        m_currentCommand = m_commands.at(m_nextIndex);
        m_nextIndex++;
        sendCurrent();
        return;
    }

    if (!pollingTick || m_idleTicks < m_settings.timeoutTime)
        return;
    m_timeouts++;
    m_idleTicks = 0;
    if (m_timeouts < m_settings.timeoutLimitCount) {
        sendCurrent();
        return;
    }
    m_timeouts = 0;
    m_idleTicks = 0;
    storeReply(kTimeOut);
    endRun();
}

void CommandControl::onComEnd()
{
    stopRunTimers();
    if (m_busyShown) {
        m_busyShown = false;
        emit busyChanged(false);
    }
    m_running = false;
    const QStringList replies = m_replies;
    if (m_runEnded)
        m_runEnded(replies);
}

void CommandControl::onMousePointer()
{
    if (!m_running || m_busyShown)
        return;
    m_busyShown = true;
    emit busyChanged(true);
}

void CommandControl::onPortError(QSerialPort::SerialPortError error)
{
    if (!isPortFailure(error))
        return;
    m_portError = true;
    // A failed or vanished device keeps signalling and its handle is of no further use.
    // The port is closed from the event loop, not from inside its own notification.
    const quint64 opened = m_openCount;
    QTimer::singleShot(0, this, [this, opened] {
        if (opened == m_openCount && m_port.isOpen())
            m_port.close();
    });
}

bool CommandControl::portFailed() const
{
    return m_portError || !m_port.isOpen();
}

void CommandControl::failRun()
{
    Port_Close();
    m_port.clearError();
    m_portError = false;
    storeReply(kComPortError);
    endRun();
}

void CommandControl::endRun()
{
    // A send interrupted by the end (a tick during its waits saw the failure) stops there.
    m_runId++;
    m_inputTimer.stop();
    m_sending = false;
    setTimer(m_comEndTimer, 1);
}

void CommandControl::stopRunTimers()
{
    m_inputTimer.stop();
    m_comEndTimer.stop();
    m_mousePointerTimer.stop();
    m_quietTimer.stop();
    m_awaitingQuiet = false;
}

void CommandControl::storeReply(const QString& reply)
{
    if (m_storedCount >= m_replies.size())
        return;
    m_replies[m_storedCount] = reply;
    m_storedCount++;
}

void CommandControl::appendReceived(const QByteArray& piece)
{
    // Bytes beyond the input buffer size are dropped, as a full receive buffer would.
    const qsizetype room = qsizetype(m_settings.inputBufferSize) - m_received.size();
    if (room > 0)
        m_received.append(piece.left(room));
}

void CommandControl::setTimer(QTimer& timer, int milliseconds)
{
    if (milliseconds > 0)
        timer.start(milliseconds);
    else
        timer.stop();
}
