#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// The USB calls the adapter's pins need, on a device named by its bus and address: libusb
// in the program (MakeLibusbDeviceAccess), a recorder in tests.
class UsbDeviceAccess {
public:
    struct Status {
        UsbFault fault = UsbFault::None;
        QString detail; // the system's error text

        bool ok() const { return fault == UsbFault::None; }
    };

    // An opened device; closed when destroyed.
    class Device {
    public:
        virtual ~Device() = default;
        // Vendor requests to the device, on endpoint 0 (no interface is claimed).
        virtual Status controlOut(quint8 request, quint16 value, quint16 index) = 0;
        virtual Status controlIn(quint8 request, quint16 value, quint16 index, quint8& byte) = 0;
    };

    virtual ~UsbDeviceAccess() = default;
    // nullptr with `status` saying why when the device does not open.
    virtual std::unique_ptr<Device> open(const UsbIdentity& device, Status& status) = 0;
};

// Opens /dev/bus/usb/BBB/DDD below `devRoot` and hands it to the program's one libusb
// context; a device there that is not an FTDI chip counts as gone.
std::unique_ptr<UsbDeviceAccess> MakeLibusbDeviceAccess(
    const QString& devRoot = QStringLiteral("/dev"));
