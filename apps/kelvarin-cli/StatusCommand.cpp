/*
 * Prints the logger's hard status for the status command, either as one JSON object or as the text
 * items that the logger commands share. StatusCommand checks the usage and opens a connection
 * through LoggerCommand::Connection. It then reads the status and the temperature mode from the
 * connected core and passes both to PrintStatus. The connection is held until the function
 * returns, so it is still open while the output is printed.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"
#include "LoggerCommand.h"

#include "ApplicationCore.h"
#include "DateTimeValue.h"
#include "HardStatus.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace Cli {
namespace {

QJsonValue SlotJson(const StatusValue& value)
{
    // Each slot kind maps to one JSON type. A DateTime slot holds a number that is formatted as a
    // date-time text rather than given as that number.
    switch (value.kind()) {
    case StatusValue::Kind::Empty:
        return QJsonValue::Null;
    case StatusValue::Kind::Number:
        return value.toDouble();
    case StatusValue::Kind::Text:
        return value.toText();
    case StatusValue::Kind::DateTime:
        return DateTimeValue::Format(value.toDouble(), u"yyyy/mm/dd hh:nn:ss");
    }
    // Reached only for a kind the switch does not list, so such a slot shows as null.
    return QJsonValue::Null;
}

void PrintStatus(const HardStatus& status, int tempMode, bool json)
{
    // The JSON form carries both the raw slots and the formatted texts, so a reader gets the
    // values without having to parse them back out of the texts.
    if (json) {
        QJsonArray slotValues;
        for (const StatusValue& value : status)
            slotValues.append(SlotJson(value));
        QJsonObject object;
        object.insert(QStringLiteral("slots"), slotValues);
        object.insert(QStringLiteral("texts"), QJsonArray::fromStringList(HardStatusText(status, tempMode)));
        CliOutput::PrintJson(object);
        return;
    }
    // The text form asks for every index from 0 to HardStatusTextCount - 1, so it shows all the
    // texts in that order.
    QList<int> items;
    for (int i = 0; i < HardStatusTextCount; ++i)
        items << i;
    LoggerCommand::PrintItems(status, tempMode, items);
}

} // namespace

int StatusCommand(const CliOptions& options)
{
    if (!LoggerCommand::CheckUsage(options, {QStringLiteral("json")}, 0,
                                   QStringLiteral("status [--json] [LOGGER OPTIONS]")))
        return ExitUsage;

    LoggerFrontEnd frontEnd(LoggerCommand::AnswerFrom(options));
    // Open receives exitCode by reference, and its value is what is returned when no connection
    // comes back. ExitFailure stands when Open leaves it unchanged.
    int exitCode = ExitFailure;
    const std::unique_ptr<LoggerCommand::Connection> connection =
        LoggerCommand::Connection::Open(options, frontEnd, exitCode);
    if (!connection)
        return exitCode;
    const ApplicationCore& core = connection->app();
    PrintStatus(core.GetHardStatus(), core.TempMode(), options.Has(QStringLiteral("json")));
    return ExitOk;
}

} // namespace Cli
