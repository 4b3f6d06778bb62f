#include "SingleInstanceFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why `path` cannot hold the lock and socket; empty when it can.
QString Problem(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("cannot be read: %1").arg(SystemError(errno));
        // Made for this user alone; should another process make it first, the checks below
        // judge whatever it made.
        if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return QStringLiteral("cannot be made: %1").arg(SystemError(errno));
        if (::lstat(name.constData(), &status) != 0)
            return QStringLiteral("cannot be read: %1").arg(SystemError(errno));
    }
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("is not a folder");
    // Checked through a descriptor that cannot follow a link put there after the lstat.
    const int folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return QStringLiteral("cannot be opened: %1").arg(SystemError(errno));
    const bool read = ::fstat(folder, &status) == 0;
    const int error = errno;
    ::close(folder);
    if (!read)
        return QStringLiteral("cannot be read: %1").arg(SystemError(error));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("is open to other users (mode %1)").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

QString UserName()
{
    const uid_t user = ::geteuid();
    const passwd* entry = ::getpwuid(user);
    return entry && entry->pw_name && *entry->pw_name ? QFile::decodeName(entry->pw_name) : QString::number(user);
}

} // namespace

SingleInstanceFolder SingleInstanceFolder::Checked(const QString& path)
{
    const QString problem = Problem(path);
    if (problem.isEmpty())
        return {path, {}};
    return {{}, QStringLiteral("\"%1\" %2").arg(path, problem)};
}

SingleInstanceFolder SingleInstanceFolder::ForUser()
{
    QString unsafeRuntime;
    // A relative runtime folder is no folder at all, as the XDG rules say.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime)) {
        const SingleInstanceFolder folder = Checked(runtime);
        if (folder.IsSafe())
            return folder;
        // Falls back: `su` keeps the runtime folder of the user before, for one.
        unsafeRuntime = folder.problem;
    }
    SingleInstanceFolder fallback = Checked(QDir(QDir::tempPath()).filePath(QStringLiteral("runtime-") + UserName()));
    if (!fallback.IsSafe() && !unsafeRuntime.isEmpty())
        fallback.problem = unsafeRuntime + QStringLiteral("; ") + fallback.problem;
    return fallback;
}
