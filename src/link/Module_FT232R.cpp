#include "Module_FT232R.h"

#include "AdapterBackend.h"

#include <algorithm>
#include <limits>

namespace Module_FT232R {
namespace {

AdapterBackend*& backendSlot()
{
    static AdapterBackend* backend = nullptr;
    return backend;
}

} // namespace

void SetBackend(AdapterBackend* backend)
{
    backendSlot() = backend;
}

AdapterBackend* Backend()
{
    return backendSlot();
}

quint16 Adapter_DeviceCount()
{
    AdapterBackend* backend = backendSlot();
    if (!backend)
        return 0;
    const int count = std::clamp(backend->deviceCount(), 0,
                                 int(std::numeric_limits<quint16>::max()));
    return static_cast<quint16>(count);
}

QString Adapter_GetDescription(int index)
{
    AdapterBackend* backend = backendSlot();
    return backend ? NullCharDelete(backend->description(index)) : QString();
}

QString Adapter_GetSerialNumber(int index)
{
    AdapterBackend* backend = backendSlot();
    return backend ? NullCharDelete(backend->serialNumber(index)) : QString();
}

qint32 Adapter_GetComPort(int index)
{
    AdapterBackend* backend = backendSlot();
    return backend ? backend->comPortNumber(index) : 0;
}

UsbIdentity Adapter_GetUsbIdentity(int index)
{
    AdapterBackend* backend = backendSlot();
    return backend ? backend->usbIdentity(index) : UsbIdentity{};
}

UsbResult Adapter_CBusBitSet(const UsbIdentity& device, quint8 b0, quint8 b1, quint8 b2,
                             quint8 b3)
{
    AdapterBackend* backend = backendSlot();
    return backend ? backend->setCbusBits(device, CBusMask(b0, b1, b2, b3))
                   : UsbResult::Failed(UsbFault::NoUsbDevice, device);
}

UsbResult Adapter_ProbeUsbAccess(const UsbIdentity& device)
{
    AdapterBackend* backend = backendSlot();
    return backend ? backend->probeUsbAccess(device)
                   : UsbResult::Failed(UsbFault::NoUsbDevice, device);
}

quint8 CBusMask(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    return static_cast<quint8>(0xF0 | (b0 % 2) | (b1 % 2) << 1 | (b2 % 2) << 2 | (b3 % 2) << 3);
}

QString NullCharDelete(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QChar(u'\0'));
    return cleaned;
}

bool IsLoggerSerialNumber(const QString& serialNumber)
{
    return serialNumber.contains(QStringLiteral("ZEQ"));
}

} // namespace Module_FT232R
