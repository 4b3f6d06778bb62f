/*
 * Tests the Linux and manual adapter backends, FtdiCbus pin writes and the libusb device access
 * against a fake sysfs/dev tree (FakeSysfs) and a fake USB bus (FakeUsbBus). Each test plugs
 * adapters into both fakes, builds a backend over their roots and checks the listing, the
 * PortTable paths, and the opens and pin writes the fake bus records. PortTable, ApplicationStatus
 * and the Module_FT232R backend are process-wide, so the fixture resets them before and after each
 * test. Tests that go through ApplicationStatus must install the backend with
 * Module_FT232R::SetBackend before calling FindAdapter, Adapter_ResetPulse or HardCheck.
 */
#include "AdapterDetection.h"
#include "FakeUsbLinux.h"
#include "FtdiCbus.h"
#include "LinuxAdapterBackend.h"
#include "ManualAdapterBackend.h"
#include "Module_FT232R.h"
#include "PortTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Adapter = FakeSysfs::Adapter;

// kLogger carries the serial number the backend treats as a logger's, so it gets a port number
// (ttyUSB1 gives 2); kOtherFtdi's serial is not one, so it is listed but numbered 0.
const Adapter kLogger{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {1, 5}};
const Adapter kOtherFtdi{QStringLiteral("ttyUSB0"), QStringLiteral("A10KXQ2B"), {1, 7}};

// Each test gets a fresh temporary sysfs/dev tree and an empty fake bus; the global tables are
// cleared around it.
class LinuxBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Aborts the test if the temporary tree could not be created, since every path below
        // depends on it.
        ASSERT_TRUE(sysfs.isValid());
        // Clears numbers and adapter state left by an earlier test, which would otherwise make
        // port numbers or the registered adapter depend on test order.
        PortTable::Clear();
        ApplicationStatus::AdapterInfo_INIT();
        ApplicationStatus::ConnectFlag_Clear();
    }

    void TearDown() override
    {
        // The hooks in MissingManualPaths capture a local vector by reference, so they must be
        // removed before the next test can fire them.
        ApplicationStatus::SetDetectionHooks({});
        // The backend is a local of the test body and is already destroyed here; clearing the
        // pointer keeps the module from reaching it in a later test.
        Module_FT232R::SetBackend(nullptr);
        ApplicationStatus::AdapterInfo_INIT();
        ApplicationStatus::ConnectFlag_Clear();
        PortTable::Clear();
    }

    // Builds a backend over the fake roots and bus; with watchUdev off, the listing changes only
    // when a test calls deviceCount again. A retryWindowMs of 0 lets ports that are still
    // unsettled count at once.
    std::unique_ptr<LinuxAdapterBackend> MakeBackend(int retryWindowMs = 2000)
    {
        LinuxAdapterBackend::Options options;
        options.roots = sysfs.roots();
        options.usb = usb.access();
        options.watchUdev = false;
        options.retryWindowMs = retryWindowMs;
        return std::make_unique<LinuxAdapterBackend>(std::move(options));
    }

    // Plugged in, with its USB device answering on the bus.
    void Plug(const Adapter& adapter)
    {
        // A sysfs entry alone gives a listed tty; the bus device must also be attached for opens
        // and pin writes to succeed.
        sysfs.plug(adapter);
        usb.attach(adapter.usb);
    }

    // Owns the temporary tree, so its lifetime bounds every path the backend reads.
    FakeSysfs sysfs;
    // Records every open and every pin write, which the tests compare in call order.
    FakeUsbBus usb;
};

// With nothing plugged, index 0 is out of range, and each query returns its empty value instead of
// failing.
TEST_F(LinuxBackendTest, NoUsbSerialPortsMeansNoDevices)
{
    auto backend = MakeBackend();
    EXPECT_EQ(backend->deviceCount(), 0);
    EXPECT_EQ(backend->serialNumber(0), QString());
    EXPECT_EQ(backend->description(0), QString());
    EXPECT_EQ(backend->comPortNumber(0), 0);
    EXPECT_FALSE(backend->usbIdentity(0).isValid());
    // A default identity is no USB device, so the write is refused before anything is opened.
    EXPECT_EQ(backend->setCbusBits({}, 0xFF).fault, UsbFault::NoUsbDevice);

    // A sys root that does not exist is read as an empty listing, not as an error.
    LinuxAdapterBackend::Options missing;
    missing.roots.sys = sysfs.roots().sys + QStringLiteral("/missing");
    missing.usb = usb.access();
    missing.watchUdev = false;
    EXPECT_EQ(LinuxAdapterBackend(std::move(missing)).deviceCount(), 0);
    // Neither listing opened a USB device; the listing comes from sysfs alone.
    EXPECT_TRUE(usb.opens.isEmpty());
}

