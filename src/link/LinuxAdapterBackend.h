#pragma once

#include "AdapterBackend.h"
#include "SysfsUsbSerial.h"
#include "UsbDeviceAccess.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class UdevMonitor;

// FTDI USB-serial ports as the Linux kernel shows them (ftdi_sio, /dev/ttyUSBn), read from
// sysfs. Only logger adapters get a port number, registered in the PortTable for as long as
// they stay; the number is the tty index + 1 when that is free and within 1..16. The CBUS
// pins are set with a vendor request on the adapter's own USB device while the kernel
// driver stays attached.
class LinuxAdapterBackend : public AdapterBackend {
public:
    struct Options {
        SysfsUsbSerial::Roots roots;
        std::unique_ptr<UsbDeviceAccess> usb; // libusb when empty
        // Rescan when udev announces a device instead of reading the listing on every count.
        bool watchUdev = true;
        // How long a listing whose entries are not all readable yet is scanned again.
        int retryWindowMs = 2000;
    };

    LinuxAdapterBackend();
    explicit LinuxAdapterBackend(Options options);
    ~LinuxAdapterBackend() override;

    int deviceCount() override;
    QString serialNumber(int index) override;
    QString description(int index) override;
    qint32 comPortNumber(int index) override;
    UsbIdentity usbIdentity(int index) override;
    UsbResult setCbusBits(const UsbIdentity& device, quint8 mask) override;
    UsbResult probeUsbAccess(const UsbIdentity& device) override;

    // Whether udev's announcements drive the rescans (otherwise the listing is polled).
    bool watchesUdev() const;
    // nullptr unless udev runs and watching was asked for.
    UdevMonitor* udevMonitor() const;

private:
    struct Device {
        QString ttyName;
        QString devicePath;
        QString serialNumber;
        QString description;
        UsbIdentity usb;
        qint32 portNumber = 0;
    };

    struct Listing {
        QByteArray key;
        QStringList names;
    };

    Listing readListing() const;
    // True when every entry could be read.
    bool rescan(const QStringList& names, bool lastTry);
    void assignPortNumbers();
    const Device* device(int index) const;

    void onAnnounced(const QString& subsystem, const QString& action, const QString& name);
    // Whether udev has finished with the port's tty: with the monitor, once its own
    // announcement came (udev writes its database entry before the last rules ran, and an
    // old entry may outlive a quick replug); without, by the database entry.
    bool udevDone(const SysfsUsbSerial::Port& port) const;

    Options m_options;
    std::unique_ptr<UdevMonitor> m_monitor;
    QSet<QString> m_ttysAnnounced;
    // Ttys listed before the monitor listened: no announcement will come for them.
    QSet<QString> m_ttysBeforeMonitor;
    bool m_udevRuns = false;
    bool m_changed = false;
    int m_quietChecks = 0;

    bool m_scanned = false;
    QByteArray m_lastKey;
    QByteArray m_pendingKey;
    std::optional<std::chrono::steady_clock::time_point> m_retryStarted;
    QList<Device> m_devices;
    QHash<QString, qint32> m_portNumbers; // tty name -> registered port number
};
