#pragma once

#include <QString>

// The folder of the single-instance lock and socket. Only its user may reach into it, so
// no other user can take those names first, listen in the program's place or read the
// file names a second start hands over.
struct SingleInstanceFolder {
    QString path;    // empty when no safe folder could be had
    QString problem; // why, then

    bool IsSafe() const { return !path.isEmpty(); }

    // `path` when it is a folder of the effective user that no group or other user can
    // reach and not a symbolic link; made so (0700) when missing.
    static SingleInstanceFolder Checked(const QString& path);
    // XDG_RUNTIME_DIR when it is safe, else "runtime-USER" in the temporary folder.
    static SingleInstanceFolder ForUser();
};
