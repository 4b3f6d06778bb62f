#include "FakeUsbLinux.h"

#include "FtdiCbus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

std::pair<int, int> key(const UsbIdentity& usb)
{
    return {usb.busNumber, usb.deviceAddress};
}

} // namespace

FakeSysfs::FakeSysfs()
{
    for (const char* folder : {"sys/bus/usb-serial/devices", "sys/class/tty", "dev", "run-udev"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(folder));
}

SysfsUsbSerial::Roots FakeSysfs::roots() const
{
    return {path(QStringLiteral("sys")), path(QStringLiteral("dev")), path(QStringLiteral("run-udev"))};
}

QString FakeSysfs::devicePath(const QString& ttyName) const
{
    return path(QStringLiteral("dev/") + ttyName);
}

QString FakeSysfs::path(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString FakeSysfs::usbFolder(const UsbIdentity& usb)
{
    return QStringLiteral("sys/devices/pci0000:00/usb%1/%1-%2")
        .arg(usb.busNumber)
        .arg(usb.deviceAddress);
}

void FakeSysfs::addBusEntry(const Adapter& adapter)
{
    m_adapters[adapter.ttyName] = adapter;
    const QString device = path(usbFolder(adapter.usb));
    const QString port = device + QStringLiteral("/%1-%2:1.0/%3")
                                      .arg(adapter.usb.busNumber)
                                      .arg(adapter.usb.deviceAddress)
                                      .arg(adapter.ttyName);
    QDir().mkpath(port);
    writeFile(device + QStringLiteral("/idVendor"),
              QByteArray::number(adapter.vendorId, 16).rightJustified(4, '0') + '\n');
    writeFile(device + QStringLiteral("/idProduct"),
              QByteArray::number(adapter.productId, 16).rightJustified(4, '0') + '\n');
    if (!adapter.serialNumber.isEmpty())
        writeFile(device + QStringLiteral("/serial"), adapter.serialNumber.toUtf8() + '\n');
    writeFile(device + QStringLiteral("/product"), adapter.product.toUtf8() + '\n');
    writeFile(device + QStringLiteral("/busnum"), QByteArray::number(adapter.usb.busNumber) + '\n');
    writeFile(device + QStringLiteral("/devnum"), QByteArray::number(adapter.usb.deviceAddress) + '\n');
    QFile::link(port, path(QStringLiteral("sys/bus/usb-serial/devices/") + adapter.ttyName));
}

void FakeSysfs::addTty(const QString& ttyName, const QString& nodeTarget)
{
    const Adapter& adapter = m_adapters.at(ttyName);
    const QString port = path(usbFolder(adapter.usb)) + QStringLiteral("/%1-%2:1.0/%3")
                                                             .arg(adapter.usb.busNumber)
                                                             .arg(adapter.usb.deviceAddress)
                                                             .arg(ttyName);
    const QString tty = port + QStringLiteral("/tty/") + ttyName;
    QDir().mkpath(tty);
    const QString minor = ttyName.mid(ttyName.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    writeFile(tty + QStringLiteral("/dev"), "188:" + minor.toLatin1() + '\n');
    QFile::link(port, tty + QStringLiteral("/device"));
    QFile::link(tty, path(QStringLiteral("sys/class/tty/") + ttyName));
    if (nodeTarget.isEmpty())
        writeFile(devicePath(ttyName), {});
    else
        QFile::link(nodeTarget, devicePath(ttyName));
}

void FakeSysfs::plug(const Adapter& adapter, const QString& nodeTarget)
{
    addBusEntry(adapter);
    addTty(adapter.ttyName, nodeTarget);
}

void FakeSysfs::unplug(const QString& ttyName)
{
    const auto it = m_adapters.find(ttyName);
    if (it == m_adapters.end())
        return;
    QFile::remove(path(QStringLiteral("sys/bus/usb-serial/devices/") + ttyName));
    QFile::remove(path(QStringLiteral("sys/class/tty/") + ttyName));
    QFile::remove(devicePath(ttyName));
    QDir(path(usbFolder(it->second.usb))).removeRecursively();
    m_adapters.erase(it);
}

void FakeSysfs::startUdev()
{
    writeFile(path(QStringLiteral("run-udev/control")), {});
    QDir(path(QStringLiteral("run-udev"))).mkpath(QStringLiteral("data"));
}

void FakeSysfs::udevFinished(const QString& ttyName)
{
    QFile dev(path(QStringLiteral("sys/class/tty/") + ttyName + QStringLiteral("/dev")));
    if (dev.open(QIODevice::ReadOnly))
        writeFile(path(QStringLiteral("run-udev/data/c")) + QString::fromLatin1(dev.readAll().trimmed()), {});
}

FakeUsbBus::Chip& FakeUsbBus::attach(const UsbIdentity& usb)
{
    return chips[key(usb)];
}

void FakeUsbBus::detach(const UsbIdentity& usb)
{
    chips.erase(key(usb));
}

namespace {

class FakeDevice : public UsbDeviceAccess::Device {
public:
    FakeDevice(FakeUsbBus& bus, const UsbIdentity& usb)
        : m_bus(bus)
        , m_usb(usb)
    {
    }

    UsbDeviceAccess::Status controlOut(quint8 request, quint16 value, quint16 index) override
    {
        FakeUsbBus::Chip* chip = this->chip();
        if (!chip)
            return {UsbFault::DeviceGone, QStringLiteral("gone")};
        if (chip->transferFault != UsbFault::None)
            return {chip->transferFault, QStringLiteral("refused")};
        if (request == FtdiCbus::SetBitModeRequest && index == FtdiCbus::InterfaceA
            && (value >> 8) == FtdiCbus::CbusBitBangMode) {
            const quint8 mask = quint8(value & 0xFF);
            m_bus.pinWrites.append({m_usb, mask});
            if (chip->pinsFollow)
                chip->pins = ((mask & chip->ioPins) | (chip->otherLevels & ~chip->ioPins)) & 0x0F;
        }
        return {};
    }

    UsbDeviceAccess::Status controlIn(quint8 request, quint16, quint16, quint8& byte) override
    {
        FakeUsbBus::Chip* chip = this->chip();
        if (!chip || chip->readRefused || request != FtdiCbus::ReadPinsRequest)
            return {UsbFault::TransferFailed, QStringLiteral("refused")};
        byte = chip->pins;
        return {};
    }

private:
    FakeUsbBus::Chip* chip()
    {
        const auto it = m_bus.chips.find(key(m_usb));
        return it == m_bus.chips.end() ? nullptr : &it->second;
    }

    FakeUsbBus& m_bus;
    UsbIdentity m_usb;
};

class FakeAccess : public UsbDeviceAccess {
public:
    explicit FakeAccess(FakeUsbBus& bus)
        : m_bus(bus)
    {
    }

    std::unique_ptr<Device> open(const UsbIdentity& usb, Status& status) override
    {
        m_bus.opens.append(usb);
        const auto it = m_bus.chips.find(key(usb));
        status = {};
        if (it == m_bus.chips.end())
            status = {UsbFault::DeviceGone, QStringLiteral("No such file or directory")};
        else if (it->second.openFault != UsbFault::None)
            status = {it->second.openFault, QStringLiteral("Permission denied")};
        return status.ok() ? std::make_unique<FakeDevice>(m_bus, usb) : nullptr;
    }

private:
    FakeUsbBus& m_bus;
};

} // namespace

std::unique_ptr<UsbDeviceAccess> FakeUsbBus::access()
{
    return std::make_unique<FakeAccess>(*this);
}
