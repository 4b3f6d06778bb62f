/*
 * Front over an AdapterBackend: each call forwards to the backend and, without one, returns zero,
 * empty values or a NoUsbDevice failure. Texts from the backend pass through NullCharDelete, and
 * the count is clamped into quint16.
 */
#include "Module_FT232R.h"

#include "AdapterBackend.h"

#include <algorithm>
#include <limits>

Module_FT232R::Module_FT232R(AdapterBackend* backend)
    : m_backend(backend)
{
}

quint16 Module_FT232R::Adapter_DeviceCount() const
{
    if (!m_backend)
        return 0;
    // A negative count becomes 0 and one above 65535 is capped there.
    const int count = std::clamp(m_backend->deviceCount(), 0,
                                 int(std::numeric_limits<quint16>::max()));
    return static_cast<quint16>(count);
}

QString Module_FT232R::Adapter_GetDescription(int index) const
{
    return m_backend ? NullCharDelete(m_backend->description(index)) : QString();
}

QString Module_FT232R::Adapter_GetSerialNumber(int index) const
{
    return m_backend ? NullCharDelete(m_backend->serialNumber(index)) : QString();
}

qint32 Module_FT232R::Adapter_GetComPort(int index) const
{
    return m_backend ? m_backend->comPortNumber(index) : 0;
}

UsbIdentity Module_FT232R::Adapter_GetUsbIdentity(int index) const
{
    return m_backend ? m_backend->usbIdentity(index) : UsbIdentity{};
}

UsbResult Module_FT232R::Adapter_CBusBitSet(const UsbIdentity& device, quint8 b0, quint8 b1,
                                            quint8 b2, quint8 b3) const
{
    return m_backend ? m_backend->setCbusBits(device, CBusMask(b0, b1, b2, b3))
                     : UsbResult::Failed(UsbFault::NoUsbDevice, device);
}

UsbResult Module_FT232R::Adapter_ProbeUsbAccess(const UsbIdentity& device) const
{
    return m_backend ? m_backend->probeUsbAccess(device)
                     : UsbResult::Failed(UsbFault::NoUsbDevice, device);
}

quint8 Module_FT232R::CBusMask(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // The low four bits hold the levels, bit n from bn modulo 2; the upper four are always set.
    // E.g. b0=1, b1=0, b2=3, b3=2 gives 0xF0|1|4 = 0xF5.
    return static_cast<quint8>(0xF0 | (b0 % 2) | (b1 % 2) << 1 | (b2 % 2) << 2 | (b3 % 2) << 3);
}

QString Module_FT232R::NullCharDelete(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QChar(u'\0'));
    return cleaned;
}

bool Module_FT232R::IsLoggerSerialNumber(const QString& serialNumber)
{
    // A case-sensitive substring match anywhere: "xZEQ9" counts, "zeq" and an empty string do not.
    return serialNumber.contains(QStringLiteral("ZEQ"));
}
