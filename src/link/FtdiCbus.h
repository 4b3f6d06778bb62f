#pragma once

#include "UsbDeviceAccess.h"
#include "UsbResult.h"

// The FT232R's CBUS pins through its vendor requests on endpoint 0, so the kernel's
// ftdi_sio keeps the serial port meanwhile.
namespace FtdiCbus {

// CBUS bit-bang with `mask` (high nibble outputs, low nibble levels), then the pins read
// back when the chip allows it.
UsbResult WritePins(UsbDeviceAccess& usb, const UsbIdentity& device, quint8 mask);
UsbResult ProbeAccess(UsbDeviceAccess& usb, const UsbIdentity& device);

// The requests, for fakes that play the chip.
constexpr quint8 SetBitModeRequest = 0x0B;
constexpr quint8 ReadPinsRequest = 0x0C;
constexpr quint16 CbusBitBangMode = 0x20;
constexpr quint16 InterfaceA = 1;

} // namespace FtdiCbus
