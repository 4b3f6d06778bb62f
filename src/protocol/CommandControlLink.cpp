#include "CommandControlLink.h"

#include "AdapterDetection.h"
#include "CommandControl.h"

CommandControlLink::CommandControlLink(CommandControl& engine, AdapterDetection& detection)
    : m_engine(engine)
    , m_detection(detection)
{
}

void CommandControlLink::Port_Setting(quint8& portNumber, const LinkParameters& p)
{
    m_engine.Port_Setting(portNumber, p.bitrate, p.parity, p.datalength, p.stopbitlength,
                          p.rtsEnabled, p.dataType, p.comEndword, p.errorCom, p.mouseTime,
                          p.timeoutTime, p.timeoutLimitCount, p.errorLimitCount, p.bufferSizeIn,
                          p.bufferSizeOut);
}

void CommandControlLink::ComStart(const QList<QByteArray>& commands)
{
    m_engine.ComStart(commands);
}

void CommandControlLink::ComStartOnQuietLine(const QList<QByteArray>& commands)
{
    m_engine.ComStartOnQuietLine(commands);
}

void CommandControlLink::ComEndAfterCurrent()
{
    m_engine.ComEndAfterCurrent();
}

void CommandControlLink::ComEntryReset()
{
    m_engine.ComEntryReset();
}

void CommandControlLink::Port_Close()
{
    m_engine.Port_Close();
}

qint32 CommandControlLink::GetComPortNumber()
{
    return m_detection.GetComPortNumber();
}

void CommandControlLink::Adapter_ResetPulse()
{
    m_detection.Adapter_ResetPulse();
}
