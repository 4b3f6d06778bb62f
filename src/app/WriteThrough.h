#pragma once

#include <QByteArrayView>

// Writes all of `bytes` to the descriptor with write(2), so a full disk shows as a failure
// with its errno (a buffered QFile reports a short write as "Unknown error"). False with
// errno set when not every byte was written.
bool WriteThrough(int fd, QByteArrayView bytes);
