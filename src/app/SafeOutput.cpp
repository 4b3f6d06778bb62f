#include "SafeOutput.h"

#include "WriteThrough.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// A link is followed, so the file it names is replaced and the link stays a link.
QString ReplacedFile(const QString& target)
{
    const QFileInfo info(target);
    if (!info.isSymLink())
        return target;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QString RandomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(6, QLatin1Char('x'));
    for (QChar& letter : suffix)
        letter = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    return suffix;
}

} // namespace

SafeOutput::SafeOutput(const QString& target) : m_target(ReplacedFile(target)) {}

SafeOutput::~SafeOutput()
{
    Discard();
}

bool SafeOutput::open(OpenMode mode)
{
    if (isOpen())
        return false;
    m_failed = false;
    m_reason.clear();
    if ((mode & QIODevice::ReadOnly) || !(mode & QIODevice::WriteOnly)) {
        Fail(EINVAL);
        return false;
    }
    struct stat status {};
    if (::stat(Native(m_target).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        Fail(EISDIR);
        return false;
    }
    const bool replacing = ::stat(Native(m_target).constData(), &status) == 0;

    for (int attempt = 0; attempt < NameAttempts && m_fd < 0; ++attempt) {
        const QString name = m_target + QLatin1Char('.') + RandomSuffix();
        // 0666 less the umask, as any new file of the program.
        m_fd = ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        Fail(errno);
        return false;
    }
    // The replaced file keeps its permissions.
    if (replacing && ::fchmod(m_fd, status.st_mode & 07777) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SafeOutput::readData(char*, qint64)
{
    return -1;
}

qint64 SafeOutput::writeData(const char* data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    if (m_pending.size() + size > PendingBytes && !WritePending())
        return -1;
    if (size < PendingBytes) {
        m_pending.append(data, size);
        return size;
    }
    if (!WriteThrough(m_fd, QByteArrayView(data, size))) {
        Fail(errno);
        return -1;
    }
    return size;
}

bool SafeOutput::WritePending()
{
    if (m_pending.isEmpty())
        return true;
    if (!WriteThrough(m_fd, m_pending)) {
        Fail(errno);
        return false;
    }
    m_pending.clear();
    return true;
}

bool SafeOutput::commit()
{
    if (!isOpen() || m_fd < 0) {
        if (!m_failed)
            Fail(EBADF);
        Discard();
        return false;
    }
    if (m_failed || !WritePending()) {
        Discard();
        return false;
    }
    if (::fsync(m_fd) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    // A network file system may report a failed write only here.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    if (::rename(Native(m_temporary).constData(), Native(m_target).constData()) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    m_temporary.clear();
    QIODevice::close();

    // The rename itself is on the disk only once its folder is.
    const int folder = ::open(Native(QFileInfo(m_target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        Fail(errno);
        return false;
    }
    const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
    if (!synced)
        Fail(errno);
    ::close(folder);
    return synced;
}

void SafeOutput::close()
{
    Discard();
}

void SafeOutput::Fail(int error)
{
    if (m_failed)
        return;
    m_failed = true;
    m_reason = QString::fromLocal8Bit(std::strerror(error));
    setErrorString(m_reason);
}

void SafeOutput::Discard()
{
    m_pending.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(Native(m_temporary).constData());
        m_temporary.clear();
    }
    if (isOpen())
        QIODevice::close();
}

bool SafeOutput::CanWrite(const QString& target, QString* why)
{
    SafeOutput probe(target);
    const bool opened = probe.open();
    if (!opened && why)
        *why = probe.reason();
    return opened;
}

bool SafeOutput::Write(const QString& target, QByteArrayView bytes, QString* why)
{
    SafeOutput output(target);
    const bool written = output.open() && output.write(bytes.data(), bytes.size()) == bytes.size() && output.commit();
    if (!written && why)
        *why = output.reason();
    return written;
}
