/*
 * Builds the human-readable results of requests to the adapter's USB device and judges CBUS pin
 * read-backs. PinsChecked and PulseChecked split the low nibble into pins that followed and pins
 * that stuck. Checked then turns that split into a PinsDidNotFollow fault when none followed, or
 * else into a success with a note naming the stuck pins.
 */
#include "UsbResult.h"

#include <QStringList>

QString UsbIdentity::text() const
{
    // Pads both numbers to three digits: bus 1 and address 5 give "001/005".
    return QStringLiteral("%1/%2")
        .arg(busNumber, 3, 10, QLatin1Char('0'))
        .arg(deviceAddress, 3, 10, QLatin1Char('0'));
}

UsbResult UsbResult::Done(const UsbIdentity& device, std::optional<quint8> pinsRead)
{
    return {UsbFault::None, device, pinsRead,
            QStringLiteral("USB device %1 of the adapter answered").arg(device.text()), {}};
}

UsbResult UsbResult::Failed(UsbFault fault, const UsbIdentity& device, const QString& detail)
{
    const QString node = device.text();
    QString text;
    switch (fault) {
    // Failed(None) falls back to a plain success with no pins read.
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
    // The system's text is added in brackets after the advice.
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return {fault, device, std::nullopt, text, {}};
}

namespace {

QString PinNames(quint8 pins)
{
    QStringList names;
    // Bits 0 to 3 are CBUS0 to CBUS3, so 0x05 gives "CBUS0, CBUS2".
    for (int pin = 0; pin < 4; ++pin) {
        if (pins & (1 << pin))
            names << QStringLiteral("CBUS%1").arg(pin);
    }
    return names.join(QStringLiteral(", "));
}

// `followed` and `stuck`: pins that did and did not follow, within the low nibble.
UsbResult Checked(const UsbIdentity& device, quint8 followed, quint8 stuck, quint8 pinsRead)
{
    if (followed == 0) {
        UsbResult result = UsbResult::Failed(
            UsbFault::PinsDidNotFollow, device,
            PinNames(stuck) + QStringLiteral(": the adapter's EEPROM does not set them up for I/O"));
        // The read-back stays on the fault so that the levels can still be shown.
        result.pinsRead = pinsRead;
        return result;
    }
    UsbResult result = UsbResult::Done(device, pinsRead);
    if (stuck != 0)
        result.note = QStringLiteral("%1 of USB device %2 kept their level (the "
                                     "adapter's EEPROM gives them a function other than I/O); "
                                     "the pulse went out on %3")
                          .arg(PinNames(stuck), device.text(), PinNames(followed));
    return result;
}

} // namespace

UsbResult UsbResult::PinsChecked(const UsbIdentity& device, quint8 mask, quint8 pins)
{
    // The high nibble of mask marks the output pins and the low nibble their levels. With mask
    // 0x31 (CBUS0 and CBUS1 out, CBUS0 high) and pins 0x00, stuck = 0x31 & 0x03 = 0x01 and
    // followed = 0x02.
    const quint8 outputs = (mask >> 4) & 0x0F;
    const quint8 stuck = (pins ^ mask) & outputs;
    return Checked(device, outputs & ~stuck, stuck, pins & 0x0F);
}

UsbResult UsbResult::PulseChecked(const UsbIdentity& device, quint8 pinsAfterHigh,
                                  quint8 pinsAfterLow)
{
    // A pin followed when it read high after the high step and low after the low one. High 0x0B
    // and low 0x08 give followed 0x03 and stuck 0x0C.
    const quint8 followed = pinsAfterHigh & ~pinsAfterLow & 0x0F;
    return Checked(device, followed, ~followed & 0x0F, pinsAfterLow & 0x0F);
}
