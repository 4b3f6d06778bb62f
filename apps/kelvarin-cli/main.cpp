#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "CliSession.h"

#include "ApplicationStatus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace {

void PrintUsage(QTextStream& stream)
{
    stream << "Usage: kelvarin-cli COMMAND [ARGUMENTS]\n"
              "       kelvarin-cli COMMAND --help\n\n"
              "Commands:\n";
    for (const Cli::Command& command : Cli::Commands())
        stream << "  " << (command.name + QLatin1Char(' ') + command.arguments).leftJustified(28) << ' '
               << command.summary << '\n';
    stream << "\nOptions:\n"
              "  --help     show this help\n"
              "  --version  show the program version\n\n"
           << CliSession::OptionsHelp() << '\n';
    stream.flush();
}

void PrintCommandHelp(const Cli::Command& command)
{
    QTextStream& out = CliOutput::Out();
    out << "Usage: kelvarin-cli " << command.name << ' ' << command.arguments << "\n\n"
        << command.summary << '\n' << command.help << '\n';
    out.flush();
}

// Commands that draw need fonts and images, so they run a GUI application on the
// offscreen platform, which needs no display; the others stay core applications.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QStringList arguments = CliSession::NormaliseArguments(raw);
    for (const Cli::Command& command : Cli::Commands()) {
        if (command.draws && !arguments.isEmpty() && command.name == arguments.front()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvarin-cli"));

    const QStringList arguments = CliSession::NormaliseArguments(QCoreApplication::arguments().mid(1));
    if (arguments.isEmpty()) {
        PrintUsage(CliOutput::Err());
        return Cli::ExitUsage;
    }
    const QString& first = arguments.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        PrintUsage(CliOutput::Out());
        return Cli::ExitOk;
    }
    if (first == QLatin1String("--version")) {
        CliOutput::Out() << "kelvarin-cli " << ApplicationStatus::GetAppVersion() << '\n';
        CliOutput::Out().flush();
        return Cli::ExitOk;
    }

    for (const Cli::Command& command : Cli::Commands()) {
        if (command.name != first)
            continue;
        const CliOptions options = CliOptions::Parse(arguments.mid(1), command.valueOptions);
        if (options.Has(QStringLiteral("help"))) {
            PrintCommandHelp(command);
            return Cli::ExitOk;
        }
        return command.run(options);
    }

    CliOutput::Error(QStringLiteral("unknown command \"%1\"").arg(first));
    PrintUsage(CliOutput::Err());
    return Cli::ExitUsage;
}
