/*
 * Reads a USB-serial port's facts from sysfs and the udev database under configurable roots.
 * ReadPort builds a Port from a tty name: whether the tty and its node exist and udev has finished
 * with it. Then, climbing from the port's folder to the first folder with busnum and devnum, it
 * reads the USB ids, serial, product text and bus address. PortOfDevicePath goes the other way,
 * from a user's path to the port behind it.
 */
#include "SysfsUsbSerial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SysfsUsbSerial {
namespace {

// Interface, device: a usb-serial port sits two levels below its USB device, a CDC-ACM
// tty one; a little more room costs nothing.
constexpr int kLevelsToUsbDevice = 4;

// A missing or unreadable attribute gives nullopt; text is trimmed of its trailing newline.
std::optional<QString> readAttribute(const QString& folder, const QString& name)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Text that does not parse also gives nullopt; with base 16, e.g. "1a2b" reads as 0x1a2b.
std::optional<int> readNumber(const QString& folder, const QString& name, int base = 10)
{
    const std::optional<QString> text = readAttribute(folder, name);
    bool ok = false;
    const int value = text ? text->toInt(&ok, base) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString usbDeviceFolder(const QString& portFolder)
{
    QDir dir(portFolder);
    // Climbs at most four levels and stops at the root; empty means no USB device, leaving
    // ReadPort's ids at their defaults.
    for (int level = 0; level < kLevelsToUsbDevice && dir.cdUp(); ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("busnum")))
            && QFileInfo::exists(dir.filePath(QStringLiteral("devnum"))))
            return dir.path();
    }
    return {};
}

bool udevFinished(const Roots& roots, const QString& ttyFolder)
{
    if (!QFileInfo::exists(roots.udev + QStringLiteral("/control")))
        return true; // no udev: nothing will change the node after the kernel made it
    // "dev" holds major:minor, and udev names a character device's database entry
    // c<major>:<minor>, so the port is done once that file exists.
    const std::optional<QString> numbers = readAttribute(ttyFolder, QStringLiteral("dev"));
    return numbers && !numbers->isEmpty()
        && QFileInfo::exists(roots.udev + QStringLiteral("/data/c") + *numbers);
}

} // namespace

QString ListingFolder(const Roots& roots)
{
    return roots.sys + QStringLiteral("/bus/usb-serial/devices");
}

Port ReadPort(const Roots& roots, const QString& ttyName, const QString& portFolder)
{
    Port port;
    port.ttyName = ttyName;
    port.devicePath = roots.dev + QLatin1Char('/') + ttyName;
    const QString ttyFolder = roots.sys + QStringLiteral("/class/tty/") + ttyName;
    port.ttyRegistered = QFileInfo::exists(ttyFolder) && QFileInfo::exists(port.devicePath);
    port.udevDone = port.ttyRegistered && udevFinished(roots, ttyFolder);

    // The canonical path resolves sysfs links, so the climb follows the real device tree.
    const QString usb = usbDeviceFolder(QFileInfo(portFolder).canonicalFilePath());
    if (usb.isEmpty())
        return port;
    if (const std::optional<int> vendor = readNumber(usb, QStringLiteral("idVendor"), 16))
        port.vendorId = quint16(*vendor);
    if (const std::optional<int> product = readNumber(usb, QStringLiteral("idProduct"), 16))
        port.productId = quint16(*product);
    // Kept optional, so a device with no serial differs from one with an empty serial.
    port.serialNumber = readAttribute(usb, QStringLiteral("serial"));
    port.description = readAttribute(usb, QStringLiteral("product")).value_or(QString());
    port.usb.busNumber = readNumber(usb, QStringLiteral("busnum")).value_or(0);
    port.usb.deviceAddress = readNumber(usb, QStringLiteral("devnum")).value_or(0);
    return port;
}

std::optional<Port> PortOfDevicePath(const Roots& roots, const QString& devicePath)
{
    // Empty when the path does not exist; links such as /dev/serial/by-id are followed to the tty
    // node.
    const QString node = QFileInfo(devicePath).canonicalFilePath();
    if (node.isEmpty())
        return std::nullopt;
    const QString ttyName = QFileInfo(node).fileName();
    const QString kernelDevice =
        roots.sys + QStringLiteral("/class/tty/") + ttyName + QStringLiteral("/device");
    if (!QFileInfo::exists(kernelDevice))
        return std::nullopt;
    Port port = ReadPort(roots, ttyName, kernelDevice);
    // A tty for which ReadPort found no valid USB identity counts as no USB port.
    if (!port.usb.isValid())
        return std::nullopt;
    // The user's path is the one to open: it follows the logger when its tty changes.
    port.devicePath = devicePath;
    return port;
}

} // namespace SysfsUsbSerial
