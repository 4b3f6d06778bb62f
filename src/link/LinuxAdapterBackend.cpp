/*
 * Lists the FTDI USB-serial ports from the sysfs usb-serial listing and keeps that list, and the
 * port numbers of the loggers among them, current for the adapter interface. deviceCount drives it
 * all: it reads a cheap listing key, and calls rescan only when the key changed, udev reported a
 * change or a retry is still open. rescan reads each port, keeps the FTDI ones, then renumbers the
 * loggers and updates the PortTable. With udev watched, the monitor's signals set m_changed and
 * record announced ttys, which udevDone uses to judge readiness. The per-index getters read only
 * what the last deviceCount left in m_devices.
 */
#include "LinuxAdapterBackend.h"

#include "FtdiCbus.h"
#include "Module_FT232R.h"
#include "PortTable.h"
#include "UdevMonitor.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>

#include <algorithm>
#include <utility>

namespace {

constexpr quint16 kFtdiVendorId = 0x0403;
constexpr qint32 kHighestPortNumber = 16;
// While udev announces changes, the listing is still read now and then in case an
// announcement was lost.
constexpr int kFallbackPollEvery = 10;

// The number a tty name ends in, e.g. 3 for ttyUSB3; -1 when it ends in no digit, so such names
// sort before numbered ones.
int ttyIndex(const QString& name)
{
    static const QRegularExpression trailingDigits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = trailingDigits.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

LinuxAdapterBackend::LinuxAdapterBackend()
    : LinuxAdapterBackend(Options{})
{
}

LinuxAdapterBackend::LinuxAdapterBackend(Options options)
    : m_options(std::move(options))
{
    // Without an injected USB access, a libusb access built for the configured dev root is used.
    if (!m_options.usb)
        m_options.usb = MakeLibusbDeviceAccess(m_options.roots.dev);
    // udev counts as running when its control node exists under the udev root; without it no
    // monitor is made and readiness rests on the database check alone.
    m_udevRuns = QFileInfo::exists(m_options.roots.udev + QStringLiteral("/control"));
    if (m_options.watchUdev && m_udevRuns) {
        m_monitor = std::make_unique<UdevMonitor>();
        // The monitor is the connection context, so the connections end with the monitor, which
        // this object owns.
        QObject::connect(m_monitor.get(), &UdevMonitor::announced, m_monitor.get(),
                         [this](const QString& subsystem, const QString& action,
                                const QString& name) { onAnnounced(subsystem, action, name); });
        QObject::connect(m_monitor.get(), &UdevMonitor::changed, m_monitor.get(),
                         [this] { m_changed = true; });
        // Ttys already present get no announcement, so they are remembered here for udevDone.
        const QStringList present = readListing().names;
        m_ttysBeforeMonitor = QSet<QString>(present.cbegin(), present.cend());
    }
}

LinuxAdapterBackend::~LinuxAdapterBackend()
{
    // Frees every number this backend still holds in the PortTable.
    for (const qint32 number : std::as_const(m_portNumbers))
        PortTable::Unregister(number);
}

bool LinuxAdapterBackend::watchesUdev() const
{
    return m_monitor && m_monitor->isActive();
}

UdevMonitor* LinuxAdapterBackend::udevMonitor() const
{
    return m_monitor.get();
}

int LinuxAdapterBackend::deviceCount()
{
    // Settled: a scan has run, no retry window is open and no udev change is pending.
    const bool settled = m_scanned && !m_retryStarted && !m_changed;
    // While watched and settled, nine of every ten calls return the cached count without touching
    // sysfs; the tenth reads the listing anyway.
    if (settled && watchesUdev() && ++m_quietChecks < kFallbackPollEvery)
        return int(m_devices.size());
    m_quietChecks = 0;
    m_changed = false;

    const Listing listing = readListing();
    // Same key after a settled state: nothing came or went, so the cached list stands.
    if (settled && listing.key == m_lastKey)
        return int(m_devices.size());

    // A new key, or none pending, restarts the window; the same key seen again keeps its start so
    // the window can run out.
    if (listing.key != m_pendingKey || !m_retryStarted) {
        m_pendingKey = listing.key;
        m_retryStarted = std::chrono::steady_clock::now();
    }
    // E.g. with the default 2000 ms, entries still unreadable 2 s after the key first appeared are
    // taken as they are.
    const bool lastTry = std::chrono::steady_clock::now() - *m_retryStarted
        >= std::chrono::milliseconds(m_options.retryWindowMs);
    // The key is kept only once the listing has been read in full, so an entry that is not
    // ready yet is read again on the next count.
    if (rescan(listing.names, lastTry) || lastTry) {
        m_lastKey = listing.key;
        m_retryStarted.reset();
    }
    // Set even after an incomplete scan; settled still stays false through m_retryStarted until
    // the key is kept.
    m_scanned = true;
    return int(m_devices.size());
}

QString LinuxAdapterBackend::serialNumber(int index)
{
    const Device* d = device(index);
    return d ? d->serialNumber : QString();
}

QString LinuxAdapterBackend::description(int index)
{
    const Device* d = device(index);
    return d ? d->description : QString();
}

qint32 LinuxAdapterBackend::comPortNumber(int index)
{
    const Device* d = device(index);
    return d ? d->portNumber : 0;
}

UsbIdentity LinuxAdapterBackend::usbIdentity(int index)
{
    const Device* d = device(index);
    return d ? d->usb : UsbIdentity{};
}

UsbResult LinuxAdapterBackend::setCbusBits(const UsbIdentity& device, quint8 mask)
{
    // An identity no longer listed gets DeviceGone instead of a write, so a device that took its
    // place is not touched; an invalid identity goes to FtdiCbus as is.
    const bool listed = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                    [&device](const Device& d) { return d.usb == device; });
    if (device.isValid() && !listed)
        return UsbResult::Failed(UsbFault::DeviceGone, device);
    return FtdiCbus::WritePins(*m_options.usb, device, mask);
}

UsbResult LinuxAdapterBackend::probeUsbAccess(const UsbIdentity& device)
{
    return FtdiCbus::ProbeAccess(*m_options.usb, device);
}

void LinuxAdapterBackend::onAnnounced(const QString& subsystem, const QString& action,
                                      const QString& name)
{
    if (subsystem != QLatin1String("tty"))
        return;
    m_changed = true;
    // A removed tty loses both marks, so a quick replug under the same name must be announced
    // again before it counts as done.
    if (action == QLatin1String("remove")) {
        m_ttysAnnounced.remove(name);
        m_ttysBeforeMonitor.remove(name);
    } else if (action == QLatin1String("add") || action == QLatin1String("change")) {
        m_ttysAnnounced.insert(name);
    }
}

bool LinuxAdapterBackend::udevDone(const SysfsUsbSerial::Port& port) const
{
    // Without the monitor, or before the tty node exists, the database check ReadPort made stands.
    if (!watchesUdev() || !port.ttyRegistered)
        return port.udevDone;
    // With the monitor, an announcement suffices; an unannounced tty counts only if it predates
    // listening and has its database entry.
    return m_ttysAnnounced.contains(port.ttyName)
        || (port.udevDone && m_ttysBeforeMonitor.contains(port.ttyName));
}

// Names and inode numbers of the port entries: cheap to read, and different whenever a
// port comes or goes, even when a replugged adapter gets the same name.
LinuxAdapterBackend::Listing LinuxAdapterBackend::readListing() const
{
    Listing listing;
    const QByteArray folder = SysfsUsbSerial::ListingFolder(m_options.roots).toLocal8Bit();
    DIR* dir = ::opendir(folder.constData());
    // A missing folder gives an empty key and no names, i.e. no ports.
    if (!dir)
        return listing;
    QList<QByteArray> entries;
    while (const dirent* entry = ::readdir(dir)) {
        // Skips ".", ".." and any hidden entry.
        if (entry->d_name[0] == '.')
            continue;
        listing.names.append(QString::fromLocal8Bit(entry->d_name));
        // name:inode, so a replug that reuses ttyUSB0 still changes the key.
        entries.append(QByteArray(entry->d_name) + ':' + QByteArray::number(quint64(entry->d_ino)));
    }
    ::closedir(dir);
    // Sorted so readdir's order cannot change the key.
    std::sort(entries.begin(), entries.end());
    listing.key = entries.join(',');
    // A stable order from one scan to the next: by tty index.
    std::sort(listing.names.begin(), listing.names.end(),
              [](const QString& a, const QString& b) {
                  return std::pair(ttyIndex(a), a) < std::pair(ttyIndex(b), b);
              });
    return listing;
}

bool LinuxAdapterBackend::rescan(const QStringList& names, bool lastTry)
{
    const QString folder = SysfsUsbSerial::ListingFolder(m_options.roots);
    bool complete = true;
    QList<Device> devices;
    for (const QString& name : names) {
        SysfsUsbSerial::Port port =
            SysfsUsbSerial::ReadPort(m_options.roots, name, folder + QLatin1Char('/') + name);
        // Replaces ReadPort's database-only verdict with the monitor-aware one.
        port.udevDone = udevDone(port);
        if (!port.complete()) {
            complete = false;
            // Given up waiting: an FTDI port with a tty counts, even without a serial number
            // or udev's word on it.
            if (!lastTry || !port.ttyRegistered)
                continue;
        }
        // The vendor is checked after completeness, so an unready non-FTDI port also keeps the
        // retry window open.
        if (port.vendorId != kFtdiVendorId)
            continue;
        // A missing serial number becomes empty, which is no logger serial, so such a port is
        // listed but never numbered.
        devices.append({port.ttyName, port.devicePath, port.serialNumber.value_or(QString()),
                        port.description, port.usb, 0});
    }
    // The list is replaced whole; an index from an earlier count may now name another device.
    m_devices = devices;
    assignPortNumbers();
    return complete;
}

void LinuxAdapterBackend::assignPortNumbers()
{
    QHash<QString, qint32> numbers;
    QList<Device*> unnumbered;
    for (Device& d : m_devices) {
        // Only loggers are numbered; one keeps the number it had under the same tty name.
        if (!Module_FT232R::IsLoggerSerialNumber(d.serialNumber))
            continue;
        if (const auto it = m_portNumbers.constFind(d.ttyName); it != m_portNumbers.cend())
            numbers.insert(d.ttyName, it.value());
        else
            unnumbered.append(&d);
    }
    const auto taken = [&numbers](qint32 number) {
        return std::find(numbers.cbegin(), numbers.cend(), number) != numbers.cend();
    };
    for (const Device* d : std::as_const(unnumbered)) {
        // First choice is the index + 1: ttyUSB0 gets 1, ttyUSB3 gets 4, while ttyUSB16 would get
        // 17 and falls to the lowest free number.
        qint32 number = ttyIndex(d->ttyName) + 1;
        if (number < 1 || number > kHighestPortNumber || taken(number)) {
            // ttyUSB16 and above, or a number already given: the lowest one free.
            qint32 free = 1;
            while (free <= kHighestPortNumber && taken(free))
                ++free;
            if (free <= kHighestPortNumber)
                number = free;
        }
        numbers.insert(d->ttyName, number);
    }

    // Old numbers that vanished or changed are unregistered before the new ones are registered, so
    // a number passed from one tty to another ends with the new path.
    for (auto it = m_portNumbers.cbegin(); it != m_portNumbers.cend(); ++it) {
        if (numbers.value(it.key()) != it.value())
            PortTable::Unregister(it.value());
    }
    for (Device& d : m_devices) {
        // Non-loggers get 0, register nothing and report 0 from comPortNumber.
        d.portNumber = numbers.value(d.ttyName, 0);
        if (d.portNumber > 0)
            PortTable::Register(d.portNumber, d.devicePath);
    }
    m_portNumbers = numbers;
}

// Bounds check: a bad index makes each getter return an empty value.
const LinuxAdapterBackend::Device* LinuxAdapterBackend::device(int index) const
{
    if (index < 0 || index >= m_devices.size())
        return nullptr;
    return &m_devices.at(index);
}
