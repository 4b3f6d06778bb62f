#include "LoggerSession.h"

#include "CliOptions.h"

#include "AdapterHost.h"
#include "KelvarinSession.h"
#include "LinuxAdapterBackend.h"
#include "ManualAdapterBackend.h"
#include "SimLogger.h"
#include "SimModel.h"
#include "SimulatedAdapterBackend.h"

namespace {

// Something to show: an hour of records taken every 10 seconds, still recording.
constexpr int DemoRecords = 360;

} // namespace

const QStringList LoggerSession::OptionNames = {QStringLiteral("port"), QStringLiteral("demo")};

QString LoggerSession::OptionsHelp()
{
    return QStringLiteral(
        "  --port PATH       the logger is on this serial device, best named by its USB\n"
        "                    socket: /dev/serial/by-path/...; without --port and --demo\n"
        "                    the USB adapters are searched\n"
        "  --demo[=MODEL]    a simulated logger: KV710-TH (default), QY-710TH, KV810-TK\n"
        "                    or QY-810TK\n");
}

std::unique_ptr<LoggerSession> LoggerSession::Create(const CliOptions& options,
                                                     FrontEnd& frontEnd, QString& error)
{
    std::unique_ptr<LoggerSession> result(new LoggerSession);

    const bool demo = options.Has(QStringLiteral("demo"));
    const bool port = options.Has(QStringLiteral("port"));
    if (demo && port) {
        error = QStringLiteral("--port and --demo exclude each other");
        return nullptr;
    }

    std::unique_ptr<AdapterBackend> backend;
    if (demo) {
        QString modelName = options.Value(QStringLiteral("demo"));
        if (modelName.isEmpty())
            modelName = SimModelName(SimModel::KV710_TH);
        const std::optional<SimModel> model = SimModelFromName(modelName);
        if (!model) {
            error = QStringLiteral("unknown logger model \"%1\"").arg(modelName);
            return nullptr;
        }
        result->m_demoLogger = std::make_unique<SimLogger>(*model);
        if (!result->m_demoLogger->start()) {
            error = QStringLiteral("no pseudo-terminal for the simulated logger");
            return nullptr;
        }
        result->m_demoLogger->fillMemory(DemoRecords);
        result->m_demoLogger->state().recording = true;
        auto simulated = std::make_unique<SimulatedAdapterBackend>();
        simulated->addDevice(QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin (simulated)"), 1,
                             result->m_demoLogger.get());
        backend = std::move(simulated);
    } else if (port) {
        const QString path = options.Value(QStringLiteral("port"));
        if (path.isEmpty()) {
            error = QStringLiteral("--port needs a device path");
            return nullptr;
        }
        backend = std::make_unique<ManualAdapterBackend>(path);
    } else {
        backend = std::make_unique<LinuxAdapterBackend>();
    }

    result->m_host = std::make_unique<AdapterHost>(std::move(backend));
    result->m_session = std::make_unique<KelvarinSession>(*result->m_host, frontEnd);
    return result;
}

LoggerSession::~LoggerSession()
{
    m_session.reset();
}
