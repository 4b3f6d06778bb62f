/*
 * Supplies the help text and the time limit shared by the logger commands.
 */
#include "CliSession.h"

#include "CliOptions.h"

#include "LoggerSession.h"

namespace CliSession {
QString OptionsHelp()
{
    // The logger-selection help comes from LoggerSession, followed by the two options read here.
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
    // Values above 0 and up to 86400 s (a day) are taken, so the milliseconds fit an int; e.g. 2.5
    // gives 2500, and fractions of a millisecond are cut off.
    if (!ok || seconds <= 0 || seconds > 86400) {
        error = QStringLiteral("--timeout needs a number of seconds");
        return -1;
    }
    return static_cast<int>(seconds * 1000);
}

} // namespace CliSession