// Serial number, description and USB identity come from the sysfs entry; the port number is the
// tty index plus one (ttyUSB1 gives 2), and PortTable maps it to the tty's path.
TEST_F(LinuxBackendTest, AdapterIsListedWithWhatSysfsSays)
{
    Plug(kLogger);
    auto backend = MakeBackend();
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->serialNumber(0), QStringLiteral("ZEQ02001"));
    EXPECT_EQ(backend->description(0), QStringLiteral("FT232R USB UART"));
    EXPECT_EQ(backend->comPortNumber(0), 2);
    EXPECT_EQ(backend->usbIdentity(0), kLogger.usb);
    EXPECT_EQ(PortTable::DevicePath(2), sysfs.devicePath(QStringLiteral("ttyUSB1")));
}

// The usb-serial entry comes before ftdi_sio has registered the tty: the listing stays
// unsettled, and the same listing is read again on the next count.
TEST_F(LinuxBackendTest, BusEntryBeforeItsTtyIsFoundOnALaterCheck)
{
    // Only the bus entry exists, with no tty node yet.
    sysfs.addBusEntry(kLogger);
    auto backend = MakeBackend();
    EXPECT_EQ(backend->deviceCount(), 0);
    // The second count rereads the same unsettled listing and still finds nothing, and no number
    // is registered meanwhile.
    EXPECT_EQ(backend->deviceCount(), 0);
    EXPECT_EQ(PortTable::DevicePath(2), QString());

    // Once the tty exists, the next count lists the adapter and registers its number.
    sysfs.addTty(kLogger.ttyName);
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->serialNumber(0), QStringLiteral("ZEQ02001"));
    EXPECT_EQ(PortTable::DevicePath(2), sysfs.devicePath(kLogger.ttyName));
}

// While udev runs, a port counts only once udev has applied its rules (permissions).
TEST_F(LinuxBackendTest, PortIsWaitedForUntilUdevHasFinishedWithIt)
{
    // With udev running, a plugged tty is not counted until udevFinished marks it done.
    sysfs.startUdev();
    Plug(kLogger);
    auto backend = MakeBackend();
    EXPECT_EQ(backend->deviceCount(), 0);
    sysfs.udevFinished(kLogger.ttyName);
    EXPECT_EQ(backend->deviceCount(), 1);
}

TEST_F(LinuxBackendTest, PortUdevNeverFinishesWithCountsAfterTheRetryWindow)
{
    sysfs.startUdev();
    Plug(kLogger);
    // Retry window of 0: the port udev never finishes with counts on the first count.
    auto backend = MakeBackend(0);
    EXPECT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->comPortNumber(0), 2);
}

// After the retry window an FTDI port without a serial number counts; ports of other
// vendors never do.
TEST_F(LinuxBackendTest, RetryEndsWithWhatCouldBeRead)
{
    // An FTDI port with an empty serial number.
    sysfs.plug({QStringLiteral("ttyUSB0"), QString(), {2, 3}});
    // The fourth field sets a vendor other than FTDI, so this port is never listed, even with a
    // logger's serial number.
    sysfs.plug({QStringLiteral("ttyUSB2"), QStringLiteral("ZEQ02001"), {2, 4}, 0x067B});
    auto backend = MakeBackend(0);
    ASSERT_EQ(backend->deviceCount(), 1);
    // The remaining port has no serial number, so it is no logger and gets port number 0.
    EXPECT_EQ(backend->serialNumber(0), QString());
    EXPECT_EQ(backend->comPortNumber(0), 0);
    EXPECT_EQ(backend->usbIdentity(0), (UsbIdentity{2, 3}));
}

// Every logger of a type carries the same serial number: the pins are set by bus address.
TEST_F(LinuxBackendTest, TwoAdaptersWithTheSameSerialNumberArePulsedEachAtItsOwnAddress)
{
    const Adapter first{QStringLiteral("ttyUSB0"), QStringLiteral("ZEQ02001"), {1, 5}};
    const Adapter second{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {3, 2}};
    Plug(first);
    Plug(second);
    auto backend = MakeBackend();
    ASSERT_EQ(backend->deviceCount(), 2);
    EXPECT_EQ(backend->usbIdentity(0), first.usb);
    EXPECT_EQ(backend->usbIdentity(1), second.usb);
    // Numbers follow the tty index (ttyUSB0 gives 1, ttyUSB1 gives 2), not the identical serial
    // numbers.
    EXPECT_EQ(backend->comPortNumber(0), 1);
    EXPECT_EQ(backend->comPortNumber(1), 2);

    // Written in reverse order so that the recorded pairs show each mask went to the address asked
    // for.
    EXPECT_TRUE(backend->setCbusBits(backend->usbIdentity(1), 0xFF).ok());
    EXPECT_TRUE(backend->setCbusBits(backend->usbIdentity(0), 0xF3).ok());
    const QList<std::pair<UsbIdentity, quint8>> expected{{second.usb, 0xFF}, {first.usb, 0xF3}};
    EXPECT_EQ(usb.pinWrites, expected);
}

