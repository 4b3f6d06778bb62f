#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Where a USB device sits: bus number and device address. A replugged device gets a new
// address, so an identity kept from an earlier listing names that device or none.
struct UsbIdentity {
    int busNumber = 0;
    int deviceAddress = 0;

    bool isValid() const { return busNumber > 0 && deviceAddress > 0; }
    // "001/005", as lsusb and /dev/bus/usb name it.
    QString text() const;
    friend bool operator==(const UsbIdentity&, const UsbIdentity&) = default;
};

// What stopped a request to the adapter's USB device.
enum class UsbFault {
    None,
    NoUsbDevice,      // the backend knows no USB device for this adapter
    DeviceGone,       // nothing (or no FTDI chip) at that bus and address any more
    PermissionDenied, // the USB node refused to open for this user
    OpenFailed,       // the USB node did not open for another reason
    TransferFailed,   // the control request was not accepted
    PinsDidNotFollow, // read back, some output pins kept another level
};

struct UsbResult {
    UsbFault fault = UsbFault::None;
    UsbIdentity device;
    // The CBUS levels read back after setting them (low nibble), when the chip answered.
    std::optional<quint8> pinsRead;
    // For people: what happened and, for a fault, what to do about it.
    QString text;
    // For people, on a result that is no fault: pins that did not follow, named.
    QString note;

    bool ok() const { return fault == UsbFault::None; }

    static UsbResult Done(const UsbIdentity& device, std::optional<quint8> pinsRead = {});
    // `detail` is the system's own error text, added where it helps.
    static UsbResult Failed(UsbFault fault, const UsbIdentity& device,
                            const QString& detail = QString());
    // One step of a pulse: `mask` set, `pins` read back. It failed only when no output pin
    // shows its level; the pins whose function in the EEPROM is not I/O keep theirs, and
    // are named in the note.
    static UsbResult PinsChecked(const UsbIdentity& device, quint8 mask, quint8 pins);
    // A whole pulse, all pins high then low, from the levels read back after each step: given
    // when any pin was high after the first and low after the second.
    static UsbResult PulseChecked(const UsbIdentity& device, quint8 pinsAfterHigh,
                                  quint8 pinsAfterLow);
};
