#include "CommandZEQ02001.h"

#include "DataFormSupport.h"
#include "DateTimeValue.h"
#include "Sensirion.h"

#include <cmath>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

bool flagOn(QStringView field)
{
    return field.left(2) == u"01";
}

StatusValue number(double value)
{
    return StatusValue::number(value);
}

// Six hex bytes: two-digit year, month, day, hour, minute, second.
std::optional<double> dateOf(QStringView field)
{
    using Protocol = CommandZEQ02001;
    const auto year = Protocol::HexAt(field, 1, 2);
    const auto month = Protocol::HexAt(field, 3, 2);
    const auto day = Protocol::HexAt(field, 5, 2);
    const auto hour = Protocol::HexAt(field, 7, 2);
    const auto minute = Protocol::HexAt(field, 9, 2);
    const auto second = Protocol::HexAt(field, 11, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    if (*year >= 100 || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23
        || *minute > 59 || *second > 59)
        return std::nullopt;
    // A 31st of a short month would silently become a day of the next month.
    if (!DateTimeValue::IsValidDate(2000 + *year, *month, *day))
        return std::nullopt;
    return DateTimeValue::FromParts(2000 + *year, *month, *day, *hour, *minute, *second);
}


using Decoder = bool (CommandZEQ02001::*)(QStringView);

Decoder decoderOf(const QString& code)
{
    static const struct {
        const char* code;
        Decoder decoder;
    } decoders[] = {
        {"00", &CommandZEQ02001::Reply_ModelVersion},
        {"02", &CommandZEQ02001::Reply_Clock},
        {"12", &CommandZEQ02001::Reply_RecInterval},
        {"13", &CommandZEQ02001::Reply_RecStartTime},
        {"15", &CommandZEQ02001::Reply_Reserve},
        {"1A", &CommandZEQ02001::Reply_AlarmUpper},
        {"1B", &CommandZEQ02001::Reply_AlarmLower},
        {"23", &CommandZEQ02001::Reply_DataCount},
        {"42", &CommandZEQ02001::Reply_State},
        {"44", &CommandZEQ02001::Reply_LoopState},
        {"45", &CommandZEQ02001::Reply_Battery},
        {"47", &CommandZEQ02001::Reply_RecoName},
        {"49", &CommandZEQ02001::Reply_DownloadFlag},
        {"50", &CommandZEQ02001::Reply_RecMode},
    };
    for (const auto& entry : decoders) {
        if (code == QLatin1String(entry.code))
            return entry.decoder;
    }
    return nullptr;
}

// Visual Basic's Split on a blank: consecutive blanks give empty tokens.
QStringList blankTokens(const QString& reply)
{
    QString trimmed = reply;
    while (trimmed.startsWith(QLatin1Char(' ')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    return trimmed.split(QLatin1Char(' '));
}

} // namespace

bool CommandZEQ02001::alarm(QStringView field, StatusSlot switchSlot, StatusSlot celsiusSlot,
                            StatusSlot fahrenheitSlot)
{
    if (field.contains(u"ERR\r") || IsThermocoupleModel(ModelName()))
        return false;
    const auto word = HexAt(field, 1, 4);
    if (!word)
        return false;
    constexpr int AlarmOn = 0x8000;
    m_hardStatus[switchSlot] = number((*word & AlarmOn) ? StatusWord::On : StatusWord::Off);
    if (field.left(4) == u"0000")
        return true;
    const double celsius = SENSIRION::TempConvert(*word & ~AlarmOn);
    m_hardStatus[celsiusSlot] = number(std::floor(celsius + 0.5));
    m_hardStatus[fahrenheitSlot] =
        number(std::floor(DataFormSupport::CelsiusToFahrenheit(celsius) + 0.5));
    return true;
}

void CommandZEQ02001::HardStatus_INIT()
{
    m_hardStatus = HardStatus{};
}

void CommandZEQ02001::Protocol_Reset()
{
    HardStatus_INIT();
}

void CommandZEQ02001::SetModelName(const QString& model)
{
    m_modelName = model;
}

bool CommandZEQ02001::IsThermocoupleModel(const QString& model)
{
    return model == QLatin1String(ModelKV810TK) || model == QLatin1String(ModelQY810TK);
}

bool CommandZEQ02001::IsHumidityModel(const QString& model)
{
    return model == QLatin1String(ModelKV710TH) || model == QLatin1String(ModelQY710TH);
}

std::optional<int> CommandZEQ02001::HexAt(QStringView field, int position, int count)
{
    if (position < 1 || count < 1 || position - 1 + count > field.size())
        return std::nullopt;
    int value = 0;
    for (const QChar c : field.mid(position - 1, count)) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool CommandZEQ02001::Reply_Parse(const QString& code, QString& reply)
{
    const QStringList tokens = blankTokens(reply);
    reply = tokens.size() >= 2 ? tokens.at(1) : tokens.value(0);
    const Decoder decoder = decoderOf(code);
    return decoder && (this->*decoder)(reply);
}

qint32 CommandZEQ02001::Reply_HexValue(const QString& reply)
{
    const QStringList tokens = blankTokens(reply);
    if (tokens.size() < 2)
        return 0;
    QStringView token = tokens.at(1);
    const qsizetype cr = token.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        token = token.left(cr);
    if (token.isEmpty() || token.size() > 8)
        return 0;
    quint32 value = 0;
    for (const QChar c : token) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<quint32>(digit);
    }
    return static_cast<qint32>(value);
}

bool CommandZEQ02001::Reply_ModelVersion(QStringView field)
{
    static const struct {
        const char* model;
        int shortestInterval;
    } models[] = {
        {ModelKV810TK, 5},
        {ModelKV710TH, 2},
        {ModelQY810TK, 5},
        {ModelQY710TH, 2},
    };
    QString model;
    int shortest = 0;
    qsizetype after = -1;
    for (const auto& candidate : models) {
        const QLatin1String name(candidate.model);
        const qsizetype at = field.indexOf(name);
        if (at >= 0) {
            model = name;
            shortest = candidate.shortestInterval;
            after = at + name.size();
        }
    }
    if (after < 0)
        return false;
    const QStringView version = field.mid(after);
    const auto major = HexAt(version, 1, 1);
    const auto minor = HexAt(version, 2, 1);
    if (!major || !minor)
        return false;
    m_hardStatus[StatusSlot::Model] = StatusValue::text(model);
    m_hardStatus[StatusSlot::Firmware] =
        StatusValue::text(QStringLiteral("v%1.%2").arg(*major).arg(*minor, 2, 10, QLatin1Char('0')));
    m_hardStatus[StatusSlot::ShortestInterval] = number(shortest);
    SetModelName(model);
    return true;
}

bool CommandZEQ02001::Reply_Clock(QStringView field)
{
    const auto date = dateOf(field);
    if (!date)
        return false;
    m_hardStatus[StatusSlot::LoggerClock] = StatusValue::dateTime(*date);
    return true;
}

bool CommandZEQ02001::Reply_RecStartTime(QStringView field)
{
    auto date = dateOf(field);
    if (!date)
        return false;
    // The thermocouple loggers report their start one second late.
    if (IsThermocoupleModel(ModelName()))
        *date -= DateTimeValue::OneSecond;
    m_hardStatus[StatusSlot::RecordingStart] = StatusValue::dateTime(*date);
    return true;
}

bool CommandZEQ02001::Reply_RecInterval(QStringView field)
{
    const auto value = HexAt(field, 3, 2);
    if (!value || *value < 1 || *value > 255)
        return false;
    m_hardStatus[StatusSlot::IntervalUnit] = number(flagOn(field) ? StatusWord::Minutes : StatusWord::Seconds);
    m_hardStatus[StatusSlot::IntervalValue] = number(*value);
    return true;
}

bool CommandZEQ02001::Reply_Reserve(QStringView field)
{
    const auto day = HexAt(field, 1, 2);
    const auto hour = HexAt(field, 3, 2);
    const auto minute = HexAt(field, 5, 2);
    const auto value = HexAt(field, 9, 2);
    if (!day || !hour || !minute || !value || *day < 1 || *day > 31 || *hour > 23
        || *minute > 59 || *value < 1 || *value > 255)
        return false;
    // Only day of month, hour and minute count; January holds every day 1..31.
    m_hardStatus[StatusSlot::ReservedStart] =
        StatusValue::dateTime(DateTimeValue::FromParts(1900, 1, *day, *hour, *minute));
    m_hardStatus[StatusSlot::ReservedIntervalUnit] = number(field.mid(6, 2) == u"01" ? StatusWord::Minutes : StatusWord::Seconds);
    m_hardStatus[StatusSlot::ReservedIntervalValue] = number(*value);
    return true;
}

bool CommandZEQ02001::Reply_AlarmUpper(QStringView field)
{
    return alarm(field, StatusSlot::UpperAlarmSwitch, StatusSlot::UpperLimitC, StatusSlot::UpperLimitF);
}

bool CommandZEQ02001::Reply_AlarmLower(QStringView field)
{
    return alarm(field, StatusSlot::LowerAlarmSwitch, StatusSlot::LowerLimitC, StatusSlot::LowerLimitF);
}

bool CommandZEQ02001::Reply_DataCount(QStringView field)
{
    const auto word = HexAt(field, 1, 4);
    // The memory holds at most 15000 records; more would make the download read past it.
    if (!word || *word / 4 > LoggerMemoryRecords)
        return false;
    m_hardStatus[StatusSlot::RecordCount] = number(*word / 4);
    m_hardStatus[StatusSlot::WritePosition] = number(*word / 4);
    return true;
}

bool CommandZEQ02001::Reply_State(QStringView field)
{
    const auto bits = HexAt(field, 1, 2);
    if (!bits)
        return false;
    int recording = 0;
    switch (*bits & 0x03) {
    case 0:
        recording = StatusWord::Stopped;
        break;
    case 1:
        recording = StatusWord::Recording;
        break;
    case 2:
        recording = StatusWord::Paused;
        break;
    default:
        return false;
    }
    m_hardStatus[StatusSlot::RecordingState] = number(recording);
    m_hardStatus[StatusSlot::ReservationState] = number((*bits & 0x04) ? StatusWord::Reserved : StatusWord::NoReservation);
    m_hardStatus[StatusSlot::BatteryState] = number((*bits & 0x08) ? StatusWord::VoltageLow : StatusWord::BatteryNormal);
    m_hardStatus[StatusSlot::AbnormalEnd] = number((*bits & 0x10) ? StatusWord::BatteryAbnormalEnd : StatusWord::NoAbnormality);
    return true;
}

bool CommandZEQ02001::Reply_LoopState(QStringView field)
{
    auto wraps = HexAt(field, 3, 2);
    if (!wraps)
        return false;
    if (*wraps > 4)
        wraps = 0;
    if (flagOn(field)) {
        m_hardStatus[StatusSlot::StoredMode] = number(StatusWord::Loop);
    } else {
        m_hardStatus[StatusSlot::StoredMode] = number(StatusWord::OneTime);
        wraps = 0;
    }
    m_hardStatus[StatusSlot::LoopWrapCount] = number(*wraps);
    return true;
}

bool CommandZEQ02001::Reply_Battery(QStringView field)
{
    const auto word = HexAt(field, 1, 4);
    if (!word)
        return false;
    const double volts = *word * 1.225 / 1023.0 * 2.63;
    m_hardStatus[StatusSlot::BatteryVoltage] = number(std::floor(volts * 10.0 + 0.5) / 10.0);
    return true;
}

bool CommandZEQ02001::Reply_RecoName(QStringView field)
{
    QString name;
    for (int position = 1; position <= 7; position += 2) {
        const auto code = HexAt(field, position, 2);
        if (!code || *code == 0)
            return false;
        name += QChar::fromLatin1(static_cast<char>(*code));
    }
    m_hardStatus[StatusSlot::RecognitionName] = StatusValue::text(name);
    return true;
}

bool CommandZEQ02001::Reply_DownloadFlag(QStringView field)
{
    const auto flag = HexAt(field, 1, 2);
    if (!flag)
        return false;
    m_hardStatus[StatusSlot::DownloadMark] = number(*flag != 0 ? StatusWord::Downloaded : StatusWord::NotDownloaded);
    return true;
}

bool CommandZEQ02001::Reply_RecMode(QStringView field)
{
    m_hardStatus[StatusSlot::NextRecordMode] = number(flagOn(field) ? StatusWord::Loop : StatusWord::OneTime);
    return true;
}

