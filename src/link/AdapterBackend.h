#pragma once

#include "PortTable.h"
#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

// What adapter discovery needs of the USB-serial chip driver: the FTDI devices present,
// each one's serial number, description, serial port number and place on the USB bus, and
// its CBUS pins. Implemented for Linux (sysfs + libusb), by the simulator, and by the
// manual single-port set-up. A backend registers the serial devices of its loggers in its
// port table.
class AdapterBackend {
public:
    virtual ~AdapterBackend() = default;

    PortTable& ports() { return m_ports; }
    const PortTable& ports() const { return m_ports; }

    virtual int deviceCount() = 0;
    virtual QString serialNumber(int index) = 0;
    virtual QString description(int index) = 0;
    // The port number 1..n the protocol addresses the device by (see PortTable).
    virtual qint32 comPortNumber(int index) = 0;
    // Read when the device was listed; not valid when the backend knows no USB device.
    virtual UsbIdentity usbIdentity(int index) = 0;

    // Sets the CBUS pins of exactly the device at `device`, or of none when it is gone.
    // High nibble of `mask`: pins driven as outputs; low nibble: their levels.
    virtual UsbResult setCbusBits(const UsbIdentity& device, quint8 mask) = 0;
    // Whether the device's USB node can be opened for the pins; changes nothing.
    virtual UsbResult probeUsbAccess(const UsbIdentity& device) = 0;

private:
    PortTable m_ports;
};
