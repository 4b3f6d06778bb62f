/*
 * Examines the machine for what keeps the program from reaching the logger and returns a list of
 * findings, each with a verdict, a subject and a sentence of advice. Examine walks the FTDI serial
 * ports seen in sysfs and tells loggers from other adapters by serial number. For each logger it
 * checks the udev rule's match, the serial device and whether the USB device opens. It then looks
 * for the installed rule file and for two running services named in its advice. The sysfs roots,
 * the proc folder, the rule folders and the USB access all come from the Machine passed in.
 */
#include "LinkDoctor.h"

#include "Module_FT232R.h"
#include "PortDiagnosis.h"
#include "UsbDeviceAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LinkDoctor {
namespace {

constexpr quint16 FtdiVendorId = 0x0403;
// What 60-kelvarin.rules matches: the program takes any FTDI adapter whose serial number
// contains "ZEQ", the rule, which decides who gets access, only FT232Rs whose serial number
// begins with it.
constexpr quint16 RuleProductId = 0x6001;
constexpr QLatin1String RuleSerialPrefix("ZEQ");

QList<SysfsUsbSerial::Port> FtdiPorts(const SysfsUsbSerial::Roots& roots)
{
    QList<SysfsUsbSerial::Port> ports;
    const QString listing = SysfsUsbSerial::ListingFolder(roots);
    // Every entry is listed, system entries included, in name order. Only ports whose vendor id
    // equals FtdiVendorId are kept.
    const QStringList names = QDir(listing).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                      QDir::Name);
    for (const QString& name : names) {
        SysfsUsbSerial::Port port = SysfsUsbSerial::ReadPort(roots, name, listing + QLatin1Char('/') + name);
        if (port.vendorId == FtdiVendorId)
            ports << port;
    }
    return ports;
}

