#pragma once

#include <QJsonObject>
#include <QString>
#include <QTextStream>

// Terminal output in UTF-8, whatever the locale says.
namespace CliOutput {

QTextStream& Out();
QTextStream& Err();

void PrintJson(const QJsonObject& object);
// A message text with its CR / CR LF line breaks as terminal line breaks.
QString Lines(QString text);

// "kelvarin-cli: <message>" on stderr.
void Error(const QString& message);

} // namespace CliOutput
