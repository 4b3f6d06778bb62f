#pragma once

#include "HardStatus.h"
#include "FuzzProtocol.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

// One fuzz input: byte 0 picks the code, byte 1 the model read before, the rest is the
// reply. Reply_Parse must accept it with its slots in their ranges or reject it without
// writing any slot. Shared by the fuzz target and the unit test that replays kept inputs.
namespace ReplyParseCheck {

inline const char* const Codes[] = {"00", "02", "12", "13", "15", "1A", "1B", "23", "42",
                                    "44", "45", "47", "49", "50", "31", "32", "21", "48"};
inline const char* const Models[] = {"", "KV710-TH", "QY-710TH", "KV810-TK", "QY-810TK"};

inline bool EmptyOr(const StatusValue& v, double low, double high)
{
    return v.isEmpty() || (v.isNumber() && v.toDouble() >= low && v.toDouble() <= high);
}

inline bool WholeNumber(const StatusValue& v)
{
    return v.isEmpty() || v.toDouble() == std::trunc(v.toDouble());
}

inline bool Holds(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return true;
    const QString code = QString::fromLatin1(Codes[data[0] % std::size(Codes)]);
    FuzzProtocol fuzz;
    CommandZEQ02001& protocol = fuzz.protocol();
    protocol.SetModelName(QString::fromLatin1(Models[data[1] % std::size(Models)]));
    QString reply = QString::fromLatin1(reinterpret_cast<const char*>(data + 2),
                                        static_cast<qsizetype>(size - 2));
    const QString original = reply;

    protocol.HardStatus_INIT();
    const bool accepted = protocol.Reply_Parse(code, reply);
    const HardStatus& s = protocol.WorkingHardStatus();
    bool ok = original.contains(reply);

    ok = ok && EmptyOr(s[StatusSlot::RecordingState], 4, 6) && EmptyOr(s[StatusSlot::ReservationState], 7, 8)
        && EmptyOr(s[StatusSlot::BatteryState], 9, 10) && EmptyOr(s[StatusSlot::AbnormalEnd], 11, 12);
    ok = ok && EmptyOr(s[StatusSlot::BatteryVoltage], 0, 210); // any hex word is a reading
    ok = ok && EmptyOr(s[StatusSlot::IntervalValue], 1, 255) && EmptyOr(s[StatusSlot::IntervalUnit], 0, 1);
    ok = ok && EmptyOr(s[StatusSlot::RecordCount], 0, 15000)
        && EmptyOr(s[StatusSlot::WritePosition], 0, 15000);
    ok = ok && EmptyOr(s[StatusSlot::ReservedIntervalValue], 1, 255)
        && EmptyOr(s[StatusSlot::ReservedIntervalUnit], 0, 1);
    ok = ok && EmptyOr(s[StatusSlot::StoredMode], 13, 14) && EmptyOr(s[StatusSlot::LoopWrapCount], 0, 4)
        && EmptyOr(s[StatusSlot::DownloadMark], 15, 16);
    ok = ok && EmptyOr(s[StatusSlot::UpperAlarmSwitch], 2, 3)
        && EmptyOr(s[StatusSlot::LowerAlarmSwitch], 2, 3) && EmptyOr(s[StatusSlot::NextRecordMode], 13, 14);
    ok = ok && EmptyOr(s[StatusSlot::ShortestInterval], 2, 5);
    for (StatusSlot slot :
         {StatusSlot::UpperLimitC, StatusSlot::LowerLimitC, StatusSlot::UpperLimitF, StatusSlot::LowerLimitF})
        ok = ok && WholeNumber(s[slot]) && EmptyOr(s[slot], -100, 1000);
    ok = ok
        && (s[StatusSlot::RecognitionName].isEmpty() || s[StatusSlot::RecognitionName].toText().size() == 4);
    for (StatusSlot slot : {StatusSlot::RecordingStart, StatusSlot::LoggerClock})
        ok = ok && (s[slot].isEmpty() || (s[slot].toDouble() >= 36525 && s[slot].toDouble() < 73051));
    if (!accepted) {
        // Every decoder checks its whole field before it writes a slot.
        for (const StatusValue& value : s)
            ok = ok && value.isEmpty();
    }
    (void)CommandZEQ02001::Reply_HexValue(original);
    return ok;
}

} // namespace ReplyParseCheck