// Another FTDI device on a lower ttyUSB number moves the logger in the list; the pulse
// still reaches the logger's own device, and none once the logger is gone.
TEST_F(LinuxBackendTest, FtdiDevicePluggedOnALowerTtyBetweenTwoPulses)
{
    Plug(kLogger);
    auto backend = MakeBackend();
    Module_FT232R::SetBackend(backend.get());
    // The backend must be installed first, since FindAdapter reads devices through Module_FT232R.
    ASSERT_EQ(ApplicationStatus::FindAdapter(), 2);
    EXPECT_EQ(ApplicationStatus::AdapterInfo().index, 0);
    // A reset pulse writes 0xFF and then 0xF0, so each pulse adds two writes.
    EXPECT_TRUE(ApplicationStatus::Adapter_ResetPulse().ok());

    // kOtherFtdi on ttyUSB0 now lists first, moving the logger to index 1.
    Plug(kOtherFtdi);
    ASSERT_EQ(Module_FT232R::Adapter_DeviceCount(), 2);
    ASSERT_EQ(Module_FT232R::Adapter_GetSerialNumber(0), kOtherFtdi.serialNumber);
    // The pulse follows the registered USB identity, not the index recorded at FindAdapter.
    EXPECT_TRUE(ApplicationStatus::Adapter_ResetPulse().ok());
    const QList<std::pair<UsbIdentity, quint8>> expected{
        {kLogger.usb, 0xFF}, {kLogger.usb, 0xF0}, {kLogger.usb, 0xFF}, {kLogger.usb, 0xF0}};
    EXPECT_EQ(usb.pinWrites, expected);

    // Removing both the tty and the bus device makes the logger vanish from the listing.
    sysfs.unplug(kLogger.ttyName);
    usb.detach(kLogger.usb);
    ASSERT_EQ(Module_FT232R::Adapter_DeviceCount(), 1);
    // Cleared so the check below covers only the pulse after the unplug.
    usb.opens.clear();
    // The registered device is not listed any more, so the pulse fails with DeviceGone and writes
    // nothing.
    EXPECT_EQ(ApplicationStatus::Adapter_ResetPulse().fault, UsbFault::DeviceGone);
    EXPECT_EQ(usb.pinWrites, expected);
    EXPECT_TRUE(usb.opens.isEmpty()) << "nothing is opened for a device no longer listed";
}

// The logger on ttyUSB3 gets 4; kOtherFtdi, listed first, gets 0 and registers no path.
TEST_F(LinuxBackendTest, OnlyLoggerAdaptersGetPortNumbers)
{
    const Adapter logger{QStringLiteral("ttyUSB3"), QStringLiteral("ZEQ02001"), {1, 5}};
    Plug(kOtherFtdi);
    Plug(logger);
    auto backend = MakeBackend();
    ASSERT_EQ(backend->deviceCount(), 2);
    EXPECT_EQ(backend->comPortNumber(0), 0);
    EXPECT_EQ(backend->comPortNumber(1), 4);
    // No number other than the logger's is in PortTable.
    for (const int number : {1, 2, 3, 5})
        EXPECT_EQ(PortTable::DevicePath(number), QString()) << number;
    EXPECT_EQ(PortTable::DevicePath(4), sysfs.devicePath(logger.ttyName));

    // Unplugging releases the number on the next count.
    sysfs.unplug(logger.ttyName);
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(PortTable::DevicePath(4), QString());

    Plug(logger);
    ASSERT_EQ(backend->deviceCount(), 2);
    // Destroying the backend unregisters every number it registered.
    backend.reset();
    EXPECT_EQ(PortTable::DevicePath(4), QString()) << "the backend takes its numbers along";
}

