#include "AdapterDetection.h"

#include "ApplicationStatus.h"
#include "Module_FT232R.h"

namespace ApplicationStatus {
namespace {

constexpr std::int32_t kScanWaitMs = 100;
constexpr std::int32_t kPulseWaitMs = 100;

struct DetectionState {
    AdapterInfoSlots adapterInfo;
    quint8 connectFlag = 0;
    DetectionHooks hooks;
    UsbResult lastPulse = UsbResult::Failed(UsbFault::NoUsbDevice, {});
    bool checking = false;
};

DetectionState& state()
{
    static DetectionState s;
    return s;
}

} // namespace

void SetDetectionHooks(DetectionHooks hooks)
{
    state().hooks = std::move(hooks);
}

const AdapterInfoSlots& AdapterInfo()
{
    return state().adapterInfo;
}

void AdapterInfo_INIT()
{
    state().adapterInfo = AdapterInfoSlots{};
    state().lastPulse = UsbResult::Failed(UsbFault::NoUsbDevice, {});
}

void ConnectFlag_Clear()
{
    state().connectFlag = 0;
}

quint8 GetConnectFlag()
{
    return state().connectFlag;
}

qint32 GetComPortNumber()
{
    return state().adapterInfo.comPort.value_or(0);
}

QString GetAdapterType()
{
    return state().adapterInfo.serialNumber.value_or(QString());
}

void HardCheck()
{
    // FindAdapter waits while serving events; a tick arriving meanwhile must not start a
    // second scan in the middle of the first.
    if (state().checking)
        return;
    state().checking = true;
    const quint8 found = FindAdapter();
    state().checking = false;

    if (state().connectFlag == 0 && found == 2)
        HardConnect();
    else if (state().connectFlag == 1 && found == 0)
        HardDisconnect();
}

quint8 FindAdapter()
{
    const quint16 count = Module_FT232R::Adapter_DeviceCount();
    if (count == 0)
        return 0;
    if (state().adapterInfo.registered())
        return 1;

    for (quint16 i = 0; i < count; ++i) {
        WaitTime(kScanWaitMs);
        const QString serial = Module_FT232R::Adapter_GetSerialNumber(i);
        const QString description = Module_FT232R::Adapter_GetDescription(i);
        const qint32 port = Module_FT232R::Adapter_GetComPort(i);
        if (Module_FT232R::IsLoggerSerialNumber(serial)) {
            state().adapterInfo = AdapterInfoSlots{serial, description, i, port,
                                                   Module_FT232R::Adapter_GetUsbIdentity(i)};
            return 2;
        }
    }
    return 1;
}

void HardConnect()
{
    state().connectFlag = 1;
    if (state().hooks.onConnect)
        state().hooks.onConnect();
}

void HardDisconnect()
{
    state().connectFlag = 0;
    AdapterInfo_INIT();
    if (state().hooks.onDisconnect)
        state().hooks.onDisconnect();
}

UsbIdentity RegisteredUsbIdentity()
{
    AdapterInfoSlots& info = state().adapterInfo;
    const UsbIdentity stored = info.usbIdentity.value_or(UsbIdentity{});
    if (!info.registered())
        return stored;
    const quint16 count = Module_FT232R::Adapter_DeviceCount();
    for (quint16 i = 0; i < count; ++i) {
        if (Module_FT232R::Adapter_GetUsbIdentity(i) == stored)
            return stored;
    }
    // Replugged while another FTDI adapter kept the registration: the kernel gave it a new
    // address. The port number stands for its tty, which tells apart loggers of one type.
    for (quint16 i = 0; i < count; ++i) {
        const UsbIdentity listed = Module_FT232R::Adapter_GetUsbIdentity(i);
        if (listed.isValid() && Module_FT232R::Adapter_GetSerialNumber(i) == info.serialNumber
            && Module_FT232R::Adapter_GetComPort(i) == info.comPort) {
            info.usbIdentity = listed;
            info.index = i;
            return listed;
        }
    }
    return stored;
}

UsbResult Adapter_ResetPulse()
{
    const UsbIdentity device = RegisteredUsbIdentity();
    WaitTime(kPulseWaitMs);
    const UsbResult high = Module_FT232R::Adapter_CBusBitSet(device, 1, 1, 1, 1);
    WaitTime(kPulseWaitMs);
    const UsbResult low = Module_FT232R::Adapter_CBusBitSet(device, 0, 0, 0, 0);
    WaitTime(kPulseWaitMs);
    // Pins the EEPROM keeps for another function (LEDs, power enable) do not follow: the
    // pulse was given when any pin went high and then low.
    if (high.pinsRead && low.pinsRead)
        state().lastPulse = UsbResult::PulseChecked(device, *high.pinsRead, *low.pinsRead);
    else
        // The first step that failed says most. The low step is given even so: it puts back
        // pins the high step may have set before failing.
        state().lastPulse = high.ok() ? low : high;
    return state().lastPulse;
}

const UsbResult& LastResetPulse()
{
    return state().lastPulse;
}

} // namespace ApplicationStatus
