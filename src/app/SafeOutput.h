#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// An output file of either program (CSV, PDF, PNG) that replaces its target only once the
// whole new file is on the disk. The bytes go into a new file beside the target with
// write(2), gathered into pieces of PendingBytes (a PDF writer hands over a few bytes at a
// time); commit() writes the rest, syncs the file, renames it over the target and syncs the
// folder. Until then the target stays as it was, and an output that fails or is dropped
// leaves no file behind.
//
// The first failed write is kept: a QPdfWriter or QImageWriter writing into this device
// ignores or hides write errors, commit() does not. reason() gives the system's reason
// ("No space left on device").
class SafeOutput : public QIODevice {
public:
    explicit SafeOutput(const QString& target);
    ~SafeOutput() override;
    SafeOutput(const SafeOutput&) = delete;
    SafeOutput& operator=(const SafeOutput&) = delete;

    // Makes the new file beside the target; only writing is offered. False with reason()
    // when the place cannot take a file: a missing or read-only folder, a folder as target.
    bool open(OpenMode mode = QIODevice::WriteOnly) override;
    // Every byte written, synced and renamed over the target: true. Otherwise false with
    // reason(), the target unchanged and the new file removed.
    bool commit();
    // Drops the new file; the target stays as it was. Also done by close() and on
    // destruction before a commit.
    void close() override;

    QString reason() const { return m_reason; }

    // Whether a file can be written at `target`: the new file is made and dropped again.
    static bool CanWrite(const QString& target, QString* why = nullptr);
    // `bytes` as the whole new content of `target`.
    static bool Write(const QString& target, QByteArrayView bytes, QString* why = nullptr);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    static constexpr qsizetype PendingBytes = 64 * 1024;

    bool WritePending();
    // Keeps the first failure with the system's text for errno.
    void Fail(int error);
    void Discard();

    QString m_target;    // the file replaced: a link's target for a symbolic link
    QString m_temporary; // the new file until it is renamed
    int m_fd = -1;
    QByteArray m_pending;
    QString m_reason;
    bool m_failed = false;
};
