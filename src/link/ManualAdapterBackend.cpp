#include "ManualAdapterBackend.h"

#include "FtdiCbus.h"

#include <utility>

ManualAdapterBackend::ManualAdapterBackend(const QString& devicePath,
                                           SysfsUsbSerial::Roots roots,
                                           std::unique_ptr<UsbDeviceAccess> usb)
    : m_devicePath(devicePath)
    , m_roots(std::move(roots))
    , m_usb(usb ? std::move(usb) : MakeLibusbDeviceAccess(m_roots.dev))
{
    ports().Register(kPortNumber, m_devicePath);
    if (const auto port = SysfsUsbSerial::PortOfDevicePath(m_roots, m_devicePath)) {
        m_onUsb = true;
        m_identity = port->usb;
    }
}

ManualAdapterBackend::~ManualAdapterBackend()
{
    ports().Unregister(kPortNumber);
}

int ManualAdapterBackend::deviceCount()
{
    if (!m_onUsb)
        return 1;
    const auto port = SysfsUsbSerial::PortOfDevicePath(m_roots, m_devicePath);
    m_identity = port ? port->usb : UsbIdentity{};
    return port ? 1 : 0;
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
    if (device.isValid() && device != m_identity)
        return UsbResult::Failed(UsbFault::DeviceGone, device);
    return FtdiCbus::WritePins(*m_usb, device, mask);
}

UsbResult ManualAdapterBackend::probeUsbAccess(const UsbIdentity& device)
{
    return FtdiCbus::ProbeAccess(*m_usb, device);
}
