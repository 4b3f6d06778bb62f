#pragma once

#include "SysfsUsbSerial.h"

#include <QList>
#include <QString>
#include <QStringList>

class UsbDeviceAccess;

// The checks of "kelvarin-cli doctor": the whole way from the logger's USB adapter to an
// open serial port on this machine, each with what to do when it fails.
namespace LinkDoctor {

enum class Verdict { Ok, Note, Problem };

struct Finding {
    Verdict verdict = Verdict::Ok;
    QString check; // "adapter", "serial device", "USB device", "udev rule", ...
    QString text;
};

// Where the checks look; tests lay out folders of their own.
struct Machine {
    SysfsUsbSerial::Roots roots;
    QString proc = QStringLiteral("/proc");
    QStringList ruleFolders = {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
                               QStringLiteral("/usr/local/lib/udev/rules.d"),
                               QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d")};
    UsbDeviceAccess* usb = nullptr; // not owned; nullptr: the USB devices are not opened
};

inline const QString RuleFileName = QStringLiteral("60-kelvarin.rules");

QList<Finding> Examine(const Machine& machine);

// "ok", "note" or "problem".
QString VerdictWord(Verdict verdict);

} // namespace LinkDoctor
