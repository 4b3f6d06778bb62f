/*
 * Tests adapter detection against a fake backend whose device list each test sets directly.
 * FindAdapter scans the devices in order, queries their ports and registers the first whose serial
 * number carries the case-sensitive logger mark. It returns 2 when it registers one, 1 when
 * devices exist but none is newly registered, and 0 when there are none. HardCheck is the periodic
 * check that calls FindAdapter and fires the connect and disconnect hooks. Several detections can
 * share one AdapterHost, and a device registered by one is passed by the others.
 */
#include "AdapterDetection.h"
#include "AdapterHost.h"
#include "FakeAdapterBackend.h"
#include "Module_FT232R.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Device = FakeAdapterBackend::Device;

// Fields are serial number, description, port number and USB identity.
const Device kLogger{QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin KV710"), 4, {1, 9}};
const Device kOtherFtdi{QStringLiteral("FT5XK2PA"), QStringLiteral("FT232R USB UART"), 2, {1, 3}};

class AdapterDetectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks check that the flag and adapter info are already updated when each one fires.
        m_detection.SetDetectionHooks({
            [this] {
                m_events.append(QStringLiteral("connect"));
                EXPECT_EQ(m_detection.GetConnectFlag(), 1);
            },
            [this] {
                m_events.append(QStringLiteral("disconnect"));
                EXPECT_EQ(m_detection.GetConnectFlag(), 0);
                EXPECT_FALSE(AdapterInfo().registered());
            },
        });
    }

    const AdapterInfoSlots& AdapterInfo() const { return m_detection.AdapterInfo(); }

    // The declaration order is the initialisation order: m_backend and m_detection both need
    // m_host to exist first.
    AdapterHost m_host{std::make_unique<FakeAdapterBackend>()};
    FakeAdapterBackend& m_backend = static_cast<FakeAdapterBackend&>(m_host.backend());
    AdapterDetection m_detection{m_host};
    QStringList m_events;
};

struct FindCase {
    const char* name;
    QList<Device> devices;
    int expectedResult;
    int expectedIndex; // -1: nothing registered
    // Indices of the devices whose port was queried; the scan stops at the first registered
    // logger, so a second logger is never opened.
    QList<int> expectedOpened;
};

// This lets gtest print a case by its name instead of by its bytes.
void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

const FindCase kFindCases[] = {
    {"NoDevice", {}, 0, -1, {}},
    {"OnlyAnotherFtdiDevice", {kOtherFtdi}, 1, -1, {0}},
    {"LoggerAlone", {kLogger}, 2, 0, {0}},
    {"LoggerSecond", {kOtherFtdi, kLogger}, 2, 1, {0, 1}},
    {"FirstOfTwoLoggersWins", {kLogger, {QStringLiteral("ZEQ02001"), {}, 9, {2, 4}}}, 2, 0, {0}},
    {"TwoOtherDevices", {kOtherFtdi, kOtherFtdi}, 1, -1, {0, 1}},
    {"OtherLoggerTypeIsRegisteredToo", {{QStringLiteral("ZEQ01001"), {}, 1, {1, 2}}}, 2, 0, {0}},
    {"MarkIsCaseSensitive", {{QStringLiteral("zeq02001"), {}, 1, {1, 2}}}, 1, -1, {0}},
};

