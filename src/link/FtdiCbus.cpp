/*
 * Sets and reads the adapter's CBUS pins by opening the USB device and sending vendor control
 * requests on endpoint 0. Each call opens its own handle, which is released when the function
 * returns. An invalid identity or a failed open becomes a failed result that carries the fault and
 * its detail.
 */
#include "FtdiCbus.h"

namespace FtdiCbus {

UsbResult WritePins(UsbDeviceAccess& usb, const UsbIdentity& device, quint8 mask)
{
    if (!device.isValid())
        return UsbResult::Failed(UsbFault::NoUsbDevice, device);
    UsbDeviceAccess::Status status;
    const std::unique_ptr<UsbDeviceAccess::Device> opened = usb.open(device, status);
    if (!opened)
        return UsbResult::Failed(status.fault, device, status.detail);
    // The mask goes in the low byte and the bit-bang mode in the high byte, because << binds
    // tighter than |. For example, a mask of 0xF1 gives the value 0x20F1.
    status = opened->controlOut(SetBitModeRequest, quint16(mask | CbusBitBangMode << 8),
                                InterfaceA);
    if (!status.ok())
        return UsbResult::Failed(status.fault, device, status.detail);
    // Older chips and some hubs refuse the read; the pins were still set.
    quint8 pins = 0;
    if (!opened->controlIn(ReadPinsRequest, 0, InterfaceA, pins).ok())
        return UsbResult::Done(device);
    return UsbResult::PinsChecked(device, mask, pins);
}

UsbResult ProbeAccess(UsbDeviceAccess& usb, const UsbIdentity& device)
{
    if (!device.isValid())
        return UsbResult::Failed(UsbFault::NoUsbDevice, device);
    UsbDeviceAccess::Status status;
    if (!usb.open(device, status))
        return UsbResult::Failed(status.fault, device, status.detail);
    return UsbResult::Done(device);
}

} // namespace FtdiCbus