// loggerTtys are plugged in order; expected holds the port number for each listed index, whose
// order matches the plug order in every case below.
struct NumberCase {
    const char* name;
    QStringList loggerTtys;
    QList<qint32> expected;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised over the tty names the loggers are plugged on.
class PortNumbers : public LinuxBackendTest, public ::testing::WithParamInterface<NumberCase> {};

// ttyUSB16 and above no longer end in "Please set the port number to 1-16".
TEST_P(PortNumbers, AreTheTtyIndexPlusOneOrTheLowestFree)
{
    // Addresses count up from 10, so each adapter has its own USB address.
    int address = 10;
    for (const QString& tty : GetParam().loggerTtys)
        Plug({tty, QStringLiteral("ZEQ02001"), {1, address++}});
    auto backend = MakeBackend();
    ASSERT_EQ(backend->deviceCount(), GetParam().expected.size());
    for (int i = 0; i < GetParam().expected.size(); ++i) {
        EXPECT_EQ(backend->comPortNumber(i), GetParam().expected[i]) << i;
        // Each number must map to the path of the tty at the same position.
        EXPECT_EQ(PortTable::DevicePath(GetParam().expected[i]),
                  sysfs.devicePath(GetParam().loggerTtys[i]));
    }
}

// A tty index up to 15 gives index plus one (ttyUSB15 gives 16); above that the lowest free number
// is taken, e.g. ttyUSB16 beside ttyUSB0 gets 2 because 1 is in use.
INSTANTIATE_TEST_SUITE_P(
    Ttys, PortNumbers,
    ::testing::Values(NumberCase{"Low", {"ttyUSB3"}, {4}},
                      NumberCase{"Sixteenth", {"ttyUSB15"}, {16}},
                      NumberCase{"AboveSixteen", {"ttyUSB20"}, {1}},
                      NumberCase{"AboveSixteenBesideALowOne", {"ttyUSB0", "ttyUSB16"}, {1, 2}},
                      NumberCase{"TwoAboveSixteen", {"ttyUSB17", "ttyUSB40"}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pulse is not given; the search goes on, and whoever asks learns why.
TEST_F(LinuxBackendTest, PermissionRefusedIsReported)
{
    Plug(kLogger);
    // Sets the fake device to refuse opens with PermissionDenied.
    usb.attach(kLogger.usb).openFault = UsbFault::PermissionDenied;
    auto backend = MakeBackend();
    Module_FT232R::SetBackend(backend.get());
    ASSERT_EQ(ApplicationStatus::FindAdapter(), 2);

    const UsbResult pulse = ApplicationStatus::Adapter_ResetPulse();
    EXPECT_EQ(pulse.fault, UsbFault::PermissionDenied);
    EXPECT_EQ(pulse.device, kLogger.usb);
    // The message points at a udev rule and names the node: bus 1, address 5 becomes
    // /dev/bus/usb/001/005.
    EXPECT_TRUE(pulse.text.contains(QStringLiteral("udev rule"))) << pulse.text.toStdString();
    EXPECT_TRUE(pulse.text.contains(QStringLiteral("/dev/bus/usb/001/005"))) << pulse.text.toStdString();
    // The failed pulse is also kept for later reads.
    EXPECT_EQ(ApplicationStatus::LastResetPulse().fault, UsbFault::PermissionDenied);
    EXPECT_TRUE(usb.pinWrites.isEmpty());
    // probeUsbAccess opens the device and reports the same refusal.
    EXPECT_EQ(backend->probeUsbAccess(kLogger.usb).fault, UsbFault::PermissionDenied);

    // Once opens are allowed, a new probe succeeds, so the earlier failure is not kept by the
    // backend.
    usb.attach(kLogger.usb).openFault = UsbFault::None;
    EXPECT_TRUE(backend->probeUsbAccess(kLogger.usb).ok());
}

// pinsRead is the level byte read back, empty when no read happened; inText must appear in the
// result text and inNote in the note.
struct PinCase {
    const char* name;
    FakeUsbBus::Chip chip;
    quint8 mask;
    UsbFault fault;
    std::optional<quint8> pinsRead;
    const char* inText;
    const char* inNote = ""; // empty: no note
};

void PrintTo(const PinCase& c, std::ostream* os)
{
    *os << c.name;
}

// Calls FtdiCbus directly on its own fake bus, without sysfs or a backend.
class PinWrites : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinWrites, OutcomeIsReported)
{
    const PinCase& c = GetParam();
    const UsbIdentity device{2, 9};
    FakeUsbBus bus;
    bus.attach(device) = c.chip;
    const UsbResult result = FtdiCbus::WritePins(*bus.access(), device, c.mask);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.pinsRead, c.pinsRead);
    EXPECT_EQ(result.device, device);
    EXPECT_TRUE(result.text.contains(QString::fromLatin1(c.inText))) << result.text.toStdString();
    // An empty inNote means the note must be empty.
    if (*c.inNote == '\0')
        EXPECT_TRUE(result.note.isEmpty()) << result.note.toStdString();
    else
        EXPECT_TRUE(result.note.contains(QString::fromLatin1(c.inNote))) << result.note.toStdString();
}

// pinsFollow makes outputs take the asked levels, readRefused makes the read-back fail,
// transferFault fails the pin request itself.
FakeUsbBus::Chip Chip(bool pinsFollow, bool readRefused, UsbFault transferFault = UsbFault::None)
{
    FakeUsbBus::Chip chip;
    chip.pinsFollow = pinsFollow;
    chip.readRefused = readRefused;
    chip.transferFault = transferFault;
    return chip;
}

// The mask's low nibble holds the levels: 0xFF reads back 0x0F and 0xF0 reads 0x00. With 0xF5 only
// CBUS0 and CBUS2 were asked high; both read low, while CBUS1 and CBUS3 were asked low and are
// low, so the write succeeds with a note naming CBUS0 and CBUS2. Device {2, 9} is written as
// 002/009.
INSTANTIATE_TEST_SUITE_P(
    Chips, PinWrites,
    ::testing::Values(
        PinCase{"PinsFollow", Chip(true, false), 0xFF, UsbFault::None, 0x0F, "002/009"},
        PinCase{"PinsFollowLow", Chip(true, false), 0xF0, UsbFault::None, 0x00, "answered"},
        PinCase{"ReadRefusedStillSet", Chip(true, true), 0xFF, UsbFault::None, std::nullopt,
                "answered"},
        PinCase{"CbusNotSetUpForIo", Chip(false, false), 0xFF, UsbFault::PinsDidNotFollow, 0x00,
                "CBUS0, CBUS1, CBUS2, CBUS3"},
        // Pins whose EEPROM function is not I/O keep their level; the others did follow.
        PinCase{"SomePinsNotForIo", Chip(false, false), 0xF5, UsbFault::None, 0x00, "answered",
                "CBUS0, CBUS2 of USB device 002/009 kept their level"},
        PinCase{"TransferRefused", Chip(true, false, UsbFault::TransferFailed), 0xFF,
                UsbFault::TransferFailed, std::nullopt, "refused the pin request"},
        PinCase{"UnpluggedDuringTheRequest", Chip(true, false, UsbFault::DeviceGone), 0xFF,
                UsbFault::DeviceGone, std::nullopt, "no longer attached"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinWritesTo, NoDeviceOpensNothing)
{
    FakeUsbBus bus;
    // A default identity is rejected without opening anything.
    EXPECT_EQ(FtdiCbus::WritePins(*bus.access(), {}, 0xFF).fault, UsbFault::NoUsbDevice);
    EXPECT_TRUE(bus.opens.isEmpty());
    // An identity with no device attached fails as DeviceGone for both writes and probes.
    EXPECT_EQ(FtdiCbus::WritePins(*bus.access(), {1, 4}, 0xFF).fault, UsbFault::DeviceGone);
    EXPECT_EQ(FtdiCbus::ProbeAccess(*bus.access(), {1, 4}).fault, UsbFault::DeviceGone);
}

// The program's own USB access, on a /dev tree of a test's making.
TEST(LibusbDeviceAccess, NodeThatIsMissingOrNoUsbDeviceDoesNotOpen)
{
    // Acts as the /dev root of the libusb access.
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    const std::unique_ptr<UsbDeviceAccess> access = MakeLibusbDeviceAccess(dev.path());
    UsbDeviceAccess::Status status;
    // With no node under bus/usb, the open fails as DeviceGone with a detail message.
    EXPECT_EQ(access->open({1, 5}, status), nullptr);
    EXPECT_EQ(status.fault, UsbFault::DeviceGone);
    EXPECT_FALSE(status.detail.isEmpty());

    // An empty regular file stands where the node would be.
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("bus/usb/001")));
    QFile node(dev.filePath(QStringLiteral("bus/usb/001/005")));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    EXPECT_EQ(access->open({1, 5}, status), nullptr);
    // The node exists but is no USB device: the open still fails, but not as DeviceGone.
    EXPECT_NE(status.fault, UsbFault::None);
    EXPECT_NE(status.fault, UsbFault::DeviceGone) << status.detail.toStdString();
}

// Builds a ManualAdapterBackend for one user-given path over the same fake roots and bus.
class ManualBackendTest : public LinuxBackendTest {
protected:
    std::unique_ptr<ManualAdapterBackend> MakeManual(const QString& path)
    {
        return std::make_unique<ManualAdapterBackend>(path, sysfs.roots(), usb.access());
    }
};

TEST_F(ManualBackendTest, OneLoggerOnTheGivenPath)
{
    // A path outside the fake tree, with no USB-serial name.
    auto backend = MakeManual(QStringLiteral("/dev/ttyS4"));
    Module_FT232R::SetBackend(backend.get());

    // One device with a fixed serial number and description, registered as port 1.
    EXPECT_EQ(Module_FT232R::Adapter_DeviceCount(), 1);
    EXPECT_EQ(Module_FT232R::Adapter_GetSerialNumber(0), QStringLiteral("ZEQ02001"));
    EXPECT_EQ(Module_FT232R::Adapter_GetDescription(0), QStringLiteral("Manual port"));
    const qint32 port = Module_FT232R::Adapter_GetComPort(0);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(PortTable::DevicePath(port), QStringLiteral("/dev/ttyS4"));
    EXPECT_FALSE(Module_FT232R::Adapter_GetUsbIdentity(0).isValid());
    // The manual port has no USB identity, so the CBUS write is refused without any open.
    EXPECT_EQ(Module_FT232R::Adapter_CBusBitSet({}, 1, 1, 1, 1).fault, UsbFault::NoUsbDevice);
    EXPECT_EQ(Module_FT232R::Adapter_GetSerialNumber(1), QString());
    EXPECT_TRUE(usb.opens.isEmpty());

    // The module's pointer is cleared before the backend is destroyed, and destruction releases
    // port 1.
    Module_FT232R::SetBackend(nullptr);
    backend.reset();
    EXPECT_EQ(PortTable::DevicePath(port), QString());
}

// A by-path name leads to the USB tty: the pins of that adapter can be set, and the logger
// counts as unplugged while the name leads nowhere.
TEST_F(ManualBackendTest, UsbSerialPathFindsItsUsbDevice)
{
    // A by-path link, relative to dev/serial/by-path, resolving to the logger's ttyUSB1.
    Plug(kLogger);
    const QString byPath = sysfs.roots().dev + QStringLiteral("/serial/by-path");
    ASSERT_TRUE(QDir().mkpath(byPath));
    const QString name = byPath + QStringLiteral("/pci-0000:00:14.0-usb-0:2:1.0-port0");
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB1"), name));

    auto backend = MakeManual(name);
    // PortTable keeps the name as given, not its resolved target.
    EXPECT_EQ(PortTable::DevicePath(1), name);
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->usbIdentity(0), kLogger.usb);
    EXPECT_TRUE(backend->setCbusBits(kLogger.usb, 0xFF).ok());
    EXPECT_EQ(usb.pinWrites, (QList<std::pair<UsbIdentity, quint8>>{{kLogger.usb, 0xFF}}));
    // Only the device the name leads to can be written.
    EXPECT_EQ(backend->setCbusBits(kOtherFtdi.usb, 0xFF).fault, UsbFault::DeviceGone);

    // With the link's target gone, the manual logger counts as unplugged.
    sysfs.unplug(kLogger.ttyName);
    usb.detach(kLogger.usb);
    EXPECT_EQ(backend->deviceCount(), 0);
    EXPECT_FALSE(backend->usbIdentity(0).isValid());

    // Plugged in again: another address, the same name.
    const Adapter again{kLogger.ttyName, kLogger.serialNumber, {1, 6}};
    // The same name now leads to a new address, and the identity is read again.
    Plug(again);
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->usbIdentity(0), again.usb);
}

