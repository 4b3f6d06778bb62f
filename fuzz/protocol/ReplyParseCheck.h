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

    ok = ok && EmptyOr(s[2], 4, 6) && EmptyOr(s[3], 7, 8) && EmptyOr(s[4], 9, 10)
        && EmptyOr(s[5], 11, 12);
    ok = ok && EmptyOr(s[6], 0, 210); // any hex word is a reading
    ok = ok && EmptyOr(s[8], 1, 255) && EmptyOr(s[9], 0, 1);
    ok = ok && EmptyOr(s[10], 0, 15000) && EmptyOr(s[11], 0, 15000);
    ok = ok && EmptyOr(s[13], 1, 255) && EmptyOr(s[14], 0, 1);
    ok = ok && EmptyOr(s[15], 13, 14) && EmptyOr(s[16], 0, 4) && EmptyOr(s[18], 15, 16);
    ok = ok && EmptyOr(s[19], 2, 3) && EmptyOr(s[20], 2, 3) && EmptyOr(s[29], 13, 14);
    ok = ok && EmptyOr(s[30], 2, 5);
    for (int slot : {21, 22, 23, 24})
        ok = ok && WholeNumber(s[slot]) && EmptyOr(s[slot], -100, 1000);
    ok = ok && (s[17].isEmpty() || s[17].toText().size() == 4);
    for (int slot : {7, 25})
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
