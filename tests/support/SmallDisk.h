#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

// A tmpfs of a few KiB mounted on a folder for the life of the object, to run out of room
// on purpose. Mounting needs root (the test runs do); where it is refused, failure() says
// why and the test skips.
class SmallDisk {
public:
    // Mounts on `folder` (made when missing), or on a temporary folder of its own.
    explicit SmallDisk(int kib = 64, const QString& folder = {})
        : m_path(folder.isEmpty() ? m_own.path() : folder)
    {
        QDir().mkpath(m_path);
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData())
            != 0) {
            m_failure = QStringLiteral("cannot mount a small tmpfs on %1 (%2); this needs root")
                            .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString failure() const { return m_failure; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

    qint64 FreeBytes() const
    {
        struct statvfs status {};
        if (::statvfs(QFile::encodeName(m_path).constData(), &status) != 0)
            return -1;
        return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
    }

    // Mounts the disk again read-only: its files stay, nothing can be made or changed.
    bool MakeReadOnly()
    {
        return m_mounted
               && ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
                      == 0;
    }

    // Takes room with a filler file until at most `bytes` stay free.
    bool FillLeaving(qint64 bytes)
    {
        QFile filler(filePath(QStringLiteral("filler-%1").arg(m_fillers++)));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'x');
        while (FreeBytes() > bytes) {
            const qint64 chunk = std::min<qint64>(page.size(), FreeBytes() - bytes);
            if (filler.write(page.constData(), chunk) != chunk)
                break;
        }
        return FreeBytes() <= bytes;
    }

private:
    QTemporaryDir m_own;
    QString m_path;
    bool m_mounted = false;
    QString m_failure;
    int m_fillers = 0;
};
