#include "SimTestSupport.h"
#include "SimulatedAdapterBackend.h"

namespace {

class SimAdapterBackendTest : public testing::Test {};

TEST_F(SimAdapterBackendTest, DevicesAreListedWithTheirPortsRegistered)
{
    SimLogger logger(SimModel::QY_710TH);
    SimulatedAdapterBackend backend;
    EXPECT_EQ(backend.deviceCount(), 0);
    EXPECT_EQ(backend.addDevice("A900XYZ", "USB Serial Converter", 2), 0);
    EXPECT_EQ(backend.addDevice("ZEQ02001", "Kelvarin", 5, &logger), 1);
    ASSERT_TRUE(logger.isRunning());

    EXPECT_EQ(backend.deviceCount(), 2);
    EXPECT_EQ(backend.serialNumber(0), "A900XYZ");
    EXPECT_EQ(backend.description(1), "Kelvarin");
    EXPECT_EQ(backend.comPortNumber(0), 2);
    EXPECT_EQ(backend.comPortNumber(1), 5);
    EXPECT_EQ(backend.logger(1), &logger);
    EXPECT_EQ(backend.logger(0), nullptr);
    EXPECT_EQ(backend.ports().DevicePath(5), logger.portPath());
    EXPECT_NE(backend.ports().DevicePath(2), logger.portPath());
    EXPECT_TRUE(backend.serialNumber(7).isEmpty());
    EXPECT_EQ(backend.comPortNumber(-1), 0);

    PtyClient client(backend.ports().DevicePath(5));
    logger.setVirtualTime(true);
    EXPECT_EQ(client.exchange("00"), "00 QY-710TH12\r");
}

TEST_F(SimAdapterBackendTest, CbusBitsReachTheLogger)
{
    SimLogger logger(SimModel::KV810_TK);
    logger.setRequireResetPulse(true);
    SimulatedAdapterBackend backend;
    backend.addDevice("FT0001", "other", 1);
    backend.addDevice("ZEQ02001", "Kelvarin", 3, &logger);
    const UsbIdentity other = backend.usbIdentity(0);
    const UsbIdentity kelvarin = backend.usbIdentity(1);
    EXPECT_NE(other, kelvarin);
    EXPECT_TRUE(backend.setCbusBits(other, 0xFF).ok());
    EXPECT_TRUE(backend.setCbusBits(other, 0xF0).ok());
    EXPECT_FALSE(logger.resetPulseSeen());
    EXPECT_TRUE(backend.setCbusBits(kelvarin, 0xFF).ok());
    EXPECT_TRUE(backend.setCbusBits(kelvarin, 0xF0).ok());
    EXPECT_TRUE(logger.resetPulseSeen());
}

TEST_F(SimAdapterBackendTest, PinsOfAnUnpluggedDeviceReachNoOther)
{
    SimLogger logger(SimModel::KV710_TH);
    logger.setRequireResetPulse(true);
    SimulatedAdapterBackend backend;
    backend.addDevice("ZEQ02001", "Kelvarin", 1, &logger);
    const UsbIdentity first = backend.usbIdentity(0);
    backend.removeDevice(0);
    // Plugged in again: a new address, and the old one names nothing.
    backend.addDevice("ZEQ02001", "Kelvarin", 1, &logger);
    EXPECT_NE(backend.usbIdentity(0), first);
    EXPECT_EQ(backend.setCbusBits(first, 0xFF).fault, UsbFault::DeviceGone);
    EXPECT_EQ(backend.probeUsbAccess(first).fault, UsbFault::DeviceGone);
    EXPECT_EQ(backend.setCbusBits({}, 0xFF).fault, UsbFault::NoUsbDevice);
    EXPECT_FALSE(logger.resetPulseSeen());
    EXPECT_TRUE(backend.probeUsbAccess(backend.usbIdentity(0)).ok());
}

TEST_F(SimAdapterBackendTest, RemovingADeviceUnplugsItsLogger)
{
    SimLogger logger(SimModel::KV710_TH);
    SimulatedAdapterBackend backend;
    backend.addDevice("FT0001", "other", 1);
    backend.addDevice("ZEQ02001", "Kelvarin", 4, &logger);
    const QString path = logger.portPath();
    PtyClient client(path);
    ASSERT_TRUE(client.isOpen());

    backend.removeDevice(1);
    EXPECT_EQ(backend.deviceCount(), 1);
    EXPECT_EQ(backend.serialNumber(0), "FT0001");
    EXPECT_FALSE(logger.isRunning());
    EXPECT_NE(backend.ports().DevicePath(4), path);
    client.send("00 \r");
    EXPECT_TRUE(client.lineFailed());

    // Plugged in again: a fresh terminal under the same number.
    backend.addDevice("ZEQ02001", "Kelvarin", 4, &logger);
    EXPECT_TRUE(logger.isRunning());
    EXPECT_EQ(backend.ports().DevicePath(4), logger.portPath());
    backend.clear();
    EXPECT_EQ(backend.deviceCount(), 0);
    EXPECT_FALSE(logger.isRunning());
}

TEST_F(SimAdapterBackendTest, ALoggerDestroyedFirstLeavesAnEmptySlot)
{
    SimulatedAdapterBackend backend;
    {
        SimLogger logger(SimModel::KV710_TH);
        backend.addDevice("ZEQ02001", "Kelvarin", 6, &logger);
    }
    EXPECT_EQ(backend.logger(0), nullptr);
    EXPECT_TRUE(backend.setCbusBits(backend.usbIdentity(0), 0xFF).ok());
    backend.removeDevice(0);
    EXPECT_EQ(backend.deviceCount(), 0);
}

} // namespace
