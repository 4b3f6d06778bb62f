#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// USB-serial ports as the Linux kernel and udev show them, read from files only so tests
// can lay out a tree of their own.
namespace SysfsUsbSerial {

struct Roots {
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
    // udev's runtime folder; while udev runs it holds its control socket and a database
    // entry for each device it has finished with.
    QString udev = QStringLiteral("/run/udev");
};

struct Port {
    QString ttyName;    // "ttyUSB0"
    QString devicePath; // "/dev/ttyUSB0"
    // The tty is registered and its node exists.
    bool ttyRegistered = false;
    // udev, if it runs, has finished with the tty (properties, permissions), judged by its
    // database entry; whoever hears udev's announcements judges better.
    bool udevDone = false;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    std::optional<QString> serialNumber;
    QString description;
    UsbIdentity usb;

    // Everything the adapter list needs has been read.
    bool complete() const
    {
        return ttyRegistered && udevDone && vendorId && serialNumber && usb.isValid();
    }
};

// The folder listing every usb-serial port: its entries are named after their ttys.
QString ListingFolder(const Roots& roots);

// The port `ttyName` whose kernel device is the folder `portFolder` (usb-serial's port,
// or for other drivers the USB interface); its USB device is the nearest folder above
// with a bus number and device address.
Port ReadPort(const Roots& roots, const QString& ttyName, const QString& portFolder);

// The port behind a device path such as /dev/serial/by-path/..., when it is a USB tty.
std::optional<Port> PortOfDevicePath(const Roots& roots, const QString& devicePath);

} // namespace SysfsUsbSerial
