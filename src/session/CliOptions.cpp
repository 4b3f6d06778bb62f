#include "CliOptions.h"

CliOptions CliOptions::Parse(const QStringList& arguments, const QStringList& valueOptions)
{
    CliOptions options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (options.m_positional.isEmpty())
                options.m_firstPositionalIndex = i;
            options.m_positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString typed = equals >= 0 ? argument.left(equals) : argument;
        QString name = typed == QLatin1String("-h") ? QStringLiteral("help")
                                                    : typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        options.m_typed.insert(name, typed);
        if (equals >= 0) {
            options.m_options.insert(name, argument.mid(equals + 1));
            options.m_repeated[name].append(argument.mid(equals + 1));
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= arguments.size()) {
                options.m_errors.append(QStringLiteral("%1 needs a value").arg(typed));
            } else {
                options.m_options.insert(name, arguments[++i]);
                options.m_repeated[name].append(arguments[i]);
            }
        } else {
            options.m_options.insert(name, QString());
        }
    }
    return options;
}

QStringList CliOptions::Unknown(const QStringList& known) const
{
    QStringList unknown;
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it) {
        if (!known.contains(it.key()))
            unknown.append(m_typed.value(it.key()));
    }
    unknown.sort();
    return unknown;
}
