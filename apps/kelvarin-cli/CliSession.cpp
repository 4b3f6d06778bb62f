#include "CliSession.h"

#include "CliOptions.h"

#include "LoggerSession.h"

namespace CliSession {
namespace {

const QStringList ValueOptions = {QStringLiteral("port"), QStringLiteral("timeout")};

bool IsSessionOption(const QString& argument)
{
    for (const QString& name : OptionNames) {
        const QString option = QStringLiteral("--") + name;
        if (argument == option || argument.startsWith(option + QLatin1Char('=')))
            return true;
    }
    return false;
}

// "--port" followed by a value becomes "--port=value".
QString Joined(const QStringList& arguments, qsizetype& i)
{
    const QString& argument = arguments[i];
    for (const QString& name : ValueOptions) {
        if (argument == QStringLiteral("--") + name && i + 1 < arguments.size())
            return argument + QLatin1Char('=') + arguments[++i];
    }
    return argument;
}

} // namespace

QStringList NormaliseArguments(const QStringList& arguments)
{
    QStringList leading;
    qsizetype i = 0;
    for (; i < arguments.size() && IsSessionOption(arguments[i]); ++i)
        leading << Joined(arguments, i);
    if (i >= arguments.size())
        return leading; // no command: leave the options for the usage check to reject
    QStringList result{arguments[i++]};
    result << leading;
    for (; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            result << arguments.mid(i);
            break;
        }
        result << Joined(arguments, i);
    }
    return result;
}

QString OptionsHelp()
{
    return QStringLiteral("Logger options (before or after the command):\n") + LoggerSession::OptionsHelp()
        + QStringLiteral(
              "  --timeout SECONDS give up when the logger has not answered within this time\n"
              "                    (default 120)\n"
              "  --yes, --no       the answer to a question of the program, such as whether to\n"
              "                    retry a connection (default --no)");
}

int TimeLimitMs(const CliOptions& options, QString& error)
{
    constexpr int DefaultLimitMs = 120000;
    if (!options.Has(QStringLiteral("timeout")))
        return DefaultLimitMs;
    bool ok = false;
    const double seconds = options.Value(QStringLiteral("timeout")).toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 86400) {
        error = QStringLiteral("--timeout needs a number of seconds");
        return -1;
    }
    return static_cast<int>(seconds * 1000);
}

} // namespace CliSession
