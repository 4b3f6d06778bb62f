#include "LoggerCore.h"

#include "AdapterHost.h"

LoggerCore::LoggerCore(AdapterHost& host, FrontEnd& frontEnd)
    : m_app(frontEnd)
    , m_detection(host)
    , m_engine(host.ports())
    , m_link(m_engine, m_detection)
    , m_protocol(m_app, &m_link)
{
    m_engine.setRunEndedHandler([this](const QStringList& replies) { m_app.CommandModeEnd(replies); });
    m_app.SetCommandEngine(&m_engine);
    m_app.RegisterDeviceProtocol(QString::fromLatin1(ApplicationStatus::DrivenDeviceType), &m_protocol);
    m_app.SetDeviceTypeSource([this] { return m_detection.GetAdapterType(); });
    m_app.SetPortCloser([this] { m_protocol.Port_Close(); });
}

LoggerCore::~LoggerCore()
{
    m_engine.setRunEndedHandler({});
    m_engine.ComEntryReset();
    m_engine.Port_Close();
}
