#include "CommandZEQ02001.h"

#include "Clock.h"
#include "DateTimeValue.h"
#include "Sensirion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int RecoNameLength = 4;
constexpr int SwitchOn = 2;
constexpr int UnitMinutes = 1;

QString flagPair(bool on)
{
    return on ? QStringLiteral("01") : QStringLiteral("00");
}

} // namespace

void CommandZEQ02001::queue(const QString& code, const QString& parameter)
{
    Command_Entry(code, Command_Make(code, parameter));
}

// Every setting mode: port closed, its commands, the status list, then the run.
void CommandZEQ02001::runWithStatusList(ModeBuilder commands)
{
    Port_Close();
    if (commands)
        (this->*commands)();
    Command_StatusList();
    PortSet();
    ComStart();
}

void CommandZEQ02001::recStartCommands()
{
    Command_RecoName();
    Command_RecMode();
    Command_ClockSet();
    Command_AlarmUpper();
    Command_AlarmLower();
    Command_RecStart();
}

void CommandZEQ02001::reserveCommands()
{
    Command_RecoName();
    Command_RecMode();
    Command_ClockSet();
    Command_AlarmUpper();
    Command_AlarmLower();
    Command_Reserve();
}

void CommandZEQ02001::reserveCancelCommands()
{
    Command_Add(QStringLiteral("17"));
}

QString CommandZEQ02001::RecoNameParameter(const HardStatus& setting)
{
    QString name = setting[StatusSlot::RecognitionName].isEmpty()
        ? QString()
        : setting[StatusSlot::RecognitionName].toText();
    name = name.leftJustified(RecoNameLength, QLatin1Char(' '), true);
    QString parameter;
    for (const QChar c : name) {
        // Frames are ASCII; a character outside Latin-1 has no code and goes as '?'.
        const char16_t u = c.unicode();
        parameter += HexByte(u <= 0xFF ? u : u'?');
    }
    return parameter;
}

QString CommandZEQ02001::RecModeParameter(const HardStatus& setting)
{
    return flagPair(setting[StatusSlot::NextRecordMode].toInt() == StatusWord::Loop);
}

QString CommandZEQ02001::ClockParameter(double now)
{
    const DateTimeValue::Parts p = DateTimeValue::ToParts(now);
    return CommandZEQ02001::HexByte(p.year % 100) + HexByte(p.month) + HexByte(p.day) + HexByte(p.hour)
        + HexByte(p.minute) + HexByte(p.second);
}

int CommandZEQ02001::AlarmSensorCount(double celsius)
{
    const double count = SENSIRION::TempToSensorCount(celsius);
    if (std::isnan(count))
        return 0;
    // Clamped before the switch bit joins it: a count past 15 bits would flip the switch.
    const double held = std::clamp(count, 0.0, static_cast<double>(AlarmCountHighest));
    return static_cast<int>(std::nearbyint(held));
}

QString CommandZEQ02001::AlarmParameter(const StatusValue& switchSlot, const StatusValue& limitSlot)
{
    int word = AlarmSensorCount(limitSlot.toDouble());
    if (switchSlot.toInt() == SwitchOn)
        word |= AlarmSwitchBit;
    return HexWord(word);
}

QString CommandZEQ02001::IntervalParameter(const HardStatus& setting)
{
    return flagPair(setting[StatusSlot::IntervalUnit].toInt() == UnitMinutes)
        + HexByte(setting[StatusSlot::IntervalValue].toInt());
}

QString CommandZEQ02001::ReserveTimeParameter(const HardStatus& setting)
{
    const DateTimeValue::Parts p = DateTimeValue::ToParts(setting[StatusSlot::ReservedStart].toDouble());
    return HexByte(p.day) + HexByte(p.hour) + HexByte(p.minute);
}

void CommandZEQ02001::Command_RecoName()
{
    queue(QStringLiteral("46"), RecoNameParameter(m_core.GetRecordSetting()));
}

void CommandZEQ02001::Command_RecMode()
{
    queue(QStringLiteral("43"), RecModeParameter(m_core.GetRecordSetting()));
}

void CommandZEQ02001::Command_ClockSet()
{
    queue(QStringLiteral("01"), ClockParameter(Clock::Now()));
}

void CommandZEQ02001::Command_AlarmUpper()
{
    if (IsThermocoupleModel(ModelName()))
        return;
    const HardStatus setting = m_core.GetRecordSetting();
    queue(QStringLiteral("18"),
          AlarmParameter(setting[StatusSlot::UpperAlarmSwitch], setting[StatusSlot::UpperLimitC]));
}

void CommandZEQ02001::Command_AlarmLower()
{
    if (IsThermocoupleModel(ModelName()))
        return;
    const HardStatus setting = m_core.GetRecordSetting();
    queue(QStringLiteral("19"),
          AlarmParameter(setting[StatusSlot::LowerAlarmSwitch], setting[StatusSlot::LowerLimitC]));
}

void CommandZEQ02001::Command_RecStart()
{
    queue(QStringLiteral("11"), IntervalParameter(m_core.GetRecordSetting()));
}

void CommandZEQ02001::Command_Reserve()
{
    const HardStatus setting = m_core.GetRecordSetting();
    queue(QStringLiteral("14"), ReserveTimeParameter(setting));
    queue(QStringLiteral("16"), IntervalParameter(setting));
}

void CommandZEQ02001::Mode_RecStart()
{
    runWithStatusList(&CommandZEQ02001::recStartCommands);
}

void CommandZEQ02001::Mode_Reserve()
{
    runWithStatusList(&CommandZEQ02001::reserveCommands);
}

void CommandZEQ02001::Mode_ReserveCancel()
{
    runWithStatusList(&CommandZEQ02001::reserveCancelCommands);
}

void CommandZEQ02001::Mode_ClockSet()
{
    runWithStatusList(&CommandZEQ02001::Command_ClockSet);
}

void CommandZEQ02001::Mode_RecoNameSet()
{
    runWithStatusList(&CommandZEQ02001::Command_RecoName);
}

void CommandZEQ02001::Mode_RecModeSet()
{
    runWithStatusList(&CommandZEQ02001::Command_RecMode);
}

void CommandZEQ02001::RegisterSettingModes()
{
    // Starting, reserving and cancelling show their result on the panel alone.
    RegisterMode(ModeRecStart, &CommandZEQ02001::Mode_RecStart, &CommandZEQ02001::Result_StatusRead);
    RegisterMode(ModeReserve, &CommandZEQ02001::Mode_Reserve, &CommandZEQ02001::Result_StatusRead);
    RegisterMode(ModeReserveCancel, &CommandZEQ02001::Mode_ReserveCancel, &CommandZEQ02001::Result_StatusRead);
    RegisterMode(ModeClockSet, &CommandZEQ02001::Mode_ClockSet, &CommandZEQ02001::Result_SettingDone);
    RegisterMode(ModeRecoNameSet, &CommandZEQ02001::Mode_RecoNameSet, &CommandZEQ02001::Result_SettingDone);
    RegisterMode(ModeRecModeSet, &CommandZEQ02001::Mode_RecModeSet, &CommandZEQ02001::Result_SettingDone);
}

