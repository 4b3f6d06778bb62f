#pragma once

#include "AdapterBackend.h"
#include "SysfsUsbSerial.h"
#include "UsbDeviceAccess.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// One logger on a serial device the user names (`--port PATH`), for set-ups where the
// adapter cannot be found on the USB bus. A path that leads to a USB tty is followed on
// every count: the pins can be set, and the logger counts as unplugged while the path leads
// to no USB device. A path that does not exist yet is looked up again on every count; while
// it is missing, a USB-serial name (/dev/serial/..., ttyUSBn, ttyACMn) counts as no adapter,
// so it is waited for like a logger not yet plugged in. Only a path that exists and is no
// USB tty counts as always plugged in, without pins.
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
    // How long a USB tty that udev has not finished with yet is waited for.
    static constexpr std::chrono::milliseconds kUdevWait{2000};

private:
    enum class Kind {
        Unresolved, // missing so far: looked up again on every count
        UsbTty,     // led to a USB tty once: followed, gone while it leads nowhere
        Fixed,      // exists and is no USB tty: always plugged in
    };

    bool namesUsbSerial() const;

    QString m_devicePath;
    SysfsUsbSerial::Roots m_roots;
    std::unique_ptr<UsbDeviceAccess> m_usb;
    Kind m_kind = Kind::Unresolved;
    UsbIdentity m_identity;
    // Since when the path leads to a USB tty udev has not finished with.
    std::optional<std::chrono::steady_clock::time_point> m_udevWaitStarted;
};
