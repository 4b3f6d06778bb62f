#pragma once

#include "SysfsUsbSerial.h"
#include "UsbDeviceAccess.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <utility>

// A Linux sysfs, /dev and udev runtime folder in a temporary folder, laid out as the kernel
// does for FTDI usb-serial adapters, so the adapter backends can be driven through plugging,
// late ttys and udev's work without hardware.
class FakeSysfs {
public:
    struct Adapter {
        QString ttyName;
        QString serialNumber; // empty: the USB device has no serial file
        UsbIdentity usb;
        quint16 vendorId = 0x0403;
        QString product = QStringLiteral("FT232R USB UART");
        quint16 productId = 0x6001;
    };

    FakeSysfs();

    bool isValid() const { return m_dir.isValid(); }
    SysfsUsbSerial::Roots roots() const;
    QString devicePath(const QString& ttyName) const;

    // The usb-serial bus entry and its USB device, as they appear before ftdi_sio has
    // registered the tty.
    void addBusEntry(const Adapter& adapter);
    // The tty registered and its /dev node made: a link to `nodeTarget` (a pseudo-terminal,
    // so the port really opens) or an empty file.
    void addTty(const QString& ttyName, const QString& nodeTarget = QString());
    void plug(const Adapter& adapter, const QString& nodeTarget = QString());
    void unplug(const QString& ttyName);

    // udev runs from now on, and has not finished with any device yet.
    void startUdev();
    void udevFinished(const QString& ttyName);

private:
    QString path(const QString& relative) const;
    static QString usbFolder(const UsbIdentity& usb);

    QTemporaryDir m_dir;
    std::map<QString, Adapter> m_adapters;
};

// USB devices at bus addresses, playing the FT232R's pin requests. Records what reached
// which device.
class FakeUsbBus {
public:
    struct Chip {
        quint8 pins = 0;           // CBUS levels as READ_PINS reports them
        bool pinsFollow = true;    // false: CBUS not set up for I/O in the EEPROM
        quint8 ioPins = 0x0F;      // pins the EEPROM sets up for I/O; the others keep...
        quint8 otherLevels = 0;    // ...these levels (LEDs idle high, power enable low)
        bool readRefused = false;  // READ_PINS not answered
        UsbFault openFault = UsbFault::None;
        UsbFault transferFault = UsbFault::None;
    };

    Chip& attach(const UsbIdentity& usb);
    void detach(const UsbIdentity& usb);

    // The access the backends get; it must not outlive the bus.
    std::unique_ptr<UsbDeviceAccess> access();

    QList<UsbIdentity> opens;
    QList<std::pair<UsbIdentity, quint8>> pinWrites;
    std::map<std::pair<int, int>, Chip> chips;
};
