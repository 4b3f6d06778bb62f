/*
 * Reads and writes the per-channel limits and the activation energy in the application's settings,
 * in the "Limits" section. Limits are keyed by the recording's recognition name and the channel's
 * family, kept as "low:high" text in Celsius, and converted to and from Fahrenheit for Fahrenheit
 * kinds. Initial prefers remembered limits; for a downloaded temperature channel without them it
 * takes the device status's alarm limits that are switched on, and otherwise leaves both ends
 * unset.
 */
#include "LimitSettings.h"

#include "DataFormSupport.h"
#include "DataSet.h"
#include "RangeFigures.h"
#include "Settings.h"

#include <QUrl>
#include <cmath>

namespace LimitSettings {
namespace {

constexpr char Section[] = "Limits";
constexpr char ActivationEnergyKey[] = "ActivationEnergy";

// Both dew point kinds share one family, so a channel's Celsius and Fahrenheit forms share one
// key; every kind other than humidity and dew point counts as temperature.
QString Family(int kind)
{
    if (kind == DataFormSupport::KindHumidity)
        return QStringLiteral("Humidity");
    if (kind == DataFormSupport::KindDewPointC || kind == DataFormSupport::KindDewPointF)
        return QStringLiteral("DewPoint");
    return QStringLiteral("Temperature");
}

QString KeyOf(const DataSet& data, int kind)
{
    const QString name = data.hard_stat[StatusSlot::RecognitionName].toText();
    // A blank name gives no key, so such a recording neither reads nor stores limits.
    if (name.trimmed().isEmpty())
        return {};
    // Names in older files may hold anything, the key separator included.
    return QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('_') + Family(kind);
}

std::optional<double> Convert(std::optional<double> value, double (*convert)(double))
{
    if (!value)
        return std::nullopt;
    return RangeFigures::Shown(convert(*value));
}

std::optional<double> ParseEnd(const QString& text, bool& ok)
{
    const QString trimmed = text.trimmed();
    // An empty end is an unset limit and leaves ok as it was; text that is not a finite number
    // clears ok.
    if (trimmed.isEmpty())
        return std::nullopt;
    bool number = false;
    const double value = trimmed.toDouble(&number);
    ok = ok && number && std::isfinite(value);
    return value;
}

std::optional<double> AlarmValue(const HardStatus& status, StatusSlot switchSlot, StatusSlot valueSlot)
{
    // Only an alarm switched on with a numeric value gives a limit.
    if (status[switchSlot].toInt() != StatusWord::On || !status[valueSlot].isNumber())
        return std::nullopt;
    return status[valueSlot].toDouble();
}

ChannelLimits InitialOf(const DataSet& data, int kind)
{
    ChannelLimits limits;
    const bool fahrenheit = DataFormSupport::IsFahrenheitKind(kind);
    const QString key = KeyOf(data, kind);
    const QString stored = key.isEmpty() ? QString() : Settings::Read(QString::fromLatin1(Section), key);
    // Remembered limits are in Celsius and are converted for a Fahrenheit kind.
    if (const std::optional<ChannelLimits> remembered = FromText(stored); remembered && !stored.isEmpty()) {
        limits = *remembered;
        if (fahrenheit) {
            limits.low = Convert(limits.low, DataFormSupport::CelsiusToFahrenheit);
            limits.high = Convert(limits.high, DataFormSupport::CelsiusToFahrenheit);
        }
    } else if (data.data_form_type == DataFormDownload && DataFormSupport::IsTemperatureKind(kind)) {
        // The status holds separate Celsius and Fahrenheit alarm values, so the slot matching the
        // kind is read without conversion.
        limits.high = AlarmValue(data.hard_stat, StatusSlot::UpperAlarmSwitch,
                                 fahrenheit ? StatusSlot::UpperLimitF : StatusSlot::UpperLimitC);
        limits.low = AlarmValue(data.hard_stat, StatusSlot::LowerAlarmSwitch,
                                fahrenheit ? StatusSlot::LowerLimitF : StatusSlot::LowerLimitC);
    }
    return limits;
}

} // namespace

std::vector<ChannelLimits> Initial(const DataSet& data)
{
    std::vector<ChannelLimits> limits;
    for (const ChannelData& channel : data.channels)
        limits.push_back(InitialOf(data, static_cast<int>(channel.view.kind)));
    return limits;
}

std::vector<ChannelLimits> Initial(const DataSet& data, int tempMode)
{
    std::vector<ChannelLimits> limits;
    for (const ChannelData& channel : data.channels)
        limits.push_back(InitialOf(data, static_cast<int>(DataFormSupport::KindInTempMode(channel.view.kind, tempMode))));
    return limits;
}

void Remember(const DataSet& data, const std::vector<ChannelLimits>& limits)
{
    // Pairs channels with limits up to the shorter of the two lists.
    for (std::size_t i = 0; i < data.channels.size() && i < limits.size(); ++i) {
        const int kind = static_cast<int>(data.channels[i].view.kind);
        const QString key = KeyOf(data, kind);
        if (key.isEmpty())
            continue;
        // Converted back to Celsius, so stored limits read the same in either unit.
        ChannelLimits celsius = limits[i];
        if (DataFormSupport::IsFahrenheitKind(kind)) {
            celsius.low = Convert(celsius.low, DataFormSupport::FahrenheitToCelsius);
            celsius.high = Convert(celsius.high, DataFormSupport::FahrenheitToCelsius);
        }
        Settings::Write(QString::fromLatin1(Section), key, ToText(celsius));
    }
}

double ActivationEnergy()
{
    bool ok = false;
    const double stored = Settings::Read(QString::fromLatin1(Section), QString::fromLatin1(ActivationEnergyKey)).toDouble(&ok);
    // A missing, unparsable, zero, negative or non-finite value gives
    // RangeFigures::DefaultActivationEnergy.
    return ok && stored > 0.0 && std::isfinite(stored) ? stored : RangeFigures::DefaultActivationEnergy;
}

void SetActivationEnergy(double kilojoulesPerMole)
{
    Settings::Write(QString::fromLatin1(Section), QString::fromLatin1(ActivationEnergyKey),
                    QString::number(kilojoulesPerMole, 'g', 15));
}

QString ToText(const ChannelLimits& limits)
{
    const auto end = [](std::optional<double> value) {
        return value ? QString::number(*value, 'g', 15) : QString();
    };
    // An unset end writes as nothing; low 2 with no high gives "2:".
    return end(limits.low) + QLatin1Char(':') + end(limits.high);
}

std::optional<ChannelLimits> FromText(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Exactly one colon is required: "2:8" parses, while "2" and "1:2:3" give nullopt.
    if (colon < 0 || text.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return std::nullopt;
    bool ok = true;
    ChannelLimits limits;
    limits.low = ParseEnd(text.left(colon), ok);
    limits.high = ParseEnd(text.mid(colon + 1), ok);
    // ":" gives limits with neither end set; "8:2" is rejected, as its low lies above its high.
    if (!ok || (limits.low && limits.high && *limits.low > *limits.high))
        return std::nullopt;
    return limits;
}

} // namespace LimitSettings
