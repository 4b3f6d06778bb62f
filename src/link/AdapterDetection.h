#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Finding the logger's USB adapter. This is part of the application core's operations, and
// lives beside Module_FT232R because it is built on it.
namespace ApplicationStatus {

// The registered adapter; every slot is empty while no logger is registered.
struct AdapterInfoSlots {
    std::optional<QString> serialNumber; // slot 0: the device type, e.g. "ZEQ02001"
    std::optional<QString> description;  // slot 1
    std::optional<quint16> index;        // slot 2: index in the driver's device list
    std::optional<qint32> comPort;       // slot 3: port number reported by the driver
    // Where the adapter sits on the USB bus, read at registration: the reset pulse goes to
    // this device only, however the driver's list changes afterwards (or to the same logger
    // at its new address after a replug, see RegisteredUsbIdentity).
    std::optional<UsbIdentity> usbIdentity;

    bool registered() const { return serialNumber.has_value() && !serialNumber->isEmpty(); }
};

// What connecting and disconnecting need of the core and the protocol above this layer.
//
// onConnect runs after ConnectFlag became 1: enable the main window, then CommandModeStart(0).
// onDisconnect runs after ConnectFlag became 0 and AdapterInfo was emptied, and does, in
// this order: Protocol_Reset, the device panel's UpdateKelvarinInfomation, RealEnd of the
// real-time data window if one is registered, enable the main window.
struct DetectionHooks {
    std::function<void()> onConnect;
    std::function<void()> onDisconnect;
};

void SetDetectionHooks(DetectionHooks hooks);

const AdapterInfoSlots& AdapterInfo();
void AdapterInfo_INIT();
void ConnectFlag_Clear();
quint8 GetConnectFlag();
// Slot 3 of AdapterInfo; 0 while it is empty.
qint32 GetComPortNumber();
// Slot 0 of AdapterInfo; empty while no logger is registered.
QString GetAdapterType();

// The HardCheckTimer tick (every 100 ms).
void HardCheck();
// 0: no FTDI device; 1: devices but no new logger (or one already registered); 2: a logger
// was found and registered now.
quint8 FindAdapter();
void HardConnect();
void HardDisconnect();
// The registered adapter's USB device: the one read at registration while it is listed,
// otherwise the listed logger with the registration's serial number and port number (it was
// replugged), which then becomes the registered one.
UsbIdentity RegisteredUsbIdentity();
// Pins high, then low, on the registered adapter's own USB device. A pulse that cannot be
// given is reported, not retried: the port search goes on without it. It counts as given
// when any pin read back followed it.
UsbResult Adapter_ResetPulse();
// The outcome of the last reset pulse since the logger was registered; NoUsbDevice before
// any.
const UsbResult& LastResetPulse();

} // namespace ApplicationStatus
