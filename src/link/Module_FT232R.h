#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

class AdapterBackend;

// The USB-serial adapter chip as the rest of the program sees it: the FTDI devices
// present, by index, and their pins by USB identity. The calls go to the backend it was
// made with; without one there are no devices.
class Module_FT232R {
public:
    // Not owned; it must outlive this object.
    explicit Module_FT232R(AdapterBackend* backend = nullptr);

    AdapterBackend* Backend() const { return m_backend; }

    quint16 Adapter_DeviceCount() const;
    QString Adapter_GetDescription(int index) const;
    QString Adapter_GetSerialNumber(int index) const;
    qint32 Adapter_GetComPort(int index) const;
    UsbIdentity Adapter_GetUsbIdentity(int index) const;
    // All four CBUS pins of that device become outputs; each b (taken modulo 2) is the
    // level of its pin. The list of devices may have changed since the identity was read:
    // the pins of no other device are touched.
    UsbResult Adapter_CBusBitSet(const UsbIdentity& device, quint8 b0, quint8 b1, quint8 b2,
                                 quint8 b3) const;
    // Whether that device's USB node opens for the pins.
    UsbResult Adapter_ProbeUsbAccess(const UsbIdentity& device) const;

    static quint8 CBusMask(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
    static QString NullCharDelete(const QString& text);
    // A logger's adapter carries "ZEQ" in its serial number.
    static bool IsLoggerSerialNumber(const QString& serialNumber);

private:
    AdapterBackend* m_backend;
};
