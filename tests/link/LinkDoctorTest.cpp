/*
 * Runs LinkDoctor::Examine against a fake sysfs tree, a fake USB bus and a temporary folder that
 * holds a fake proc tree and two udev rule folders, and checks the findings in order. Each
 * DoctorCase describes one machine: the adapters plugged in, the USB open fault, whether the tty's
 * device node is removed, whether the rule file is installed, and which processes run. Each
 * expected line gives the verdict, the check name and a phrase that the finding's text must
 * contain. On any mismatch, every finding is printed, one per line.
 */
#include "FakeUsbLinux.h"
#include "LinkDoctor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Adapter = FakeSysfs::Adapter;
using LinkDoctor::Verdict;

// Each adapter gives a tty name, a serial number and a USB bus and device pair; {1, 5} appears in
// the findings as "USB device 001/005".
const Adapter kLogger{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {1, 5}};
// Its serial number does not qualify, so the cases expect it to be noted and then passed over.
const Adapter kOtherFtdi{QStringLiteral("ttyUSB0"), QStringLiteral("A10KXQ2B"), {1, 7}};

struct Line {
    Verdict verdict;
    const char* check;
    // Checked as a substring of the finding's text, not as the whole text.
    const char* words; // a part of the text
};

struct DoctorCase {
    const char* name;
    std::vector<Adapter> adapters;
    // Applied to every adapter attached in the case.
    UsbFault usbOpenFault;
    bool nodeRemoved; // the tty is registered but its /dev node is gone
    bool ruleInstalled;
    // Each name becomes the comm file of its own numbered process folder.
    std::vector<const char*> processes;
    std::vector<Line> expected;
};

