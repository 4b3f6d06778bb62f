#include "ConnectionDiagnosis.h"

#include "AdapterDetection.h"
#include "AdapterHost.h"
#include "LangageSet.h"
#include "PortDiagnosis.h"

#include <QStringList>

namespace ConnectionDiagnosis {
namespace {

} // namespace

QString PortTrouble(const QString& path)
{
    if (path.isEmpty())
        return {};
    const PortCheck check = PortDiagnosis::CheckPort(path);
    return check.ok() ? QString() : check.text;
}

QString ResetPulseNote(const UsbResult& pulse)
{
    if (pulse.fault == UsbFault::None || pulse.fault == UsbFault::NoUsbDevice)
        return {};
    return QStringLiteral("%1; going on without the reset pulse").arg(pulse.text);
}

QString CurrentPortPath(const AdapterDetection& detection)
{
    return detection.Host().ports().DevicePath(detection.GetComPortNumber());
}

bool IsConnectionFailure(const QString& message)
{
    return message == u"ComPortError" || message.startsWith(LangageSet::GetMessageText(Msg::NotBegun));
}

QString Explained(const QString& message, const AdapterDetection& detection)
{
    if (!IsConnectionFailure(message))
        return message;
    QStringList reasons;
    // A pulse that went out on some pins only is no reason, but worth knowing when the logger
    // did not answer.
    const QString pulsePins = detection.LastResetPulse().note;
    for (const QString& reason :
         {PortTrouble(CurrentPortPath(detection)), ResetPulseNote(detection.LastResetPulse()), pulsePins}) {
        if (!reason.isEmpty())
            reasons << reason + QLatin1Char('.');
    }
    if (reasons.isEmpty())
        return message;
    // A paragraph of its own after the failure, before a question that may follow it.
    const QString lineEnd = QStringLiteral("\r\n");
    const qsizetype firstEnd = message.indexOf(lineEnd);
    QString text = message.left(firstEnd) + lineEnd + lineEnd + reasons.join(lineEnd);
    if (firstEnd >= 0)
        text += lineEnd + lineEnd + message.mid(firstEnd + lineEnd.size());
    return text;
}

} // namespace ConnectionDiagnosis