QString RuleInstalled(const Machine& machine)
{
    // The first rule folder in the Machine's order that holds the rule file wins; an empty string
    // means none does.
    for (const QString& folder : machine.ruleFolders) {
        const QString path = folder + QLatin1Char('/') + RuleFileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool ProcessRuns(const QString& proc, const QString& name)
{
    // Only numeric entries are process folders. Each process's comm text is compared with `name`
    // after trimming. An entry whose comm file cannot be opened, such as a process that ended
    // meanwhile, is skipped.
    const QStringList entries = QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile comm(proc + QLatin1Char('/') + entry + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

// Empty when the package's rule matches the logger's adapter.
QString RuleMismatch(const SysfsUsbSerial::Port& port)
{
    const QString serialNumber = port.serialNumber.value_or(QString());
    // An absent product id passes this test; only a known, different id is a mismatch. The id is
    // printed as four hex digits, so 0x15 shows as 0015.
    if (port.productId && *port.productId != RuleProductId)
        return QStringLiteral("its adapter is 0403:%1, not an FT232R (0403:6001)")
            .arg(*port.productId, 4, 16, QLatin1Char('0'));
    // A missing serial number counts as empty, so it fails the prefix test.
    if (!serialNumber.startsWith(RuleSerialPrefix))
        return QStringLiteral("its serial number %1 does not begin with \"%2\"")
            .arg(serialNumber, RuleSerialPrefix);
    return {};
}

void CheckLogger(const Machine& machine, const SysfsUsbSerial::Port& port, QList<Finding>& findings)
{
    // A mismatch is only a note, because access can still come from group membership. The serial
    // and USB checks below run either way.
    if (const QString mismatch = RuleMismatch(port); !mismatch.isEmpty())
        findings << Finding{Verdict::Note, QStringLiteral("udev rule"),
                            QStringLiteral("%1 does not match this logger, as %2: it gives no access "
                                           "to it; add the user to the groups dialout and plugdev, or "
                                           "copy the rule to /etc/udev/rules.d and widen its match")
                                .arg(RuleFileName, mismatch)};
    const PortCheck serial = PortDiagnosis::CheckPort(port.devicePath);
    findings << Finding{serial.ok() ? Verdict::Ok : Verdict::Problem, QStringLiteral("serial device"),
                        serial.text};
    // Without a USB access object, the USB check is skipped and no USB finding is added.
    if (!machine.usb)
        return;
    // This path is built only for the message; the open itself goes through machine.usb.
    const QString node = QStringLiteral("/dev/bus/usb/") + port.usb.text();
    UsbDeviceAccess::Status status;
    // The returned handle is a temporary and is released at once; only whether the open succeeded
    // matters.
    if (machine.usb->open(port.usb, status)) {
        findings << Finding{Verdict::Ok, QStringLiteral("USB device"),
                            QStringLiteral("%1 opens: the reset pulse can be given").arg(node)};
        return;
    }
    findings << Finding{Verdict::Problem, QStringLiteral("USB device"),
                        UsbResult::Failed(status.fault, port.usb, status.detail).text
                            + QStringLiteral("; the program goes on without the reset pulse")};
}

} // namespace

QString VerdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok:
        return QStringLiteral("ok");
    case Verdict::Note:
        return QStringLiteral("note");
    case Verdict::Problem:
        return QStringLiteral("problem");
    }
    // Reached only for a value outside the three cases, which gives an empty word.
    return {};
}

QList<Finding> Examine(const Machine& machine)
{
    QList<Finding> findings;
    const QString adapter = QStringLiteral("adapter");
    int loggers = 0;
    // Each FTDI port adds either one note, or an ok line followed by that logger's own checks.
    for (const SysfsUsbSerial::Port& port : FtdiPorts(machine.roots)) {
        const QString serialNumber = port.serialNumber.value_or(QString());
        if (!Module_FT232R::IsLoggerSerialNumber(serialNumber)) {
            findings << Finding{Verdict::Note, adapter,
                                QStringLiteral("%1: an FTDI adapter with serial number \"%2\", not a "
                                               "Kelvarin logger")
                                    .arg(port.devicePath, serialNumber)};
            continue;
        }
        ++loggers;
        findings << Finding{Verdict::Ok, adapter,
                            QStringLiteral("Kelvarin logger, serial number %1, USB device %2, serial "
                                           "device %3")
                                .arg(serialNumber, port.usb.text(), port.devicePath)};
        CheckLogger(machine, port, findings);
    }
    // This problem's text points to the brltty finding that is added below.
    if (loggers == 0)
        findings << Finding{Verdict::Problem, adapter,
                            QStringLiteral("no Kelvarin logger is seen (an FTDI USB-serial adapter whose "
                                           "serial number contains \"ZEQ\"): plug the logger in; "
                                           "if it is plugged in, see the brltty line")};

    // Whether the rule is installed also decides how a running ModemManager is graded below.
    const QString rule = RuleInstalled(machine);
    if (!rule.isEmpty())
        findings << Finding{Verdict::Ok, QStringLiteral("udev rule"), QStringLiteral("installed as %1").arg(rule)};
    else
        findings << Finding{Verdict::Problem, QStringLiteral("udev rule"),
                            QStringLiteral("%1 is not installed, so only root and the group of the "
                                           "devices may use the logger: install the package, or copy "
                                           "packaging/%1 to /etc/udev/rules.d, run \"sudo udevadm "
                                           "control --reload\" and plug the logger in again")
                                .arg(RuleFileName)};

    const QString modemManager = QStringLiteral("ModemManager");
    // Not running is ok; running with the rule installed is a note; running without the rule is a
    // problem.
    if (!ProcessRuns(machine.proc, modemManager))
        findings << Finding{Verdict::Ok, modemManager, QStringLiteral("does not run")};
    else if (!rule.isEmpty())
        findings << Finding{Verdict::Note, modemManager,
                            QStringLiteral("runs; the udev rule tells it to leave the logger's port alone")};
    else
        findings << Finding{Verdict::Problem, modemManager,
                            QStringLiteral("runs and may send modem commands to the logger's port "
                                           "after it is plugged in: install the udev rule, or stop it "
                                           "(sudo systemctl stop ModemManager)")};

    const QString brltty = QStringLiteral("brltty");
    // A running brltty is only a note: it matters only when it takes the adapter, which this check
    // cannot see.
    if (!ProcessRuns(machine.proc, brltty))
        findings << Finding{Verdict::Ok, brltty, QStringLiteral("does not run")};
    else
        findings << Finding{Verdict::Note, brltty,
                            QStringLiteral("runs: it may take an FTDI adapter for a braille display, and "
                                           "the logger's port then vanishes right after it appears; "
                                           "without a braille display remove it (sudo apt remove "
                                           "brltty) or disable it (sudo systemctl disable --now "
                                           "brltty; where a release starts it from a udev rule, mask "
                                           "that rule in /etc/udev/rules.d)")};
    return findings;
}

} // namespace LinkDoctor
