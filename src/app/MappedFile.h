#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// A data file read by mapping it instead of copying it. Only a regular file of at most a
// given size is mapped: a named pipe would block the open, a device or a huge file would be
// read until memory runs out. Open with O_NONBLOCK and fstat decide before a byte is read.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False with why() when the file cannot be opened, is not a regular file, is larger
    // than `maxBytes` or cannot be mapped. An empty file maps to no bytes.
    bool Open(const QString& path, qint64 maxBytes);

    // The mapped bytes, valid while this object lives; no copy is made.
    QByteArray bytes() const;
    qint64 size() const { return m_size; }
    // Why the file was refused, for the user: "not a regular file but a named pipe".
    QString why() const { return m_why; }

private:
    void Close();

    const char* m_data = nullptr;
    qint64 m_size = 0;
    QString m_why;
};
