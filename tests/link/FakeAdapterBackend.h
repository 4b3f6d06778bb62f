/*
 * Fake adapter backend that serves a test-filled device list through the AdapterBackend queries
 * and records the calls made to it. Index-based lookups return the listed device's fields, or
 * empty values when the index is out of range. USB access succeeds only for a valid identity that
 * matches a listed device, and pin writes are recorded only when that access check passes.
 */
#pragma once

#include "AdapterBackend.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// FTDI devices as a test lays them out; records which devices were opened and which pin
// levels reached which USB device.
class FakeAdapterBackend : public AdapterBackend {
public:
    struct Device {
        QString serialNumber;
        QString description;
        qint32 port = 0;
        UsbIdentity usb;
    };

    QList<Device> devices;
    // Each index that comComPortNumber is asked for, in call order, repeats and out-of-range
    // indexes included.
    QList<int> portQueries;
    // Holds only writes that passed the access check.
    QList<std::pair<UsbIdentity, quint8>> cbusWrites;
    // Called before every serial-number lookup, for example to change the device list in the
    // middle of an enumeration.
    std::function<void()> onSerialNumber;

    int deviceCount() override { return int(devices.size()); }

    QString serialNumber(int index) override
    {
        if (onSerialNumber)
            onSerialNumber();
        return valid(index) ? devices[index].serialNumber : QString();
    }

    QString description(int index) override
    {
        return valid(index) ? devices[index].description : QString();
    }

    qint32 comPortNumber(int index) override
    {
        portQueries.append(index);
        return valid(index) ? devices[index].port : 0;
    }

    UsbIdentity usbIdentity(int index) override
    {
        return valid(index) ? devices[index].usb : UsbIdentity{};
    }

    UsbResult setCbusBits(const UsbIdentity& device, quint8 mask) override
    {
        // The write fails with the same result that probeUsbAccess gives for that device.
        const UsbResult result = probeUsbAccess(device);
        if (result.ok())
            cbusWrites.append({device, mask});
        return result;
    }

    UsbResult probeUsbAccess(const UsbIdentity& device) override
    {
        for (const Device& d : devices) {
            // An invalid identity never matches, even if a listed device holds an invalid one too.
            if (device.isValid() && d.usb == device)
                return UsbResult::Done(device);
        }
        // An invalid identity gives NoUsbDevice; a valid identity that is not in the list gives
        // DeviceGone.
        return UsbResult::Failed(device.isValid() ? UsbFault::DeviceGone : UsbFault::NoUsbDevice,
                                 device);
    }

private:
    bool valid(int index) const { return index >= 0 && index < devices.size(); }
};