// A logger replugged while another FTDI adapter keeps its registration comes back at a new
// address; the pulse follows it there, and reaches no other logger of the same type.
TEST_F(LinuxBackendTest, PulseFollowsALoggerRepluggedBesideAnotherFtdiAdapter)
{
    // Two loggers with the same serial number on different ttys.
    const Adapter logger{QStringLiteral("ttyUSB0"), QStringLiteral("ZEQ02001"), {1, 5}};
    const Adapter twin{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {1, 6}};
    Plug(logger);
    Plug(twin);
    auto backend = MakeBackend();
    Module_FT232R::SetBackend(backend.get());
    ASSERT_EQ(ApplicationStatus::FindAdapter(), 2);
    ASSERT_EQ(ApplicationStatus::AdapterInfo().usbIdentity, logger.usb);

    sysfs.unplug(logger.ttyName);
    usb.detach(logger.usb);
    // The unplugged logger's registration is kept although only the twin is listed.
    ASSERT_EQ(ApplicationStatus::FindAdapter(), 1) << "the registration is kept";
    const Adapter replugged{logger.ttyName, logger.serialNumber, {1, 8}};
    // Same tty, new address {1, 8}.
    Plug(replugged);
    ASSERT_EQ(Module_FT232R::Adapter_DeviceCount(), 2);

    // The pulse must reach the new address, not the twin at {1, 6}.
    const UsbResult pulse = ApplicationStatus::Adapter_ResetPulse();
    EXPECT_TRUE(pulse.ok()) << pulse.text.toStdString();
    EXPECT_EQ(pulse.device, replugged.usb);
    EXPECT_EQ(usb.pinWrites,
              (QList<std::pair<UsbIdentity, quint8>>{{replugged.usb, 0xFF}, {replugged.usb, 0xF0}}));
    // The registered identity is updated to the new address.
    EXPECT_EQ(ApplicationStatus::AdapterInfo().usbIdentity, replugged.usb);

    // Back on another tty it is no longer the registered port: nothing is pulsed.
    sysfs.unplug(replugged.ttyName);
    usb.detach(replugged.usb);
    // The logger returns on ttyUSB2, which is not the registered port.
    const Adapter elsewhere{QStringLiteral("ttyUSB2"), logger.serialNumber, {1, 9}};
    Plug(elsewhere);
    ASSERT_EQ(Module_FT232R::Adapter_DeviceCount(), 2);
    usb.pinWrites.clear();
    usb.opens.clear();
    // Neither ttyUSB2's device nor the twin is opened.
    EXPECT_EQ(ApplicationStatus::Adapter_ResetPulse().fault, UsbFault::DeviceGone);
    EXPECT_TRUE(usb.opens.isEmpty());
}

