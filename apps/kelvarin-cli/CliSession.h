#pragma once

#include <QString>
#include <QStringList>

class CliOptions;

namespace CliSession {

// Options of every logger command: "--port PATH", "--demo[=MODEL]", "--timeout SECONDS" choose
// the logger, "--yes" / "--no" answer the questions the program asks.
inline const QStringList OptionNames = {QStringLiteral("port"), QStringLiteral("demo"),
                                        QStringLiteral("timeout"), QStringLiteral("yes"),
                                        QStringLiteral("no")};

// The logger options that take the next argument as their value ("--port PATH").
inline const QStringList ValueOptionNames = {QStringLiteral("port"), QStringLiteral("timeout")};

// Help lines of the logger options.
QString OptionsHelp();

// The limit of a whole command in milliseconds, from --timeout (default 120 s); -1 with
// `error` set when the value is no number of seconds.
int TimeLimitMs(const CliOptions& options, QString& error);

} // namespace CliSession
