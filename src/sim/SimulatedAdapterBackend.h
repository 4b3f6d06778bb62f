#pragma once

#include "AdapterBackend.h"

#include <QPointer>
#include <QString>
#include <vector>

class SimLogger;

// Virtual FTDI devices for the adapter seam. A device may carry a simulated logger (its
// port is then the logger's pseudo-terminal) or none (some other FTDI gadget). Each device
// gets its own address on a virtual bus 1, never reused, as a replugged USB device would.
class SimulatedAdapterBackend : public AdapterBackend {
public:
    SimulatedAdapterBackend() = default;
    ~SimulatedAdapterBackend() override;

    // Registers portNumber -> the logger's terminal in the port table, starting the logger
    // first if it is not running. Returns the device's index.
    int addDevice(const QString& serialNumber, const QString& description, qint32 portNumber,
                  SimLogger* logger = nullptr);
    // Pulling the device out: its logger is unplugged and its port number unregistered.
    void removeDevice(int index);
    void clear();

    SimLogger* logger(int index) const;

    int deviceCount() override;
    QString serialNumber(int index) override;
    QString description(int index) override;
    qint32 comPortNumber(int index) override;
    UsbIdentity usbIdentity(int index) override;
    UsbResult setCbusBits(const UsbIdentity& device, quint8 mask) override;
    UsbResult probeUsbAccess(const UsbIdentity& device) override;

private:
    struct Device {
        QString serialNumber;
        QString description;
        qint32 portNumber = 0;
        QPointer<SimLogger> logger;
        UsbIdentity usb;
    };
    bool valid(int index) const;
    const Device* find(const UsbIdentity& device) const;

    std::vector<Device> m_devices;
    int m_nextAddress = 2;
};
