/*
 * Gives stdout and stderr one static QTextStream each, always set to UTF-8. The writing helpers
 * flush after writing, so output appears in call order.
 */
#include "CliOutput.h"

#include <QJsonDocument>
#include <cstdio>

namespace CliOutput {

QTextStream& Out()
{
    static QTextStream stream(stdout);
    stream.setEncoding(QStringConverter::Utf8);
    return stream;
}

QTextStream& Err()
{
    static QTextStream stream(stderr);
    stream.setEncoding(QStringConverter::Utf8);
    return stream;
}

void PrintJson(const QJsonObject& object)
{
    Out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
    Out().flush();
}

QString Lines(QString text)
{
    // CR LF is replaced first so it becomes one break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void Error(const QString& message)
{
    Err() << "kelvarin-cli: " << message << '\n';
    Err().flush();
}

} // namespace CliOutput
