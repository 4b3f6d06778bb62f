/*
 * Turns an attempt to open a serial device into a PortCheck whose text tells the user what to do.
 * CheckPort opens and closes the node, FaultOfError sorts the errno into a PortFault, and Describe
 * builds the sentence. For a permission failure Describe adds the node's group, and for every
 * failure with an error number, the system's error text.
 */
#include "PortDiagnosis.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PortDiagnosis {
namespace {

// The owning group's name, its numeric id when the id has no name, or empty when stat fails.
QString GroupOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const struct group* group = ::getgrgid(info.st_gid);
    return group ? QString::fromLocal8Bit(group->gr_name) : QString::number(info.st_gid);
}

} // namespace

PortFault FaultOfError(int error)
{
    // Errors of a node that is gone or never was count as Missing; any unlisted error is
    // OpenFailed.
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return PortFault::Missing;
    case EACCES:
    case EPERM:
        return PortFault::PermissionDenied;
    case EBUSY:
        return PortFault::Busy;
    default:
        return PortFault::OpenFailed;
    }
}

PortCheck Describe(PortFault fault, const QString& path, int error)
{
    QString text;
    switch (fault) {
    case PortFault::None:
        text = QStringLiteral("%1 opens for reading and writing").arg(path);
        break;
    case PortFault::Missing:
        text = QStringLiteral("%1 does not exist: the logger is unplugged or the device path is "
                              "wrong; plug the logger in, or check the path")
                   .arg(path);
        break;
    case PortFault::PermissionDenied: {
        const QString group = GroupOf(path);
        text = QStringLiteral("No permission to open %1: install the udev rule 60-kelvarin.rules "
                              "and plug the logger in again")
                   .arg(path);
        // No group advice when the node's group is root or stat failed.
        if (!group.isEmpty() && group != u"root")
            text += QStringLiteral(", or join the group %1 (sudo usermod -aG %1 $USER, then log "
                                   "in again)")
                        .arg(group);
        break;
    }
    case PortFault::Busy:
        text = QStringLiteral("%1 is busy: another program holds it open (a terminal program, "
                              "ModemManager, or another Kelvarin program); close it and try again")
                   .arg(path);
        break;
    case PortFault::OpenFailed:
        text = QStringLiteral("%1 cannot be opened").arg(path);
        break;
    }
    // Only failures carry the system's words, e.g. " (Permission denied)" after the permission
    // text.
    if (error != 0 && fault != PortFault::None)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    return {fault, path, text};
}

PortCheck CheckPort(const QString& path)
{
    // O_NONBLOCK keeps open from waiting for a carrier and O_NOCTTY keeps the port from becoming
    // the controlling terminal.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // errno is saved before any other call can overwrite it.
        const int error = errno;
        return Describe(FaultOfError(error), path, error);
    }
    ::close(descriptor);
    return Describe(PortFault::None, path);
}

} // namespace PortDiagnosis