// ioPins has a bit set for each CBUS pin the fake EEPROM sets up for I/O; otherLevels gives the
// fixed levels of the rest.
struct PulseCase {
    const char* name;
    quint8 ioPins;
    quint8 otherLevels; // of the pins not set up for I/O
    UsbFault fault;
    const char* inText;
    const char* inNote; // empty: no note
};

void PrintTo(const PulseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResetPulses : public LinuxBackendTest, public ::testing::WithParamInterface<PulseCase> {};

// The pulse counts as given when a pin went high and then low; pins the EEPROM keeps for
// another function are named in a note only.
TEST_P(ResetPulses, CountAsGivenWhenAnyPinFollowed)
{
    const PulseCase& c = GetParam();
    Plug(kLogger);
    FakeUsbBus::Chip& chip = usb.attach(kLogger.usb);
    chip.ioPins = c.ioPins;
    chip.otherLevels = c.otherLevels;
    auto backend = MakeBackend();
    Module_FT232R::SetBackend(backend.get());
    ASSERT_EQ(ApplicationStatus::FindAdapter(), 2);

    // Pulses once: high, then low.
    const UsbResult pulse = ApplicationStatus::Adapter_ResetPulse();
    EXPECT_EQ(pulse.fault, c.fault) << pulse.text.toStdString();
    EXPECT_EQ(pulse.device, kLogger.usb);
    EXPECT_TRUE(pulse.text.contains(QString::fromLatin1(c.inText))) << pulse.text.toStdString();
    if (*c.inNote == '\0')
        EXPECT_TRUE(pulse.note.isEmpty()) << pulse.note.toStdString();
    else
        EXPECT_TRUE(pulse.note.contains(QString::fromLatin1(c.inNote))) << pulse.note.toStdString();
    EXPECT_EQ(ApplicationStatus::LastResetPulse().fault, c.fault);
    // Both steps are written even when no pin follows.
    EXPECT_EQ(usb.pinWrites.size(), 2);
}

// 0x01 leaves CBUS1 to CBUS3 to another function; 0x0A sets CBUS1 and CBUS3 up for I/O, so the
// note names CBUS0 and CBUS2. Only with no I/O pin at all does the pulse fail.
INSTANTIATE_TEST_SUITE_P(
    Eeproms, ResetPulses,
    ::testing::Values(
        PulseCase{"AllPinsForIo", 0x0F, 0x00, UsbFault::None, "answered", ""},
        PulseCase{"OnePinForIoBesideLeds", 0x01, 0x0E, UsbFault::None, "answered",
                  "CBUS1, CBUS2, CBUS3 of USB device 001/005 kept their level (the adapter's "
                  "EEPROM gives them a function other than I/O); the pulse went out on CBUS0"},
        PulseCase{"TwoPinsForIo", 0x0A, 0x01, UsbFault::None, "answered",
                  "CBUS0, CBUS2 of USB device 001/005 kept their level"},
        // Each step finds pins at the level asked for (LEDs high, power enable low), but
        // none moved.
        PulseCase{"NoPinForIo", 0x00, 0x06, UsbFault::PinsDidNotFollow,
                  "CBUS0, CBUS1, CBUS2, CBUS3: the adapter's EEPROM does not set them up for I/O",
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths below the fake /dev, missing when the backend is built.
struct MissingPathCase {
    const char* name;
    const char* path; // below the fake /dev
};

void PrintTo(const MissingPathCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissingManualPaths : public ManualBackendTest,
                           public ::testing::WithParamInterface<MissingPathCase> {};

// A USB-serial path missing at start is no adapter until it appears; then it is followed
// like one found at start: pulsed, and unplugged when it goes.
TEST_P(MissingManualPaths, AreWaitedForAndFollowedOnceTheyAppear)
{
    // Built under the fake dev root.
    const QString path = sysfs.roots().dev + QLatin1Char('/') + QString::fromLatin1(GetParam().path);
    auto backend = MakeManual(path);
    std::vector<QString> events;
    // The hooks record each connect and disconnect that HardCheck reports.
    ApplicationStatus::SetDetectionHooks({[&events] { events.push_back(QStringLiteral("connect")); },
                                          [&events] { events.push_back(QStringLiteral("disconnect")); }});
    Module_FT232R::SetBackend(backend.get());
    // Several checks while the path is missing: no connect and no connect flag.
    for (int check = 0; check < 3; ++check)
        ApplicationStatus::HardCheck();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ApplicationStatus::GetConnectFlag(), 0);

    // Plugged as ttyACM0 at {2, 4}.
    const Adapter logger{QStringLiteral("ttyACM0"), QStringLiteral("ZEQ02001"), {2, 4}};
    Plug(logger);
    // For the TtyAcm case the path is the tty itself; every other case needs a link to it.
    if (path != sysfs.devicePath(logger.ttyName)) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::link(sysfs.devicePath(logger.ttyName), path));
    }
    // One check after the path appears is enough to connect.
    ApplicationStatus::HardCheck();
    ASSERT_EQ(events, std::vector<QString>{QStringLiteral("connect")});
    EXPECT_EQ(ApplicationStatus::AdapterInfo().usbIdentity, logger.usb);
    EXPECT_TRUE(ApplicationStatus::Adapter_ResetPulse().ok());
    // The pulse opened the logger's device twice and no other device.
    EXPECT_EQ(usb.opens, (QList<UsbIdentity>{logger.usb, logger.usb}));

    sysfs.unplug(logger.ttyName);
    usb.detach(logger.usb);
    // After the unplug the next check reports a disconnect.
    ApplicationStatus::HardCheck();
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("connect"), QStringLiteral("disconnect")}));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MissingManualPaths,
    ::testing::Values(MissingPathCase{"ByPath", "serial/by-path/pci-0000:00:14.0-usb-0:2:1.0"},
                      MissingPathCase{"ById", "serial/by-id/usb-FTDI_FT232R_USB_UART_ZEQ02001-if00-port0"},
                      MissingPathCase{"TtyAcm", "ttyACM0"},
                      MissingPathCase{"TtyUsbLink", "ttyUSB3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a path that exists and is no USB tty is always present; one that is missing and has
// no USB-serial name is tried (so the user hears it does not exist), and still followed once
// it leads to a USB tty.
TEST_F(ManualBackendTest, OnlyAnExistingPathThatIsNoUsbTtyIsAlwaysPresent)
{
    // A regular file that exists and is no USB tty.
    const QString serialPort = sysfs.roots().dev + QStringLiteral("/ttyS4");
    QFile node(serialPort);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    auto fixed = MakeManual(serialPort);
    EXPECT_EQ(fixed->deviceCount(), 1);
    ASSERT_TRUE(QFile::remove(serialPort));
    // That device stays present even after the file is removed.
    EXPECT_EQ(fixed->deviceCount(), 1);
    fixed.reset();

    // Missing, with no USB-serial name: counted as present and tried, with no USB identity.
    const QString alias = sysfs.roots().dev + QStringLiteral("/kelvarin");
    auto later = MakeManual(alias);
    EXPECT_EQ(later->deviceCount(), 1);
    EXPECT_FALSE(later->usbIdentity(0).isValid());
    Plug(kLogger);
    // Once the name links to a USB tty, its USB identity is found.
    ASSERT_TRUE(QFile::link(sysfs.devicePath(kLogger.ttyName), alias));
    ASSERT_EQ(later->deviceCount(), 1);
    EXPECT_EQ(later->usbIdentity(0), kLogger.usb);
    sysfs.unplug(kLogger.ttyName);
    // Now followed like a USB tty, so unplugging drops the count to 0.
    EXPECT_EQ(later->deviceCount(), 0);
}

// The path the user named appears before udev has applied the rule to it.
TEST_F(ManualBackendTest, AppearingUsbTtyIsWaitedForUntilUdevHasFinishedWithIt)
{
    // udev is running, and the named tty does not exist yet.
    sysfs.startUdev();
    auto backend = MakeManual(sysfs.devicePath(kLogger.ttyName));
    EXPECT_EQ(backend->deviceCount(), 0);
    Plug(kLogger);
    // The tty now exists, but udev has not finished with it.
    EXPECT_EQ(backend->deviceCount(), 0);
    sysfs.udevFinished(kLogger.ttyName);
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->usbIdentity(0), kLogger.usb);
}

} // namespace
