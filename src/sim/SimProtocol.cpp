#include "SimProtocol.h"

#include "SimRecorder.h"
#include "SimSignal.h"
#include "DateTimeValue.h"

#include <algorithm>
#include <optional>

namespace SimProtocol {

namespace {

const QByteArray ErrorReply = QByteArrayLiteral("ERR\r");

std::optional<int> hexField(const QByteArray& text, int position, int length)
{
    if (position + length > text.size())
        return std::nullopt;
    int value = 0;
    for (int i = position; i < position + length; ++i) {
        const char c = text.at(i);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<bool> flagField(const QByteArray& text, int position)
{
    const QByteArray flag = text.mid(position, 2);
    if (flag == "01")
        return true;
    if (flag == "00")
        return false;
    return std::nullopt;
}

QByteArray flagText(bool on)
{
    return on ? QByteArrayLiteral("01") : QByteArrayLiteral("00");
}

QByteArray dateText(double value)
{
    const DateTimeValue::Parts p = DateTimeValue::ToParts(value);
    return HexByte(((p.year - 2000) % 100 + 100) % 100) + HexByte(p.month) + HexByte(p.day)
        + HexByte(p.hour) + HexByte(p.minute) + HexByte(p.second);
}

std::optional<double> parseDate(const QByteArray& text)
{
    if (text.size() != 12)
        return std::nullopt;
    int parts[6];
    for (int i = 0; i < 6; ++i) {
        const auto v = hexField(text, i * 2, 2);
        if (!v)
            return std::nullopt;
        parts[i] = *v;
    }
    const int year = 2000 + parts[0];
    if (parts[0] > 99 || !DateTimeValue::IsValidDate(year, parts[1], parts[2]) || parts[3] > 23
        || parts[4] > 59 || parts[5] > 59)
        return std::nullopt;
    return DateTimeValue::FromParts(year, parts[1], parts[2], parts[3], parts[4], parts[5]);
}

// Unit flag pair and interval value, e.g. "000A" (10 s) or "011E" (30 min).
std::optional<std::pair<int, int>> parseInterval(SimModel model, const QByteArray& text)
{
    if (text.size() != 4)
        return std::nullopt;
    const auto unit = flagField(text, 0);
    const auto value = hexField(text, 2, 2);
    if (!unit || !value || *value < 1)
        return std::nullopt;
    if (!*unit && *value < SimModelShortestInterval(model))
        return std::nullopt;
    return std::pair { *value, *unit ? 1 : 0 };
}

QByteArray recordText(const std::pair<quint16, quint16>& record)
{
    return HexWord(record.first) + HexWord(record.second);
}

struct Context {
    SimModel model;
    SimState& state;
    const SimFaults& faults;
    QByteArray code;
    QByteArray parameter;
};

// nullopt: refuse with "ERR\r". Otherwise the data field (empty: the code alone).
using Handler = std::optional<QByteArray> (*)(Context&);

std::optional<QByteArray> modelVersion(Context& c)
{
    return SimModelName(c.model).toLatin1() + QByteArray::number(c.state.firmwareMajor & 0xF, 16).toUpper()
        + QByteArray::number(c.state.firmwareMinor & 0xF, 16).toUpper();
}

std::optional<QByteArray> clockSet(Context& c)
{
    const auto value = parseDate(c.parameter);
    if (!value)
        return std::nullopt;
    if (c.state.recording)
        c.state.sampleClockShift += *value - c.state.clock;
    c.state.clock = *value;
    return QByteArray();
}

std::optional<QByteArray> clockRead(Context& c)
{
    return dateText(c.state.clock);
}

std::optional<QByteArray> recordStart(Context& c)
{
    const auto interval = parseInterval(c.model, c.parameter);
    if (!interval)
        return std::nullopt;
    SimRecorder::StartRecording(c.state, c.state.clock, interval->first, interval->second);
    return QByteArray();
}

std::optional<QByteArray> intervalRead(Context& c)
{
    return flagText(c.state.intervalUnit == 1) + HexByte(c.state.intervalValue);
}

std::optional<QByteArray> startTimeRead(Context& c)
{
    if (!c.state.startTime)
        return QByteArray("000000000000");
    // The thermocouple loggers stamp their start one second late; the program takes it off.
    const double shift = SimModelIsHumidity(c.model) ? 0.0 : DateTimeValue::OneSecond;
    return dateText(*c.state.startTime + shift);
}

std::optional<QByteArray> reserveTimeSet(Context& c)
{
    if (c.parameter.size() != 6)
        return std::nullopt;
    const auto day = hexField(c.parameter, 0, 2);
    const auto hour = hexField(c.parameter, 2, 2);
    const auto minute = hexField(c.parameter, 4, 2);
    if (!day || !hour || !minute || *day < 1 || *day > 31 || *hour > 23 || *minute > 59)
        return std::nullopt;
    c.state.reserveDay = *day;
    c.state.reserveHour = *hour;
    c.state.reserveMinute = *minute;
    return QByteArray();
}

std::optional<QByteArray> reserveRead(Context& c)
{
    if (!c.state.reserved)
        return QByteArray("0000000000");
    return HexByte(c.state.reserveDay) + HexByte(c.state.reserveHour)
        + HexByte(c.state.reserveMinute) + flagText(c.state.reserveIntervalUnit == 1)
        + HexByte(c.state.reserveIntervalValue);
}

std::optional<QByteArray> reserveRegister(Context& c)
{
    const auto interval = parseInterval(c.model, c.parameter);
    if (!interval || c.state.reserveDay < 1)
        return std::nullopt;
    c.state.reserveIntervalValue = interval->first;
    c.state.reserveIntervalUnit = interval->second;
    c.state.reserved = true;
    return QByteArray();
}

std::optional<QByteArray> stop(Context& c)
{
    c.state.recording = false;
    c.state.paused = false;
    c.state.reserved = false;
    return QByteArray();
}

std::optional<QByteArray> alarmSet(Context& c)
{
    if (!SimModelIsHumidity(c.model) || c.parameter.size() != 4)
        return std::nullopt;
    const auto word = hexField(c.parameter, 0, 4);
    if (!word)
        return std::nullopt;
    const bool on = (*word & 0x8000) != 0;
    const auto count = static_cast<quint16>(*word & 0x7FFF);
    if (c.code == "18") {
        c.state.alarmUpperOn = on;
        c.state.alarmUpperCount = count;
    } else {
        c.state.alarmLowerOn = on;
        c.state.alarmLowerCount = count;
    }
    return QByteArray();
}

std::optional<QByteArray> alarmRead(Context& c)
{
    if (!SimModelIsHumidity(c.model))
        return std::nullopt;
    const bool upper = c.code == "1A";
    const bool on = upper ? c.state.alarmUpperOn : c.state.alarmLowerOn;
    const int count = (upper ? c.state.alarmUpperCount : c.state.alarmLowerCount) & 0x7FFF;
    return HexWord(count | (on ? 0x8000 : 0));
}

std::optional<QByteArray> blockRead(Context& c)
{
    if (c.parameter.size() != 8)
        return std::nullopt;
    const auto first = hexField(c.parameter, 0, 4);
    const auto last = hexField(c.parameter, 4, 4);
    if (!first || !last || *first < 1 || *first > *last || *last > c.state.recordCount)
        return std::nullopt;
    if (c.state.memory.size() != SimMemoryRecords)
        c.state.memory.resize(SimMemoryRecords);
    const int wanted = *last - *first + 1;
    const int count = std::max(0, wanted - std::max(0, c.faults.shortBlockRecords)
                                      + std::max(0, c.faults.extraBlockRecords));
    QByteArray field;
    field.reserve(count * 9);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            field += ',';
        const int position = (*first - 1 + i) % SimMemoryRecords;
        field += recordText(c.state.memory[static_cast<std::size_t>(position)]);
    }
    return field;
}

std::optional<QByteArray> dataCount(Context& c)
{
    // After a loop wrap the memory is full and the count is the write position.
    const bool wrapped = c.state.loopMode && c.state.wrapCount > 0;
    const int records = wrapped ? c.state.writePosition : c.state.recordCount;
    return HexWord(std::clamp(records, 0, SimMemoryRecords) * 4);
}

std::optional<QByteArray> realValue(Context& c)
{
    const auto sample = SimSignal::Sample(c.model, c.state.clock);
    return HexWord(c.code == "31" ? sample.first : sample.second);
}

std::optional<QByteArray> stateRead(Context& c)
{
    int bits = 0;
    if (c.state.paused)
        bits = 2;
    else if (c.state.recording)
        bits = 1;
    if (c.state.reserved)
        bits |= 0x04;
    if (c.state.batteryLow)
        bits |= 0x08;
    if (c.state.batteryAbnormalEnd)
        bits |= 0x10;
    return HexByte(bits);
}

std::optional<QByteArray> recModeSet(Context& c)
{
    if (c.parameter.size() != 2)
        return std::nullopt;
    const auto loop = flagField(c.parameter, 0);
    if (!loop)
        return std::nullopt;
    c.state.loopSetting = *loop;
    return QByteArray();
}

std::optional<QByteArray> loopStateRead(Context& c)
{
    const int wraps = c.state.loopMode ? std::clamp(c.state.wrapCount, 0, 0xFF) : 0;
    return flagText(c.state.loopMode) + HexByte(wraps);
}

std::optional<QByteArray> batteryRead(Context& c)
{
    return HexWord(c.state.batteryRaw);
}

std::optional<QByteArray> nameSet(Context& c)
{
    if (c.parameter.size() != 8)
        return std::nullopt;
    QByteArray name;
    for (int i = 0; i < 4; ++i) {
        const auto byte = hexField(c.parameter, i * 2, 2);
        if (!byte || *byte < 0x20 || *byte > 0x7E)
            return std::nullopt;
        name += static_cast<char>(*byte);
    }
    c.state.name = name;
    return QByteArray();
}

std::optional<QByteArray> nameRead(Context& c)
{
    QByteArray name = c.state.name.left(4);
    while (name.size() < 4)
        name += ' ';
    QByteArray field;
    for (const char ch : name)
        field += HexByte(static_cast<unsigned char>(ch));
    return field;
}

std::optional<QByteArray> downloadMarkSet(Context& c)
{
    const auto mark = c.parameter.size() == 2 ? flagField(c.parameter, 0) : std::nullopt;
    if (!mark)
        return std::nullopt;
    c.state.downloaded = *mark;
    return QByteArray();
}

std::optional<QByteArray> downloadMarkRead(Context& c)
{
    return HexByte(c.state.downloaded ? 1 : 0);
}

std::optional<QByteArray> recModeRead(Context& c)
{
    return flagText(c.state.loopSetting);
}

struct Command {
    const char* code;
    Handler handler;
};

constexpr Command Commands[] = {
    { "00", modelVersion },   { "01", clockSet },         { "02", clockRead },
    { "11", recordStart },    { "12", intervalRead },     { "13", startTimeRead },
    { "14", reserveTimeSet }, { "15", reserveRead },      { "16", reserveRegister },
    { "17", stop },           { "18", alarmSet },         { "19", alarmSet },
    { "1A", alarmRead },      { "1B", alarmRead },        { "21", blockRead },
    { "23", dataCount },      { "31", realValue },        { "32", realValue },
    { "42", stateRead },      { "43", recModeSet },       { "44", loopStateRead },
    { "45", batteryRead },    { "46", nameSet },          { "47", nameRead },
    { "48", downloadMarkSet }, { "49", downloadMarkRead }, { "50", recModeRead },
};

} // namespace

bool CorruptRecord(QByteArray& reply, const QByteArray& frame, int record, int variant)
{
    constexpr qsizetype FieldStart = 3; // after the code and its blank
    constexpr qsizetype RecordStep = 9; // eight digits and a comma
    if (!frame.startsWith("21 ") || !reply.startsWith("21 "))
        return false;
    const auto first = hexField(frame, FieldStart, 4);
    if (!first || record < *first)
        return false;
    const qsizetype at = FieldStart + qsizetype(record - *first) * RecordStep;
    // The record is there when eight digits followed by a comma or the CR are.
    if (at + 8 >= reply.size() || (reply.at(at + 8) != ',' && reply.at(at + 8) != '\r'))
        return false;
    static constexpr char Digits[] = "FEDCBA";
    constexpr int Choices = sizeof Digits - 1;
    const int pick = (variant % Choices + Choices) % Choices;
    char digit = Digits[pick];
    if (digit == reply.at(at))
        digit = Digits[(pick + 1) % Choices];
    reply[at] = digit;
    return true;
}

QByteArray HexByte(int value)
{
    return QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0');
}

QByteArray HexWord(int value)
{
    return QByteArray::number(value & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

QByteArray Answer(SimModel model, SimState& state, const QByteArray& frame, const SimFaults& faults)
{
    // Code, one blank, parameter.
    if (frame.size() < 2 || (frame.size() > 2 && frame.at(2) != ' '))
        return ErrorReply;
    const QByteArray code = frame.left(2);
    const auto command = std::find_if(std::begin(Commands), std::end(Commands),
                                      [&](const Command& c) { return code == c.code; });
    if (command == std::end(Commands))
        return ErrorReply;
    Context context { model, state, faults, code, frame.mid(3) };
    const std::optional<QByteArray> field = command->handler(context);
    if (!field)
        return ErrorReply;
    if (field->isEmpty())
        return code + '\r';
    return code + ' ' + *field + '\r';
}

} // namespace SimProtocol