class FindAdapterCases : public AdapterDetectionTest,
                         public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindAdapterCases, ScansTheDevicesInOrder)
{
    const FindCase& c = GetParam();
    m_backend.devices = c.devices;

    EXPECT_EQ(m_detection.FindAdapter(), c.expectedResult);
    EXPECT_EQ(m_backend.portQueries, c.expectedOpened);
    EXPECT_EQ(AdapterInfo().registered(), c.expectedIndex >= 0);
    if (c.expectedIndex >= 0) {
        const Device& d = c.devices[c.expectedIndex];
        EXPECT_EQ(AdapterInfo().serialNumber, d.serialNumber);
        EXPECT_EQ(AdapterInfo().description, d.description);
        EXPECT_EQ(AdapterInfo().index, c.expectedIndex);
        EXPECT_EQ(AdapterInfo().comPort, d.port);
        EXPECT_EQ(AdapterInfo().usbIdentity, d.usb);
        EXPECT_EQ(m_detection.GetComPortNumber(), d.port);
        EXPECT_EQ(m_detection.GetAdapterType(), d.serialNumber);
    } else {
        // With nothing registered the port number reads 0.
        EXPECT_FALSE(AdapterInfo().index.has_value());
        EXPECT_FALSE(AdapterInfo().comPort.has_value());
        EXPECT_EQ(m_detection.GetComPortNumber(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, FindAdapterCases, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdapterDetectionTest, EveryScannedDeviceCostsAWait)
{
    m_backend.devices = {kOtherFtdi, kLogger};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(m_detection.FindAdapter(), 2);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Two scanned devices take at least about 200 ms; the bound is 199 to allow for clock
    // rounding.
    EXPECT_GE(ms, 199.0);
    EXPECT_EQ(AdapterInfo().index, 1);
}

TEST_F(AdapterDetectionTest, RegisteredLoggerIsNotOpenedAgain)
{
    m_backend.devices = {kLogger};
    ASSERT_EQ(m_detection.FindAdapter(), 2);
    m_backend.portQueries.clear();

    // An already registered logger makes a scan return 1 without querying any port.
    EXPECT_EQ(m_detection.FindAdapter(), 1);
    EXPECT_TRUE(m_backend.portQueries.isEmpty());
}

TEST_F(AdapterDetectionTest, NullCharactersAreRemovedFromTheSerialNumber)
{
    // The serial number and the description carry embedded NUL characters, with explicit lengths
    // of 11 and 3, which registration strips.
    m_backend.devices = {{QString::fromLatin1("ZEQ\0" "02001\0\0", 11), QString::fromLatin1("KV\0", 3), 1, {1, 2}}};
    ASSERT_EQ(m_detection.FindAdapter(), 2);
    EXPECT_EQ(AdapterInfo().serialNumber, QStringLiteral("ZEQ02001"));
    EXPECT_EQ(AdapterInfo().description, QStringLiteral("KV"));
}

TEST_F(AdapterDetectionTest, UnplugIsSeenOnlyWhenNoFtdiDeviceIsLeft)
{
    m_backend.devices = {kOtherFtdi, kLogger};
    m_detection.HardCheck();
    EXPECT_EQ(m_events, QStringList{"connect"});
    EXPECT_EQ(m_detection.GetConnectFlag(), 1);
    EXPECT_EQ(AdapterInfo().index, 1);

    // The logger goes, another FTDI device stays: it still counts as present.
    m_backend.devices = {kOtherFtdi};
    m_detection.HardCheck();
    // A second check shows that no disconnect is reported while any FTDI device remains.
    m_detection.HardCheck();
    EXPECT_EQ(m_events, QStringList{"connect"});
    EXPECT_EQ(m_detection.GetConnectFlag(), 1);
    EXPECT_TRUE(AdapterInfo().registered());

    m_backend.devices.clear();
    m_detection.HardCheck();
    EXPECT_EQ(m_events, (QStringList{"connect", "disconnect"}));
    EXPECT_EQ(m_detection.GetConnectFlag(), 0);
    EXPECT_FALSE(AdapterInfo().serialNumber.has_value());
    EXPECT_FALSE(AdapterInfo().description.has_value());
    EXPECT_FALSE(AdapterInfo().index.has_value());
    EXPECT_FALSE(AdapterInfo().comPort.has_value());

    // Plugged in again: registered again.
    m_backend.devices = {kLogger};
    m_detection.HardCheck();
    EXPECT_EQ(m_events, (QStringList{"connect", "disconnect", "connect"}));
    // The list is rebuilt, so the logger now registers at index 0.
    EXPECT_EQ(AdapterInfo().index, 0);
}

TEST_F(AdapterDetectionTest, NoDeviceAtAllChangesNothingWhileDisconnected)
{
    // While disconnected, another FTDI device alone never fires connect, because no logger gets
    // registered.
    m_detection.HardCheck();
    m_backend.devices = {kOtherFtdi};
    m_detection.HardCheck();
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_EQ(m_detection.GetConnectFlag(), 0);
}

TEST_F(AdapterDetectionTest, CheckArrivingDuringTheScanWaitsForTheScan)
{
    m_backend.devices = {kOtherFtdi, kLogger};
    // A check re-entered during the scan does not start a second scan: each port is queried once
    // and connect fires once.
    m_backend.onSerialNumber = [this] { m_detection.HardCheck(); };
    m_detection.HardCheck();
    EXPECT_EQ(m_backend.portQueries, (QList<int>{0, 1}));
    EXPECT_EQ(m_events, QStringList{"connect"});
}

TEST_F(AdapterDetectionTest, ResetPulseDrivesThePinsHighThenLow)
{
    m_backend.devices = {kOtherFtdi, kLogger};
    ASSERT_EQ(m_detection.FindAdapter(), 2);
    // The pins are driven high (0xFF) and then low (0xF0) on the logger's USB identity only, not
    // on the other device's.
    EXPECT_TRUE(m_detection.Adapter_ResetPulse().ok());
    const QList<std::pair<UsbIdentity, quint8>> expected{{kLogger.usb, 0xFF}, {kLogger.usb, 0xF0}};
    EXPECT_EQ(m_backend.cbusWrites, expected);
    EXPECT_TRUE(m_detection.LastResetPulse().ok());
}

// The driver's list is rebuilt on every change; the pulse follows the registered device,
// not its old place in the list.
TEST_F(AdapterDetectionTest, ResetPulseReachesTheRegisteredDeviceOrNone)
{
    m_backend.devices = {kLogger};
    m_detection.HardCheck();
    ASSERT_EQ(m_events, QStringList{"connect"});
    m_backend.devices = {kOtherFtdi, kLogger};
    m_detection.Adapter_ResetPulse();
    const QList<std::pair<UsbIdentity, quint8>> expected{{kLogger.usb, 0xFF}, {kLogger.usb, 0xF0}};
    EXPECT_EQ(m_backend.cbusWrites, expected);

    m_backend.cbusWrites.clear();
    m_backend.devices = {kOtherFtdi};
    // Once the registered device is gone from the list, nothing is written and the fault is
    // recorded.
    const UsbResult gone = m_detection.Adapter_ResetPulse();
    EXPECT_TRUE(m_backend.cbusWrites.isEmpty());
    EXPECT_EQ(gone.fault, UsbFault::DeviceGone);
    EXPECT_EQ(m_detection.LastResetPulse().fault, UsbFault::DeviceGone);

    // Unplugged: the next logger starts with no pulse on record.
    m_backend.devices.clear();
    m_detection.HardCheck();
    // A disconnect resets the recorded pulse to NoUsbDevice.
    EXPECT_EQ(m_detection.LastResetPulse().fault, UsbFault::NoUsbDevice);
}

// The adapters belong to the machine: a second logger core passes by the logger the first
// one registered and takes the next, and gets it back once the first lets go.
TEST_F(AdapterDetectionTest, TwoCoresOnOneMachineRegisterDifferentLoggers)
{
    const Device secondLogger{QStringLiteral("ZEQ02001"), QStringLiteral("Kelvarin KV810"), 7, {1, 11}};
    m_backend.devices = {kLogger, secondLogger};
    AdapterDetection other(m_host);
    ASSERT_EQ(m_detection.FindAdapter(), 2);
    ASSERT_EQ(other.FindAdapter(), 2);
    EXPECT_EQ(m_detection.GetComPortNumber(), kLogger.port);
    EXPECT_EQ(other.GetComPortNumber(), secondLogger.port);

    AdapterDetection third(m_host);
    // Both loggers are held by other detections, so the third one sees devices but registers
    // nothing.
    EXPECT_EQ(third.FindAdapter(), 1) << "both loggers are taken";
    EXPECT_FALSE(third.AdapterInfo().registered());

    // Releasing the first detection's registration frees its logger, which the third then takes.
    m_detection.AdapterInfo_INIT();
    ASSERT_EQ(third.FindAdapter(), 2);
    EXPECT_EQ(third.GetComPortNumber(), kLogger.port);
}

} // namespace
