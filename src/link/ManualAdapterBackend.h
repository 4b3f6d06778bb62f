#pragma once

#include "AdapterBackend.h"
#include "SysfsUsbSerial.h"
#include "UsbDeviceAccess.h"

#include <QString>

#include <memory>

// One logger on a serial device the user names (`--port PATH`), for set-ups where the
// adapter cannot be found on the USB bus. When the path is a USB tty at start, its USB
// device is looked up on every count: the pins can be set, and the logger counts as
// unplugged while the path leads to no USB device. Any other path always counts as plugged
// in and has no pins.
class ManualAdapterBackend : public AdapterBackend {
public:
    // Registers the path as port 1.
    explicit ManualAdapterBackend(const QString& devicePath, SysfsUsbSerial::Roots roots = {},
                                  std::unique_ptr<UsbDeviceAccess> usb = nullptr);
    ~ManualAdapterBackend() override;

    int deviceCount() override;
    QString serialNumber(int index) override;
    QString description(int index) override;
    qint32 comPortNumber(int index) override;
    UsbIdentity usbIdentity(int index) override;
    UsbResult setCbusBits(const UsbIdentity& device, quint8 mask) override;
    UsbResult probeUsbAccess(const UsbIdentity& device) override;

    static constexpr qint32 kPortNumber = 1;

private:
    QString m_devicePath;
    SysfsUsbSerial::Roots m_roots;
    std::unique_ptr<UsbDeviceAccess> m_usb;
    bool m_onUsb = false;
    UsbIdentity m_identity;
};
