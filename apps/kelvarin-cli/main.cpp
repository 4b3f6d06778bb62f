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

} // namespace

int main(int argc, char** argv)
{
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const QStringList arguments = CliSession::NormaliseArguments(given);

    // A painting command needs fonts but no display.
    const Cli::Command* found = Cli::FindCommand(arguments.value(0));
    std::unique_ptr<QCoreApplication> app;
    if (found && found->paints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kelvarin-cli"));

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

    if (found) {
        const CliOptions options = CliOptions::Parse(arguments.mid(1), found->valueOptions);
        if (options.Has(QStringLiteral("help"))) {
            PrintCommandHelp(*found);
            return Cli::ExitOk;
        }
        return found->run(options);
    }

    CliOutput::Error(QStringLiteral("unknown command \"%1\"").arg(first));
    PrintUsage(CliOutput::Err());
    return Cli::ExitUsage;
}
