#include "KelvarinSession.h"

#include "AdapterBackend.h"
#include "AdapterDetection.h"
#include "ApplicationCore.h"
#include "CommandControl.h"
#include "CommandControlLink.h"
#include "CommandFrames.h"
#include "FrontEnd.h"
#include "ModeTable.h"
#include "Module_FT232R.h"
#include "PortSearch.h"
#include "ProtocolZEQ02001.h"
#include "StatusRecord.h"
#include "ThermistorTdkNtcg.h"
#include "ThermoCoupleKJis.h"

namespace {
constexpr int HardCheckIntervalMs = 100;
}

KelvarinSession::KelvarinSession(FrontEnd& frontEnd, std::unique_ptr<AdapterBackend> backend,
                                 QObject* parent)
    : QObject(parent)
    , m_frontEnd(frontEnd)
    , m_backend(std::move(backend))
    , m_engine(std::make_unique<CommandControl>())
    , m_link(std::make_unique<CommandControlLink>(*m_engine))
    , m_protocol(std::make_unique<ProtocolZEQ02001>())
{
    m_hardCheckTimer.setInterval(HardCheckIntervalMs);
    connect(&m_hardCheckTimer, &QTimer::timeout, this, [] { ApplicationStatus::HardCheck(); });
    m_engine->setRunEndedHandler(
        [](const QStringList& replies) { ApplicationStatus::CommandModeEnd(replies); });
}

KelvarinSession::~KelvarinSession()
{
    stop();
}

void KelvarinSession::start()
{
    Thermistor_TDK_NTCG_Module::Thermistor_TableInit();
    ThermoCouple_K_JIS_Module::ThermoCouple_TableInit();

    Module_FT232R::SetBackend(m_backend.get());
    ApplicationStatus::SetFrontEnd(&m_frontEnd);
    ApplicationStatus::SetCommandEngine(m_engine.get());
    ApplicationStatus::RegisterDeviceProtocol(
        QString::fromLatin1(ApplicationStatus::DrivenDeviceType), m_protocol.get());
    ApplicationStatus::SetDeviceTypeSource([] { return ApplicationStatus::GetAdapterType(); });
    CommandZEQ02001::SetDeviceLink(m_link.get());
    ApplicationStatus::SetPortCloser([] { CommandZEQ02001::Port_Close(); });
    ApplicationStatus::SetDetectionHooks({[this] { onConnect(); }, [this] { onDisconnect(); }});

    ApplicationStatus::AdapterInfo_INIT();
    ApplicationStatus::ConnectFlag_Clear();
    CommandZEQ02001::Protocol_Reset();
    CommandZEQ02001::SetModelName(QString());
    CommandZEQ02001::ResetEchoFailures();
    // Publishing the empty record also draws the panel with it.
    ApplicationStatus::SetHardStatus(CommandZEQ02001::WorkingHardStatus());

    m_started = true;
    m_hardCheckTimer.start();
}

void KelvarinSession::stop()
{
    if (!m_started)
        return;
    m_started = false;
    m_hardCheckTimer.stop();
    m_engine->ComEntryReset();
    m_engine->Port_Close();
    ApplicationStatus::SetDetectionHooks({});
    ApplicationStatus::SetPortCloser({});
    CommandZEQ02001::SetDeviceLink(nullptr);
    ApplicationStatus::SetDeviceTypeSource({});
    ApplicationStatus::RegisterDeviceProtocol(
        QString::fromLatin1(ApplicationStatus::DrivenDeviceType), nullptr);
    ApplicationStatus::SetCommandEngine(nullptr);
    ApplicationStatus::SetFrontEnd(nullptr);
    Module_FT232R::SetBackend(nullptr);
    ApplicationStatus::AdapterInfo_INIT();
    ApplicationStatus::ConnectFlag_Clear();
}

CommandControl& KelvarinSession::engine()
{
    return *m_engine;
}

AdapterBackend& KelvarinSession::backend()
{
    return *m_backend;
}

void KelvarinSession::setPollInterval(int milliseconds)
{
    m_engine->setPollInterval(milliseconds);
}

void KelvarinSession::setHardCheckInterval(int milliseconds)
{
    m_hardCheckTimer.setInterval(milliseconds);
}

void KelvarinSession::onConnect()
{
    m_frontEnd.MainWindowSetEnabled(true);
    ApplicationStatus::CommandModeStart(CommandZEQ02001::ModePortSearch);
}

void KelvarinSession::onDisconnect()
{
    CommandZEQ02001::Protocol_Reset();
    // The published copy is emptied too, so nothing reads the unplugged logger's status.
    ApplicationStatus::SetHardStatus(CommandZEQ02001::WorkingHardStatus());
    if (DataWindow* realWindow = ApplicationStatus::GetRealDataForm())
        realWindow->RealEnd();
    m_frontEnd.MainWindowSetEnabled(true);
}
