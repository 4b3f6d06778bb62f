#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The arguments of a command: "--name" and "--name=value" options, "--name value" for options
// declared as taking a value, and positional arguments. "--" ends the options.
class CliOptions {
public:
    static CliOptions Parse(const QStringList& arguments, const QStringList& valueOptions = {});

    const QStringList& Positional() const { return m_positional; }
    // Where the first positional argument stands in the parsed arguments; -1 when there is none.
    qsizetype FirstPositionalIndex() const { return m_firstPositionalIndex; }
    bool Has(const QString& name) const { return m_options.contains(name); }
    QString Value(const QString& name) const { return m_options.value(name); }
    // Every value of an option that may be given more than once, in the order given.
    QStringList Values(const QString& name) const { return m_repeated.value(name); }
    // Options given that are not in `known`, as they were typed ("-x", "--frob"), and an
    // option declared with a value given without one.
    QStringList Unknown(const QStringList& known) const;
    const QStringList& Errors() const { return m_errors; }

private:
    QStringList m_positional;
    qsizetype m_firstPositionalIndex = -1;
    QHash<QString, QString> m_options;
    QHash<QString, QStringList> m_repeated;
    QHash<QString, QString> m_typed; // option name -> as typed, without its "=value"
    QStringList m_errors;
};
