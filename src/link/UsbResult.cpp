#include "UsbResult.h"

#include <QStringList>

QString UsbIdentity::text() const
{
    return QStringLiteral("%1/%2")
        .arg(busNumber, 3, 10, QLatin1Char('0'))
        .arg(deviceAddress, 3, 10, QLatin1Char('0'));
}

UsbResult UsbResult::Done(const UsbIdentity& device, std::optional<quint8> pinsRead)
{
    return {UsbFault::None, device, pinsRead,
            QStringLiteral("USB device %1 of the adapter answered").arg(device.text())};
}

UsbResult UsbResult::Failed(UsbFault fault, const UsbIdentity& device, const QString& detail)
{
    const QString node = device.text();
    QString text;
    switch (fault) {
    case UsbFault::None:
        return Done(device);
    case UsbFault::NoUsbDevice:
        text = QStringLiteral("No USB device is known for this adapter, so its pins cannot be set");
        break;
    case UsbFault::DeviceGone:
        text = QStringLiteral("The adapter's USB device %1 is no longer attached").arg(node);
        break;
    case UsbFault::PermissionDenied:
        text = QStringLiteral("No permission to open the adapter's USB device /dev/bus/usb/%1: "
                              "install the udev rule, reload udev and plug the logger in again")
                   .arg(node);
        break;
    case UsbFault::OpenFailed:
        text = QStringLiteral("The adapter's USB device %1 cannot be opened").arg(node);
        break;
    case UsbFault::TransferFailed:
        text = QStringLiteral("The adapter's USB device %1 refused the pin request").arg(node);
        break;
    case UsbFault::PinsDidNotFollow:
        text = QStringLiteral("The CBUS pins of USB device %1 did not follow").arg(node);
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return {fault, device, std::nullopt, text};
}

UsbResult UsbResult::PinsChecked(const UsbIdentity& device, quint8 mask, quint8 pins)
{
    const quint8 outputs = (mask >> 4) & 0x0F;
    const quint8 wrong = (pins ^ mask) & outputs;
    if (wrong == 0)
        return Done(device, pins & 0x0F);
    QStringList names;
    for (int pin = 0; pin < 4; ++pin) {
        if (wrong & (1 << pin))
            names << QStringLiteral("CBUS%1").arg(pin);
    }
    UsbResult result = Failed(UsbFault::PinsDidNotFollow, device,
                              names.join(QStringLiteral(", "))
                                  + QStringLiteral(": the adapter's EEPROM does not set them up "
                                                   "for I/O"));
    result.pinsRead = pins & 0x0F;
    return result;
}
