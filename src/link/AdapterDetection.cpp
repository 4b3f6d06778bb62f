#include "AdapterDetection.h"

#include "AdapterHost.h"
#include "ApplicationStatus.h"

namespace {

constexpr std::int32_t kScanWaitMs = 100;
constexpr std::int32_t kPulseWaitMs = 100;

} // namespace

AdapterDetection::AdapterDetection(AdapterHost& host)
    : m_host(host)
{
}

AdapterDetection::~AdapterDetection()
{
    m_host.Release(this);
}

void AdapterDetection::SetDetectionHooks(DetectionHooks hooks)
{
    m_hooks = std::move(hooks);
}

void AdapterDetection::AdapterInfo_INIT()
{
    m_adapterInfo = AdapterInfoSlots{};
    m_lastPulse = UsbResult::Failed(UsbFault::NoUsbDevice, {});
    m_host.Release(this);
}

void AdapterDetection::ConnectFlag_Clear()
{
    m_connectFlag = 0;
}

qint32 AdapterDetection::GetComPortNumber() const
{
    return m_adapterInfo.comPort.value_or(0);
}

QString AdapterDetection::GetAdapterType() const
{
    return m_adapterInfo.serialNumber.value_or(QString());
}

void AdapterDetection::HardCheck()
{
    // FindAdapter waits while serving events; a tick arriving meanwhile must not start a
    // second scan in the middle of the first.
    if (m_checking)
        return;
    m_checking = true;
    const quint8 found = FindAdapter();
    m_checking = false;

    if (m_connectFlag == 0 && found == 2)
        HardConnect();
    else if (m_connectFlag == 1 && found == 0)
        HardDisconnect();
}

quint8 AdapterDetection::FindAdapter()
{
    const Module_FT232R& chips = m_host.chips();
    const quint16 count = chips.Adapter_DeviceCount();
    if (count == 0)
        return 0;
    if (m_adapterInfo.registered())
        return 1;

    for (quint16 i = 0; i < count; ++i) {
        ApplicationStatus::WaitTime(kScanWaitMs);
        const QString serial = chips.Adapter_GetSerialNumber(i);
        const QString description = chips.Adapter_GetDescription(i);
        const qint32 port = chips.Adapter_GetComPort(i);
        if (Module_FT232R::IsLoggerSerialNumber(serial) && !m_host.ClaimedByOther(port, this)) {
            m_adapterInfo = AdapterInfoSlots{serial, description, i, port,
                                             chips.Adapter_GetUsbIdentity(i)};
            m_host.Claim(port, this);
            return 2;
        }
    }
    return 1;
}

void AdapterDetection::HardConnect()
{
    m_connectFlag = 1;
    if (m_hooks.onConnect)
        m_hooks.onConnect();
}

void AdapterDetection::HardDisconnect()
{
    m_connectFlag = 0;
    AdapterInfo_INIT();
    if (m_hooks.onDisconnect)
        m_hooks.onDisconnect();
}

UsbIdentity AdapterDetection::RegisteredUsbIdentity()
{
    const Module_FT232R& chips = m_host.chips();
    AdapterInfoSlots& info = m_adapterInfo;
    const UsbIdentity stored = info.usbIdentity.value_or(UsbIdentity{});
    if (!info.registered())
        return stored;
    const quint16 count = chips.Adapter_DeviceCount();
    for (quint16 i = 0; i < count; ++i) {
        if (chips.Adapter_GetUsbIdentity(i) == stored)
            return stored;
    }
    // Replugged while another FTDI adapter kept the registration: the kernel gave it a new
    // address. The port number stands for its tty, which tells apart loggers of one type.
    for (quint16 i = 0; i < count; ++i) {
        const UsbIdentity listed = chips.Adapter_GetUsbIdentity(i);
        if (listed.isValid() && chips.Adapter_GetSerialNumber(i) == info.serialNumber
            && chips.Adapter_GetComPort(i) == info.comPort) {
            info.usbIdentity = listed;
            info.index = i;
            return listed;
        }
    }
    return stored;
}

UsbResult AdapterDetection::Adapter_ResetPulse()
{
    const Module_FT232R& chips = m_host.chips();
    const UsbIdentity device = RegisteredUsbIdentity();
    ApplicationStatus::WaitTime(kPulseWaitMs);
    const UsbResult high = chips.Adapter_CBusBitSet(device, 1, 1, 1, 1);
    ApplicationStatus::WaitTime(kPulseWaitMs);
    const UsbResult low = chips.Adapter_CBusBitSet(device, 0, 0, 0, 0);
    ApplicationStatus::WaitTime(kPulseWaitMs);
    // Pins the EEPROM keeps for another function (LEDs, power enable) do not follow: the
    // pulse was given when any pin went high and then low.
    if (high.pinsRead && low.pinsRead)
        m_lastPulse = UsbResult::PulseChecked(device, *high.pinsRead, *low.pinsRead);
    else
        // The first step that failed says most. The low step is given even so: it puts back
        // pins the high step may have set before failing.
        m_lastPulse = high.ok() ? low : high;
    return m_lastPulse;
}
