/*
 * Turns --limit N=LOW:HIGH options into per-channel limits and applies them to a data set.
 * ParseLimitOptions runs ParseLimit on each value and fills a map keyed by the 1-based channel.
 * ApplyLimits then checks each channel against the data's channel count and stores the limits at
 * the 0-based index.
 */
#include "CliLimits.h"

#include "CliOptions.h"
#include "DataSet.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace Cli {
namespace {

std::optional<double> LimitEnd(const QString& text, bool& ok)
{
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const double value = text.toDouble(&number);
    // `ok` accumulates over both ends, so one bad end fails the whole limit; an empty end means no
    // limit there and leaves `ok` as it was.
    ok = ok && number && std::isfinite(value);
    return value;
}

struct LimitArgument {
    int channel = 0; // 1-based
    ChannelLimits limits;
};

// "N=LOW:HIGH" with LOW or HIGH possibly empty; nothing for any other text.
std::optional<LimitArgument> ParseLimit(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})=([^:]*):([^:]*)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = true;
    LimitArgument argument;
    argument.channel = match.captured(1).toInt();
    argument.limits.low = LimitEnd(match.captured(2).trimmed(), ok);
    argument.limits.high = LimitEnd(match.captured(3).trimmed(), ok);
    // E.g. "1=:8" gives channel 1 with only a high of 8, while "0=2:8", "1=9:2" and "1=a:8" are
    // refused.
    if (!ok || argument.channel < 1 || argument.limits.IsEmpty()
        || (argument.limits.low && argument.limits.high && *argument.limits.low > *argument.limits.high))
        return std::nullopt;
    return argument;
}

} // namespace

bool ParseLimitOptions(const CliOptions& options, LimitOptions& limits, QString& error)
{
    for (const QString& text : options.Values(QStringLiteral("limit"))) {
        const std::optional<LimitArgument> limit = ParseLimit(text);
        if (!limit) {
            error = QStringLiteral("--limit %1: write N=LOW:HIGH, e.g. 1=2:8 or 1=:8, with LOW at most HIGH").arg(text);
            return false;
        }
        // A repeated channel is an error rather than the later value winning.
        if (limits.contains(limit->channel)) {
            error = QStringLiteral("--limit names channel %1 twice").arg(limit->channel);
            return false;
        }
        limits[limit->channel] = limit->limits;
    }
    return true;
}

bool ApplyLimits(const LimitOptions& limits, DataSet& data, QString& error)
{
    for (const auto& [channel, limit] : limits) {
        // With two channels in the file, channel 3 fails; channel N otherwise lands at index N-1.
        if (static_cast<std::size_t>(channel) > data.channels.size()) {
            error = QStringLiteral("--limit %1=...: the file has channels 1-%2").arg(channel).arg(data.channels.size());
            return false;
        }
        data.channels[static_cast<std::size_t>(channel) - 1].limits = limit;
    }
    return true;
}

} // namespace Cli
