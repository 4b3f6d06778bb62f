#pragma once

#include "UsbResult.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class AdapterHost;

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

// Finding one logger's USB adapter among the machine's: the part of a logger core that
// registers an adapter, notices it go and gives its reset pulse.
class AdapterDetection {
public:
    explicit AdapterDetection(AdapterHost& host);
    ~AdapterDetection();
    AdapterDetection(const AdapterDetection&) = delete;
    AdapterDetection& operator=(const AdapterDetection&) = delete;

    AdapterHost& Host() const { return m_host; }
    void SetDetectionHooks(DetectionHooks hooks);

    const AdapterInfoSlots& AdapterInfo() const { return m_adapterInfo; }
    void AdapterInfo_INIT();
    void ConnectFlag_Clear();
    quint8 GetConnectFlag() const { return m_connectFlag; }
    // Slot 3 of AdapterInfo; 0 while it is empty.
    qint32 GetComPortNumber() const;
    // Slot 0 of AdapterInfo; empty while no logger is registered.
    QString GetAdapterType() const;

    // The HardCheckTimer tick (every 100 ms).
    void HardCheck();
    // 0: no FTDI device; 1: devices but no new logger (or one already registered); 2: a
    // logger was found and registered now. A logger another core registered is passed by.
    quint8 FindAdapter();
    void HardConnect();
    void HardDisconnect();
    // The registered adapter's USB device: the one read at registration while it is listed,
    // otherwise the listed logger with the registration's serial number and port number (it
    // was replugged), which then becomes the registered one.
    UsbIdentity RegisteredUsbIdentity();
    // Pins high, then low, on the registered adapter's own USB device. A pulse that cannot
    // be given is reported, not retried: the port search goes on without it. It counts as
    // given when any pin read back followed it.
    UsbResult Adapter_ResetPulse();
    // The outcome of the last reset pulse since the logger was registered; NoUsbDevice
    // before any.
    const UsbResult& LastResetPulse() const { return m_lastPulse; }

private:
    AdapterHost& m_host;
    AdapterInfoSlots m_adapterInfo;
    quint8 m_connectFlag = 0;
    DetectionHooks m_hooks;
    UsbResult m_lastPulse = UsbResult::Failed(UsbFault::NoUsbDevice, {});
    bool m_checking = false;
};
