#pragma once

#include "FuzzProtocol.h"
#include "HardStatus.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// One fuzz input for the "21" block parser: the bytes after the first two are the replies
// of a download's blocks, one per line (LF is not part of the protocol). Byte 1 chooses the
// record count the status reported (bit 3: byte 0 as the count; otherwise the count of the
// records written), a wrapped loop memory (bits 0..2 the wraps, byte 0 the write position)
// and the model (bit 4: a humidity model, otherwise a thermocouple one). Reply_DataRead must
// never accept replies that a plain reading of the block format rejects, and what it accepts
// must be exactly those records, back in time order; a block holding a record that the
// model's sensor cannot give, and only such a block, waits for a second read, and until then
// the records stay in memory order. Shared by the fuzz target and the unit test that replays
// kept inputs.
namespace DataReadCheck {

using Record = std::pair<qint32, qint32>;

inline int HexValue(const QString& digits)
{
    int value = 0;
    for (const QChar c : digits) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0 || c.unicode() > 0x7F)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Records of the block replies read plainly, or nothing when a reply breaks the format.
inline std::optional<std::vector<Record>> PlainRecords(const QStringList& replies)
{
    std::vector<Record> records;
    for (const QString& reply : replies) {
        if (!reply.contains(QLatin1String("21 ")) || !reply.contains(QLatin1Char('\r')))
            return std::nullopt;
        QString trimmed = reply;
        while (trimmed.startsWith(QLatin1Char(' ')))
            trimmed.remove(0, 1);
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        const QStringList tokens = trimmed.split(QLatin1Char(' '));
        if (tokens.size() < 2)
            return std::nullopt;
        QString field = tokens.at(1).section(QLatin1Char('\r'), 0, 0);
        if (field.isEmpty())
            return std::nullopt;
        if (!field.endsWith(QLatin1Char(',')))
            field += QLatin1Char(',');
        QStringList texts = field.split(QLatin1Char(','));
        texts.removeLast();
        for (const QString& text : texts) {
            const int first = text.size() == 8 ? HexValue(text.left(4)) : -1;
            const int second = text.size() == 8 ? HexValue(text.mid(4)) : -1;
            if (first < 0 || second < 0)
                return std::nullopt;
            records.emplace_back(first, second);
        }
    }
    return records;
}

inline bool Holds(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return true;
    FuzzProtocol fuzz;
    CommandZEQ02001& protocol = fuzz.protocol();
    QStringList replies;
    for (const QByteArray& line : QByteArray(reinterpret_cast<const char*>(data + 2),
                                             static_cast<qsizetype>(size - 2))
                                      .split('\n'))
        replies << QString::fromLatin1(line);
    const std::optional<std::vector<Record>> plain = PlainRecords(replies);

    const int count = (data[1] & 0x08) || !plain ? data[0] : static_cast<int>(plain->size());
    const int wraps = data[1] & 0x07;
    const bool humidity = (data[1] & 0x10) != 0;
    const int position = count > 0 ? data[0] % (count + 1) : 0;

    protocol.HardStatus_INIT();
    HardStatus& s = protocol.WorkingHardStatus();
    s[StatusSlot::RecordCount] = StatusValue::number(count);
    s[StatusSlot::WritePosition] = StatusValue::number(position);
    s[StatusSlot::LoopWrapCount] = StatusValue::number(wraps);
    s[StatusSlot::Model] = StatusValue::text(QString::fromLatin1(
        humidity ? CommandZEQ02001::ModelKV710TH : CommandZEQ02001::ModelKV810TK));
    protocol.DataArray_Redim(count);
    protocol.Command_Clear(CommandZEQ02001::ModeDownload);
    for (qsizetype i = 0; i < replies.size(); ++i)
        protocol.Command_Entry(QStringLiteral("21"),
                               CommandZEQ02001::Command_Make(QStringLiteral("21"), QStringLiteral("00010001")));

    const bool accepted = protocol.Reply_DataRead(replies);
    bool ok = true;
    if (accepted) {
        ok = plain && static_cast<int>(plain->size()) == count && count > 0;
        int doubtful = 0;
        for (qsizetype i = 0; ok && i < replies.size(); ++i) {
            const std::vector<Record> block = PlainRecords({replies.at(i)}).value_or(std::vector<Record>{});
            doubtful += std::any_of(block.begin(), block.end(), [humidity](const Record& r) {
                return !CommandZEQ02001::RecordInRange(humidity, r.first, r.second);
            });
        }
        ok = ok && protocol.DoubtfulBlockCount() == doubtful;
        if (ok) {
            std::vector<Record> expected = *plain;
            if (wraps > 0 && position > 0 && position < count && doubtful == 0)
                std::rotate(expected.begin(), expected.begin() + position, expected.end());
            const CommandZEQ02001::RecordArrays& r = protocol.Records();
            for (int i = 1; ok && i <= count; ++i) {
                const std::size_t at = static_cast<std::size_t>(i);
                ok = r.rawChannel1[at] == expected[at - 1].first
                    && r.rawChannel2[at] == expected[at - 1].second;
            }
        }
        // Any counts convert without fault (the sanitizers watch).
        protocol.DataConvert_TH();
        protocol.DataConvert_TK();
    }
    return ok;
}

} // namespace DataReadCheck
