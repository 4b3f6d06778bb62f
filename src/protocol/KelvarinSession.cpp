#include "KelvarinSession.h"

#include "AdapterHost.h"
#include "FrontEnd.h"
#include "LiveRecording.h"
#include "LoggerCore.h"
#include "ThermistorTdkNtcg.h"
#include "ThermoCoupleKJis.h"

namespace {
constexpr int HardCheckIntervalMs = 100;
}

KelvarinSession::KelvarinSession(AdapterHost& host, FrontEnd& frontEnd, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_frontEnd(frontEnd)
    , m_core(std::make_unique<LoggerCore>(host, frontEnd))
{
    m_hardCheckTimer.setInterval(HardCheckIntervalMs);
    connect(&m_hardCheckTimer, &QTimer::timeout, this, [this] { m_core->detection().HardCheck(); });
}

KelvarinSession::KelvarinSession(FrontEnd& frontEnd, std::unique_ptr<AdapterBackend> backend,
                                 QObject* parent)
    : QObject(parent)
    , m_ownHost(std::make_unique<AdapterHost>(std::move(backend)))
    , m_host(*m_ownHost)
    , m_frontEnd(frontEnd)
    , m_core(std::make_unique<LoggerCore>(m_host, frontEnd))
{
    m_hardCheckTimer.setInterval(HardCheckIntervalMs);
    connect(&m_hardCheckTimer, &QTimer::timeout, this, [this] { m_core->detection().HardCheck(); });
}

KelvarinSession::~KelvarinSession()
{
    stop();
    m_core.reset();
}

void KelvarinSession::start()
{
    Thermistor_TDK_NTCG_Module::Thermistor_TableInit();
    ThermoCouple_K_JIS_Module::ThermoCouple_TableInit();

    AdapterDetection& detection = m_core->detection();
    CommandZEQ02001& protocol = m_core->protocol();
    detection.SetDetectionHooks({[this] { onConnect(); }, [this] { onDisconnect(); }});
    detection.AdapterInfo_INIT();
    detection.ConnectFlag_Clear();
    protocol.Protocol_Reset();
    protocol.SetModelName(QString());
    protocol.ResetEchoFailures();
    // Publishing the empty record also draws the panel with it.
    m_core->app().SetHardStatus(protocol.WorkingHardStatus());

    m_started = true;
    m_hardCheckTimer.start();
}

void KelvarinSession::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_hardCheckTimer.stop();
    m_core->engine().ComEntryReset();
    m_core->engine().Port_Close();
    AdapterDetection& detection = m_core->detection();
    detection.SetDetectionHooks({});
    detection.AdapterInfo_INIT();
    detection.ConnectFlag_Clear();
}

LoggerCore& KelvarinSession::core()
{
    return *m_core;
}

ApplicationCore& KelvarinSession::app()
{
    return m_core->app();
}

CommandControl& KelvarinSession::engine()
{
    return m_core->engine();
}

AdapterHost& KelvarinSession::host()
{
    return m_host;
}

AdapterBackend& KelvarinSession::backend()
{
    return m_host.backend();
}

void KelvarinSession::setPollInterval(int milliseconds)
{
    m_core->engine().setPollInterval(milliseconds);
}

void KelvarinSession::setHardCheckInterval(int milliseconds)
{
    m_hardCheckTimer.setInterval(milliseconds);
}

void KelvarinSession::onConnect()
{
    m_frontEnd.MainWindowSetEnabled(true);
    m_core->app().CommandModeStart(CommandZEQ02001::ModePortSearch);
}

void KelvarinSession::onDisconnect()
{
    CommandZEQ02001& protocol = m_core->protocol();
    protocol.Protocol_Reset();
    // The published copy is emptied too, so nothing reads the unplugged logger's status.
    m_core->app().SetHardStatus(protocol.WorkingHardStatus());
    m_core->app().Live().EndNow(LiveRecording::End::Failure);
    m_frontEnd.MainWindowSetEnabled(true);
}
