#include "CliOptions.h"

CliOptions CliOptions::Parse(const QStringList& arguments, const QStringList& valueOptions)
{
    CliOptions options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.m_positional.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = argument;
        if (name == QLatin1String("-h"))
            name = QStringLiteral("--help");
        name = name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            options.m_options.insert(name.left(equals), name.mid(equals + 1));
        } else if (valueOptions.contains(name)) {
            if (i + 1 >= arguments.size())
                options.m_errors.append(QStringLiteral("--%1 needs a value").arg(name));
            else
                options.m_options.insert(name, arguments[++i]);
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
            unknown.append(QStringLiteral("--") + it.key());
    }
    unknown.sort();
    return unknown;
}
