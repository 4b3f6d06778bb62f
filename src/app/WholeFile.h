#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>

// A data file read whole into memory. Only a regular file of at most a given size is read: a
// named pipe would block the open, a device or a huge file would be read until memory runs
// out; open with O_NONBLOCK and fstat decide before a byte is read. The bytes are copied, not
// mapped, so another program that shortens the file while it is read cannot crash this one;
// a file that changed during the read (its size or modification time, fewer or more bytes
// than it had) is refused rather than read half old, half new.
namespace WholeFile {

// The file's bytes (none for an empty file), or nothing with `why` for the user: "not a
// regular file but a named pipe", "the file changed while it was read".
std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* why);

// Makes the whole pages of a large buffer that is about to be written resident at once: a fresh
// buffer faulted in page by page costs several times the writing itself. On a system without
// that, the pages are faulted in as they are written. Only for room written soon: it takes memory.
void Populate(void* data, std::size_t size);

} // namespace WholeFile
