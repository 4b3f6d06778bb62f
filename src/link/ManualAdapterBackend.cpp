/*
 * Serves one user-named serial path as device 0, registered as port 1 for the object's lifetime.
 * deviceCount classifies the path on each call: a path that resolves to a USB tty is followed and
 * its USB identity kept for the pin calls, with a grace period while udev finishes; an existing
 * non-USB path becomes Fixed and stays at count 1; a missing path counts 0 or 1 by whether its
 * name looks USB-serial. The pin calls refuse any identity other than the one the last count
 * recorded.
 */
#include "ManualAdapterBackend.h"

#include "FtdiCbus.h"
#include "PortTable.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

ManualAdapterBackend::ManualAdapterBackend(const QString& devicePath,
                                           SysfsUsbSerial::Roots roots,
                                           std::unique_ptr<UsbDeviceAccess> usb)
    : m_devicePath(devicePath)
    , m_roots(std::move(roots))
    , m_usb(usb ? std::move(usb) : MakeLibusbDeviceAccess(m_roots.dev))
{
    PortTable::Register(kPortNumber, m_devicePath);
}

ManualAdapterBackend::~ManualAdapterBackend()
{
    PortTable::Unregister(kPortNumber);
}

int ManualAdapterBackend::deviceCount()
{
    if (m_kind == Kind::Fixed)
        return 1;
    const auto port = SysfsUsbSerial::PortOfDevicePath(m_roots, m_devicePath);
    // Cleared on every count so an identity never outlives an unplug.
    m_identity = {};
    if (port) {
        m_kind = Kind::UsbTty;
        // Until udev has applied the rule, opening the port or its USB device may be refused.
        if (!port->udevDone) {
            const auto now = std::chrono::steady_clock::now();
            if (!m_udevWaitStarted)
                m_udevWaitStarted = now;
            // E.g. a tty udev has not finished with counts as absent for up to 2 s (kUdevWait),
            // then counts anyway.
            if (now - *m_udevWaitStarted < kUdevWait)
                return 0;
        }
        m_identity = port->usb;
        return 1;
    }
    // The path leads to no USB tty now, so a later plug waits afresh.
    m_udevWaitStarted.reset();
    // Once a USB tty, a path that leads nowhere means unplugged, never Fixed.
    if (m_kind == Kind::UsbTty)
        return 0;
    // Fixed is kept: later counts return 1 at the top without looking again.
    if (QFileInfo::exists(m_devicePath)) {
        m_kind = Kind::Fixed;
        return 1;
    }
    // Any other missing path is tried, so the user learns at once that it does not exist.
    return namesUsbSerial() ? 0 : 1;
}

bool ManualAdapterBackend::namesUsbSerial() const
{
    static const QRegularExpression usbTtyName(QStringLiteral("^tty(USB|ACM)\\d+$"));
    // Both the configured dev root and the real /dev are checked, so a path under either matches.
    for (const QString& dev : {m_roots.dev, QStringLiteral("/dev")}) {
        if (m_devicePath.startsWith(dev + QStringLiteral("/serial/")))
            return true;
    }
    return usbTtyName.match(QFileInfo(m_devicePath).fileName()).hasMatch();
}

QString ManualAdapterBackend::serialNumber(int index)
{
    return index == 0 ? QStringLiteral("ZEQ02001") : QString();
}

QString ManualAdapterBackend::description(int index)
{
    return index == 0 ? QStringLiteral("Manual port") : QString();
}

qint32 ManualAdapterBackend::comPortNumber(int index)
{
    return index == 0 ? kPortNumber : 0;
}

UsbIdentity ManualAdapterBackend::usbIdentity(int index)
{
    return index == 0 ? m_identity : UsbIdentity{};
}

UsbResult ManualAdapterBackend::setCbusBits(const UsbIdentity& device, quint8 mask)
{
    // An identity other than the recorded one, e.g. from before a replug, gets DeviceGone and no
    // write.
    if (device.isValid() && device != m_identity)
        return UsbResult::Failed(UsbFault::DeviceGone, device);
    return FtdiCbus::WritePins(*m_usb, device, mask);
}

UsbResult ManualAdapterBackend::probeUsbAccess(const UsbIdentity& device)
{
    return FtdiCbus::ProbeAccess(*m_usb, device);
}
