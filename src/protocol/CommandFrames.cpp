#include "CommandZEQ02001.h"

#include "FrontEnd.h"
#include "LiveRecording.h"

namespace {

QString lastHexDigits(qint64 value, int digits)
{
    // Two's complement of the 32-bit value, as a sign-extended word set with 0x8000 gives.
    const QString hex =
        QString::number(static_cast<quint32>(static_cast<qint32>(value)), 16).toUpper();
    return (QString(digits, QLatin1Char('0')) + hex).right(digits);
}

} // namespace

void CommandZEQ02001::SetDeviceLink(DeviceLink* link)
{
    m_link = link;
}

QString CommandZEQ02001::Command_Make(const QString& code, const QString& parameter)
{
    return code + QLatin1Char(' ') + parameter + QLatin1Char('\r');
}

void CommandZEQ02001::Command_Entry(const QString& code, const QString& frame)
{
    m_queue.append({code, frame.toLatin1()});
}

void CommandZEQ02001::Command_Add(const QString& code)
{
    Command_Entry(code, Command_Make(code, QString()));
}

void CommandZEQ02001::Command_Clear(quint16 mode)
{
    m_mode = mode;
    m_queue.clear();
}

int CommandZEQ02001::CommandCount() const
{
    return static_cast<int>(m_queue.size());
}

QStringList CommandZEQ02001::QueuedCodes() const
{
    QStringList codes;
    for (const QueueEntry& entry : m_queue)
        codes << entry.code;
    return codes;
}

QList<QByteArray> CommandZEQ02001::QueuedFrames() const
{
    QList<QByteArray> frames;
    for (const QueueEntry& entry : m_queue)
        frames << entry.frame;
    return frames;
}

QString CommandZEQ02001::HexByte(qint64 value)
{
    return lastHexDigits(value, 2);
}

QString CommandZEQ02001::HexWord(qint64 value)
{
    return lastHexDigits(value, 4);
}

void CommandZEQ02001::SetComPortNumber(quint8 port)
{
    m_comPortNumber = port;
}

LinkParameters CommandZEQ02001::ProtocolLinkParameters()
{
    LinkParameters p;
    p.bitrate = QStringLiteral("115200");
    p.parity = QStringLiteral("n");
    p.datalength = QStringLiteral("8");
    p.stopbitlength = QStringLiteral("1");
    p.rtsEnabled = false;
    p.dataType = 1;
    p.comEndword = QStringLiteral("\r");
    p.errorCom = QStringLiteral("ERR\r");
    p.mouseTime = 1000;
    p.timeoutTime = 50;
    p.timeoutLimitCount = 5;
    p.errorLimitCount = 20;
    p.bufferSizeIn = 32766;
    p.bufferSizeOut = 1024;
    return p;
}

void CommandZEQ02001::PortSet()
{
    if (DeviceLink* link = m_link)
        link->Port_Setting(m_comPortNumber, ProtocolLinkParameters());
}

void CommandZEQ02001::ComStart()
{
    if (DeviceLink* link = m_link)
        link->ComStart(QueuedFrames());
}

void CommandZEQ02001::ComStartOnQuietLine()
{
    if (DeviceLink* link = m_link)
        link->ComStartOnQuietLine(QueuedFrames());
}

void CommandZEQ02001::Port_Close()
{
    if (DeviceLink* link = m_link)
        link->Port_Close();
}

std::uint8_t CommandZEQ02001::operationUnit() const
{
    return m_unit ? *m_unit : m_core.TempMode();
}

void CommandZEQ02001::Com_Abort()
{
    m_unit.reset();
    m_doubtfulBlocks.clear();
    m_core.ProgressEnd();
    if (DeviceLink* link = m_link)
        link->ComEntryReset();
    m_core.Live().EndNow(LiveRecording::End::Failure);
}

