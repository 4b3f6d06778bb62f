#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// The message a second start sends to the running program: its file paths as a QDataStream
// writes a QStringList. The running program reads it as it arrives, each byte once, and
// refuses one that grows past the limits or is not such a list, so nothing another
// program sends can make it work or hold memory without end.
class HandOverMessage {
public:
    static constexpr qsizetype MaxBytes = 64 * 1024;
    static constexpr int MaxPaths = 500;

    enum class State { Incomplete, Complete, Refused };

    // The message of `paths`; empty when it would pass a limit.
    static QByteArray Encode(const QStringList& paths);

    // Takes the next bytes received. Once Complete or Refused, further bytes refuse it.
    State Feed(QByteArrayView bytes);
    State state() const { return m_state; }
    // The paths of a complete message, empty ones left out.
    const QStringList& paths() const { return m_paths; }

private:
    bool Parse();

    QByteArray m_buffer;
    qsizetype m_offset = 0;
    qint64 m_count = -1; // not read yet
    QStringList m_paths;
    State m_state = State::Incomplete;
};
