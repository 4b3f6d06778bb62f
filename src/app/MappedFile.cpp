/*
 * Opens a path read-only and refuses anything that is not a regular file or is larger than the
 * limit, keeping the reason for why(). Otherwise it maps the whole file privately and read-only.
 * Descriptor closes the file descriptor on each return, which is safe because a mapping stays
 * valid after its descriptor is closed. Close unmaps and is called by the destructor and at the
 * start of each Open.
 */
#include "MappedFile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Called only once S_ISREG failed, to name what the path is instead.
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

} // namespace

MappedFile::~MappedFile()
{
    Close();
}

void MappedFile::Close()
{
    // An empty file is never mapped, so there is nothing to unmap.
    if (m_data != nullptr && m_size > 0)
        ::munmap(const_cast<char*>(m_data), static_cast<std::size_t>(m_size));
    m_data = nullptr;
    m_size = 0;
}

bool MappedFile::Open(const QString& path, qint64 maxBytes)
{
    // A previous mapping is dropped first, so bytes() taken from an earlier Open are no longer
    // valid afterwards.
    Close();
    m_why.clear();
    // O_NONBLOCK: opening a named pipe without a writer returns at once instead of waiting.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        m_why = QStringLiteral("cannot be read: %1").arg(systemError(errno));
        return false;
    }
    struct stat status {};
    // fstat on the open descriptor rather than on the path checks the very file that is then
    // mapped.
    if (::fstat(fd.get(), &status) != 0) {
        m_why = QStringLiteral("cannot be read: %1").arg(systemError(errno));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        m_why = QStringLiteral("not a regular file but %1").arg(kindOf(status.st_mode));
        return false;
    }
    const qint64 size = status.st_size;
    // A 2000000-byte file with a limit of 1000000 gives "too large for a data file (2,000,000
    // bytes; at most 1,000,000)".
    if (size > maxBytes) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::DefaultNumberOptions); // with digit grouping
        m_why = QStringLiteral("too large for a data file (%1 bytes; at most %2)")
                    .arg(c.toString(size), c.toString(maxBytes));
        return false;
    }
    // mmap refuses a length of zero, so an empty file succeeds here with no data and size 0.
    if (size == 0)
        return true;
    // MAP_POPULATE maps the whole file at once rather than page by page on first touch.
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                          fd.get(), 0);
    if (mapped == MAP_FAILED) {
        m_why = QStringLiteral("cannot be read: %1").arg(systemError(errno));
        return false;
    }
    m_data = static_cast<const char*>(mapped);
    m_size = size;
    return true;
}

QByteArray MappedFile::bytes() const
{
    // No copy is made, so the array dangles once Close or another Open unmaps the file. With no
    // mapping, the result is an empty array.
    return QByteArray::fromRawData(m_data, static_cast<qsizetype>(m_size));
}