void PrintTo(const DoctorCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkDoctorTest : public ::testing::TestWithParam<DoctorCase> {
protected:
    void WriteFile(const QString& path, const QByteArray& content)
    {
        // Creates the parent folders first, as QFile does not create them on open.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    FakeSysfs sysfs;
    FakeUsbBus usb;
    QTemporaryDir machineFolder;
};

TEST_P(LinkDoctorTest, OneLinePerCheckWithWhatToDo)
{
    const DoctorCase& c = GetParam();
    ASSERT_TRUE(sysfs.isValid());
    ASSERT_TRUE(machineFolder.isValid());
    for (const Adapter& adapter : c.adapters) {
        sysfs.plug(adapter);
        usb.attach(adapter.usb).openFault = c.usbOpenFault;
        if (c.nodeRemoved) {
            // Removing the /dev node after plugging leaves the tty registered while its node is
            // missing.
            ASSERT_TRUE(QFile::remove(sysfs.devicePath(adapter.ttyName)));
        }
    }
    const QString proc = machineFolder.filePath(QStringLiteral("proc"));
    QDir().mkpath(proc + QStringLiteral("/self"));
    int pid = 100;
    // Process ids count up from 100, and each comm file holds the name followed by a newline.
    for (const char* process : c.processes)
        WriteFile(proc + QStringLiteral("/%1/comm").arg(pid++), QByteArray(process) + '\n');
    const QString rules = machineFolder.filePath(QStringLiteral("rules.d"));
    QDir().mkpath(rules);
    if (c.ruleInstalled)
        WriteFile(rules + QStringLiteral("/60-kelvarin.rules"), "# rule\n");

    LinkDoctor::Machine machine;
    machine.roots = sysfs.roots();
    machine.proc = proc;
    // The "empty" folder is never created, so the rule lookup has to go past a missing folder and
    // find the rule in the second one.
    machine.ruleFolders = {machineFolder.filePath(QStringLiteral("empty")), rules};
    const std::unique_ptr<UsbDeviceAccess> access = usb.access();
    // Examine gets a raw pointer; the unique_ptr keeps the access object alive until the end of
    // the test.
    machine.usb = access.get();

    const QList<LinkDoctor::Finding> findings = LinkDoctor::Examine(machine);
    QString all;
    for (const LinkDoctor::Finding& f : findings)
        all += LinkDoctor::VerdictWord(f.verdict) + u' ' + f.check + QStringLiteral(": ") + f.text + u'\n';
    // The count is asserted first, so the loop below only indexes findings that exist.
    ASSERT_EQ(findings.size(), qsizetype(c.expected.size())) << all.toStdString();
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const LinkDoctor::Finding& finding = findings[qsizetype(i)];
        EXPECT_EQ(finding.verdict, c.expected[i].verdict) << all.toStdString();
        EXPECT_EQ(finding.check, QString::fromUtf8(c.expected[i].check)) << all.toStdString();
        EXPECT_TRUE(finding.text.contains(QString::fromUtf8(c.expected[i].words))) << all.toStdString();
    }
}

// Expected lines that several cases share: rule installed or missing, and neither service running.
const Line kRuleOk{Verdict::Ok, "udev rule", "installed as "};
const Line kRuleMissing{Verdict::Problem, "udev rule", "60-kelvarin.rules is not installed"};
const Line kNoModemManager{Verdict::Ok, "ModemManager", "does not run"};
const Line kNoBrltty{Verdict::Ok, "brltty", "does not run"};

INSTANTIATE_TEST_SUITE_P(
    Machines, LinkDoctorTest,
    ::testing::Values(
        DoctorCase{"AllWell", {kLogger}, UsbFault::None, false, true, {"bash"},
                   {{Verdict::Ok, "adapter", "serial number ZEQ02001, USB device 001/005"},
                    {Verdict::Ok, "serial device", "opens for reading and writing"},
                    {Verdict::Ok, "USB device", "/dev/bus/usb/001/005 opens"},
                    kRuleOk, kNoModemManager, kNoBrltty}},
        DoctorCase{"NoAdapter", {}, UsbFault::None, false, false, {},
                   {{Verdict::Problem, "adapter", "no Kelvarin logger is seen"},
                    kRuleMissing, kNoModemManager, kNoBrltty}},
        DoctorCase{"OtherFtdiOnly", {kOtherFtdi}, UsbFault::None, false, true, {},
                   {{Verdict::Note, "adapter", "serial number \"A10KXQ2B\", not a Kelvarin logger"},
                    {Verdict::Problem, "adapter", "no Kelvarin logger is seen"},
                    kRuleOk, kNoModemManager, kNoBrltty}},
        DoctorCase{"UsbDeviceRefused", {kLogger}, UsbFault::PermissionDenied, false, false, {},
                   {{Verdict::Ok, "adapter", "ZEQ02001"},
                    {Verdict::Ok, "serial device", "opens"},
                    {Verdict::Problem, "USB device", "goes on without the reset pulse"},
                    kRuleMissing, kNoModemManager, kNoBrltty}},
        DoctorCase{"SerialNodeGone", {kLogger}, UsbFault::None, true, true, {},
                   {{Verdict::Ok, "adapter", "ZEQ02001"},
                    {Verdict::Problem, "serial device", "does not exist"},
                    {Verdict::Ok, "USB device", "opens"},
                    kRuleOk, kNoModemManager, kNoBrltty}},
        DoctorCase{"ModemManagerWithoutRule", {}, UsbFault::None, false, false, {"ModemManager", "brltty"},
                   {{Verdict::Problem, "adapter", "no Kelvarin logger"},
                    kRuleMissing,
                    {Verdict::Problem, "ModemManager", "install the udev rule"},
                    {Verdict::Note, "brltty", "sudo apt remove brltty) or disable it (sudo "
                                              "systemctl disable --now brltty"}}},
        // The program takes any serial number with "ZEQ" in it; the rule only those that
        // begin with it, and only on an FT232R.
        DoctorCase{"SerialNumberOnlyContainsZeq",
                   {{QStringLiteral("ttyUSB0"), QStringLiteral("KVZEQ201"), {1, 5}}},
                   UsbFault::None, false, true, {},
                   {{Verdict::Ok, "adapter", "Kelvarin logger, serial number KVZEQ201"},
                    {Verdict::Note, "udev rule",
                     "60-kelvarin.rules does not match this logger, as its serial number KVZEQ201 "
                     "does not begin with \"ZEQ\": it gives no access to it"},
                    {Verdict::Ok, "serial device", "opens"},
                    {Verdict::Ok, "USB device", "opens"},
                    kRuleOk, kNoModemManager, kNoBrltty}},
        DoctorCase{"OtherFtdiChip",
                   {{QStringLiteral("ttyUSB0"), QStringLiteral("ZEQ02001"), {1, 5}, 0x0403,
                     QStringLiteral("FT231X USB UART"), 0x6015}},
                   UsbFault::None, false, true, {},
                   {{Verdict::Ok, "adapter", "ZEQ02001"},
                    {Verdict::Note, "udev rule", "its adapter is 0403:6015, not an FT232R (0403:6001)"},
                    {Verdict::Ok, "serial device", "opens"},
                    {Verdict::Ok, "USB device", "opens"},
                    kRuleOk, kNoModemManager, kNoBrltty}},
        DoctorCase{"ModemManagerWithRule", {kLogger}, UsbFault::None, false, true, {"ModemManager"},
                   {{Verdict::Ok, "adapter", "ZEQ02001"},
                    {Verdict::Ok, "serial device", "opens"},
                    {Verdict::Ok, "USB device", "opens"},
                    kRuleOk,
                    {Verdict::Note, "ModemManager", "leave the logger's port alone"},
                    kNoBrltty}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
