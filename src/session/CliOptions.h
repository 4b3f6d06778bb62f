#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The arguments after the command name: "--name" and "--name=value" options, "--name value"
// for options declared as taking a value, and positional arguments. "--" ends the options.
class CliOptions {
public:
    static CliOptions Parse(const QStringList& arguments, const QStringList& valueOptions = {});

    const QStringList& Positional() const { return m_positional; }
    bool Has(const QString& name) const { return m_options.contains(name); }
    QString Value(const QString& name) const { return m_options.value(name); }
    // Options given that are not in `known`, and an option declared with a value given
    // without one.
    QStringList Unknown(const QStringList& known) const;
    const QStringList& Errors() const { return m_errors; }

private:
    QStringList m_positional;
    QHash<QString, QString> m_options;
    QStringList m_errors;
};
