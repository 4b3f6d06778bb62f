#include "WholeFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no ordinary file");
}

// The descriptor is closed on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to `size` bytes; the count read, or -1 with errno.
qint64 readUpTo(int fd, char* into, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, static_cast<std::size_t>(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// The whole units of `unit` bytes (a power of two) within [data, data + size).
std::pair<void*, std::size_t> wholeUnits(void* data, std::size_t size, std::uintptr_t unit)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const auto first = (start + unit - 1) & ~(unit - 1);
    const auto last = (start + size) & ~(unit - 1);
    return {reinterpret_cast<void*>(first), last > first ? last - first : 0};
}

// Huge pages for the whole 2 MiB blocks of a large buffer, where the system offers them.
void adviseHugePages(void* data, std::size_t size)
{
    constexpr std::uintptr_t Block = 2 << 20;
    const auto [blocks, length] = wholeUnits(data, size, Block);
    if (length > 0)
        ::madvise(blocks, length, MADV_HUGEPAGE);
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::optional<QByteArray> refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

namespace WholeFile {

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, QString* why)
{
    // O_NONBLOCK: opening a named pipe without a writer returns at once instead of waiting.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return refuse(why, QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0)
        return refuse(why, QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    if (!S_ISREG(before.st_mode))
        return refuse(why, QStringLiteral("not a regular file but %1").arg(kindOf(before.st_mode)));
    const qint64 size = before.st_size;
    if (size > maxBytes) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::DefaultNumberOptions); // with digit grouping
        return refuse(why, QStringLiteral("too large for a data file (%1 bytes; at most %2)")
                               .arg(c.toString(size), c.toString(maxBytes)));
    }

    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    adviseHugePages(bytes.data(), static_cast<std::size_t>(size));
    Populate(bytes.data(), static_cast<std::size_t>(size));
    const qint64 got = readUpTo(fd.get(), bytes.data(), size);
    if (got < 0)
        return refuse(why, QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    // One byte more than the size said means the file grew while it was read.
    char beyond = 0;
    const qint64 more = readUpTo(fd.get(), &beyond, 1);
    if (more < 0)
        return refuse(why, QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0)
        return refuse(why, QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    if (got != size || more != 0 || after.st_size != before.st_size || !sameTime(after.st_mtim, before.st_mtim))
        return refuse(why, QStringLiteral("the file changed while it was read"));
    return bytes;
}

void Populate(void* data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    const auto [pages, length] = wholeUnits(data, size, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
    if (length > 0)
        ::madvise(pages, length, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace WholeFile
