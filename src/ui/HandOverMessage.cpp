/*
 * Encodes a path list as QDataStream writes a QStringList, and decodes one incrementally as its
 * bytes arrive. Feed appends each chunk to m_buffer and calls Parse. Parse resumes at m_offset,
 * with m_count remembering the list's count once it has been read. Any chunk that passes MaxBytes,
 * breaks the format or comes after the end sets the state to Refused and clears the paths.
 */
#include "HandOverMessage.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr quint32 NullString = 0xffffffffu;

} // namespace

QByteArray HandOverMessage::Encode(const QStringList& paths)
{
    // The count is checked before serialising, so an overlong list is never written out.
    if (paths.size() > MaxPaths)
        return {};
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << paths;
    // An empty list still encodes as its 4-byte count, so an empty result can only mean a limit
    // was passed.
    return message.size() > MaxBytes ? QByteArray() : message;
}

HandOverMessage::State HandOverMessage::Feed(QByteArrayView bytes)
{
    // An empty chunk changes nothing, even after Complete or Refused.
    if (bytes.isEmpty())
        return m_state;
    // The size is checked before appending, so m_buffer never grows past MaxBytes.
    if (m_state != State::Incomplete || m_buffer.size() + bytes.size() > MaxBytes) {
        m_state = State::Refused;
        m_paths.clear();
        return m_state;
    }
    m_buffer.append(bytes);
    if (!Parse()) {
        m_state = State::Refused;
        m_paths.clear();
    }
    return m_state;
}

// Reads on from where the last call stopped; false when the bytes are no path list.
bool HandOverMessage::Parse()
{
    const auto wordAt = [this](qsizetype at) {
        return qFromBigEndian<quint32>(m_buffer.constData() + at);
    };
    // A negative m_count means the leading count word has not arrived yet.
    if (m_count < 0) {
        if (m_buffer.size() - m_offset < 4)
            return true;
        const quint32 count = wordAt(m_offset);
        if (count > quint32(MaxPaths))
            return false;
        m_count = count;
        m_offset += 4;
    }
    while (m_paths.size() < m_count) {
        if (m_buffer.size() - m_offset < 4)
            return true;
        const quint32 length = wordAt(m_offset);
        // The length word of a null QString adds a placeholder so the entries still match m_count;
        // removeAll drops it at the end.
        if (length == NullString) {
            m_offset += 4;
            m_paths << QString();
            continue;
        }
        // A UTF-16 text has an even byte length, and no single string may be longer than the whole
        // message.
        if (length % 2 != 0 || length > quint32(MaxBytes))
            return false;
        // Part of a string: m_offset stays on its length word, which is read again on the next
        // Feed.
        if (m_buffer.size() - m_offset - 4 < qsizetype(length))
            return true;
        const char* text = m_buffer.constData() + m_offset + 4;
        QString path(qsizetype(length / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(text, path.size(), path.data());
        m_paths << path;
        m_offset += 4 + qsizetype(length);
    }
    // Bytes after the last path refuse the message. Worked example: 00 00 00 01 | 00 00 00 04 | 00
    // 61 00 62 reads count 1, then length 4, then "ab", ending at offset 12 == size, which is
    // Complete.
    if (m_offset != m_buffer.size())
        return false;
    // QString equality treats null and empty as equal, so both kinds are dropped.
    m_paths.removeAll(QString());
    m_state = State::Complete;
    return true;
}
