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
              "       kelvarin-cli COMMAND --help\n"
              "Every option of a command may stand before or after the command.\n\n"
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

QStringList ValueOptions(const Cli::Command& command)
{
    return command.valueOptions + CliSession::ValueOptionNames;
}

QStringList AllValueOptions()
{
    QStringList names;
    for (const Cli::Command& command : Cli::Commands())
        names << ValueOptions(command);
    return names;
}

const Cli::Command* CommandNamed(const QString& name)
{
    for (const Cli::Command& command : Cli::Commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The command word is the first argument that is neither an option nor the value of one of
// the command's options; `rest` gets the arguments before and after it. When two commands
// could be meant ("--name mode start"), the one whose options took a value is: its word
// stands further right. An option of another command before the word ("--unit F status")
// still leaves the command found, so that it names the option it does not know.
const Cli::Command* FindCommand(const QStringList& arguments, QStringList& rest)
{
    const Cli::Command* found = nullptr;
    qsizetype foundAt = -1;
    for (const Cli::Command& command : Cli::Commands()) {
        const qsizetype at = CliOptions::Parse(arguments, ValueOptions(command)).FirstPositionalIndex();
        if (at > foundAt && arguments[at] == command.name) {
            found = &command;
            foundAt = at;
        }
    }
    if (!found) {
        foundAt = CliOptions::Parse(arguments, AllValueOptions()).FirstPositionalIndex();
        if (foundAt >= 0)
            found = CommandNamed(arguments[foundAt]);
    }
    if (found) {
        rest = arguments;
        rest.removeAt(foundAt);
    }
    return found;
}

// What the command line holds when it names no command.
int RunWithoutCommand(const QStringList& arguments)
{
    const CliOptions options = CliOptions::Parse(arguments, AllValueOptions());
    const QString word = options.Positional().value(0);
    if (word == QLatin1String("help") || (word.isEmpty() && options.Has(QStringLiteral("help")))) {
        PrintUsage(CliOutput::Out());
        return Cli::ExitOk;
    }
    if (word.isEmpty() && options.Has(QStringLiteral("version"))) {
        CliOutput::Out() << "kelvarin-cli " << ApplicationStatus::GetAppVersion() << '\n';
        CliOutput::Out().flush();
        return Cli::ExitOk;
    }
    if (!arguments.isEmpty())
        CliOutput::Error(word.isEmpty() ? QStringLiteral("no command given")
                                        : QStringLiteral("unknown command \"%1\"").arg(word));
    PrintUsage(CliOutput::Err());
    return Cli::ExitUsage;
}

// Commands that draw need fonts and images, so they run a GUI application on the
// offscreen platform, which needs no display; the others stay core applications.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QStringList rest;
    const Cli::Command* command = FindCommand(arguments, rest);
    const bool draws = command
                       && (command->draws
                           || (!command->drawsWith.isEmpty()
                               && CliOptions::Parse(rest, ValueOptions(*command)).Has(command->drawsWith)));
    if (draws) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvarin-cli"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList rest;
    const Cli::Command* command = FindCommand(arguments, rest);
    if (!command)
        return RunWithoutCommand(arguments);
    const CliOptions options = CliOptions::Parse(rest, ValueOptions(*command));
    if (options.Has(QStringLiteral("help"))) {
        PrintCommandHelp(*command);
        return Cli::ExitOk;
    }
    return command->run(options);
}
