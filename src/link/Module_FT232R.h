#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

class AdapterBackend;

// The USB-serial adapter chip as the rest of the program sees it: the FTDI devices
// present, by index, and their pins by USB identity. The calls go to the backend set with
// SetBackend; without one there are no devices.
namespace Module_FT232R {

// Not owned; it must outlive its use here (nullptr removes it).
void SetBackend(AdapterBackend* backend);
AdapterBackend* Backend();

quint16 Adapter_DeviceCount();
QString Adapter_GetDescription(int index);
QString Adapter_GetSerialNumber(int index);
qint32 Adapter_GetComPort(int index);
UsbIdentity Adapter_GetUsbIdentity(int index);
// All four CBUS pins of that device become outputs; each b (taken modulo 2) is the level
// of its pin. The list of devices may have changed since the identity was read: the pins of
// no other device are touched.
UsbResult Adapter_CBusBitSet(const UsbIdentity& device, quint8 b0, quint8 b1, quint8 b2,
                             quint8 b3);
// Whether that device's USB node opens for the pins.
UsbResult Adapter_ProbeUsbAccess(const UsbIdentity& device);

quint8 CBusMask(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
QString NullCharDelete(const QString& text);
// A logger's adapter carries "ZEQ" in its serial number.
bool IsLoggerSerialNumber(const QString& serialNumber);

} // namespace Module_FT232R
