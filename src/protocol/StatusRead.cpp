#include "CommandZEQ02001.h"

#include "DateTimeValue.h"
#include "LangageSet.h"

#include <algorithm>

namespace {

template <typename T>
void resize(std::vector<T>& array, std::size_t size)
{
    std::vector<T> fresh(size);
    array.swap(fresh);
}

} // namespace

void CommandZEQ02001::sizeArrays(std::size_t size)
{
    RecordArrays& r = m_records;
    resize(r.rawChannel1, size);
    resize(r.rawChannel2, size);
    resize(r.timeStamps, size);
    resize(r.marks, size);
    resize(r.humidity, size);
    resize(r.temperatureC, size);
    resize(r.dewPointC, size);
    resize(r.temperatureF, size);
    resize(r.dewPointF, size);
}

void CommandZEQ02001::DataArray_Redim(int n)
{
    sizeArrays(n > 0 ? static_cast<std::size_t>(n) + 1 : 0);
}

QStringList CommandZEQ02001::StatusListCodes() const
{
    QStringList codes = {
        QStringLiteral("00"), QStringLiteral("02"), QStringLiteral("12"), QStringLiteral("13"),
        QStringLiteral("15"), QStringLiteral("23"), QStringLiteral("42"), QStringLiteral("44"),
        QStringLiteral("45"), QStringLiteral("47"), QStringLiteral("49"), QStringLiteral("50"),
    };
    if (!IsThermocoupleModel(ModelName()))
        codes << QStringLiteral("1A") << QStringLiteral("1B");
    return codes;
}

void CommandZEQ02001::Command_StatusList()
{
    HardStatus_INIT();
    for (const QString& code : StatusListCodes())
        Command_Add(code);
}

void CommandZEQ02001::DataTime_Set()
{
    const HardStatus& s = WorkingHardStatus();
    const int count = s[StatusSlot::RecordCount].isEmpty() ? 0 : s[StatusSlot::RecordCount].toInt();
    // 0..count; no records still leaves the element 0.
    sizeArrays(static_cast<std::size_t>(std::max(count, 0)) + 1);
    if (count <= 0)
        return;
    if (s[StatusSlot::RecordingStart].isEmpty() || s[StatusSlot::IntervalValue].isEmpty()
        || s[StatusSlot::WritePosition].isEmpty())
        return;

    const double step =
        s[StatusSlot::IntervalUnit].toInt() == 1 ? DateTimeValue::OneMinute : DateTimeValue::OneSecond;
    const double interval = step * s[StatusSlot::IntervalValue].toDouble();
    const double start = s[StatusSlot::RecordingStart].toDouble();
    // Records written since the recording started, counting every wrap of the memory.
    qint64 written = static_cast<qint64>(s[StatusSlot::WritePosition].toInt())
        + static_cast<qint64>(LoggerMemoryRecords) * s[StatusSlot::LoopWrapCount].toInt();

    RecordArrays& r = m_records;
    for (int i = count; i >= 1; --i) {
        --written;
        r.timeStamps[static_cast<std::size_t>(i)] = start + interval * static_cast<double>(written);
        r.marks[static_cast<std::size_t>(i)] = 0;
    }
    r.marks[1] = 1;
    HardStatus& w = WorkingHardStatus();
    w[StatusSlot::FirstRecordTime] = StatusValue::dateTime(r.timeStamps[1]);
    w[StatusSlot::LastRecordTime] = StatusValue::dateTime(r.timeStamps[static_cast<std::size_t>(count)]);
}

void CommandZEQ02001::Mode_StatusRead()
{
    Port_Close();
    Command_StatusList();
    PortSet();
    ComStart();
}

void CommandZEQ02001::Result_StatusRead(const QStringList& replies)
{
    Port_Close();
    const QStringList codes = QueuedCodes();
    for (int i = 0; i < codes.size(); ++i) {
        QString reply = replies.value(i);
        Reply_Parse(codes.at(i), reply);
    }
    HardStatus& s = WorkingHardStatus();
    if (s[StatusSlot::LoopWrapCount].toDouble() > 0)
        s[StatusSlot::RecordCount] = StatusValue::number(LoggerMemoryRecords);
    DataTime_Set();
    m_core.SetHardStatus(s);
}

void CommandZEQ02001::Result_SettingDone(const QStringList& replies)
{
    Port_Close();
    m_core.ShowInformation(LangageSet::GetMessageText(Msg::SetIt));
    Result_StatusRead(replies);
}

void CommandZEQ02001::RegisterStatusModes()
{
    RegisterMode(ModeStatusRead, &CommandZEQ02001::Mode_StatusRead,
                 &CommandZEQ02001::Result_StatusRead);
}

