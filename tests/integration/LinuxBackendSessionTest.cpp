#include "SessionFixture.h"

#include "FakeUsbLinux.h"
#include "LinuxAdapterBackend.h"
#include "CommandZEQ02001.h"

namespace {

// The whole connection through the Linux backend: adapters found in a fake sysfs tree, their
// /dev nodes leading to simulated loggers' pseudo-terminals, their pins on a fake USB bus.
class LinuxBackendSession : public SessionFixture {
protected:
    std::unique_ptr<AdapterBackend> MakeBackend() override
    {
        LinuxAdapterBackend::Options options;
        options.roots = sysfs.roots();
        options.usb = usb.access();
        options.watchUdev = false;
        return std::make_unique<LinuxAdapterBackend>(std::move(options));
    }

    void PlugLogger(const FakeSysfs::Adapter& adapter, SimLogger& logger)
    {
        sysfs.plug(adapter, logger.portPath());
        usb.attach(adapter.usb);
    }

    // Declared first: the session's backend uses them until the session is gone.
    FakeSysfs sysfs;
    FakeUsbBus usb;
};

const FakeSysfs::Adapter kLoggerAdapter{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {1, 5}};
// Some other FTDI gadget on a lower number; here it would even answer like a logger.
const FakeSysfs::Adapter kOtherAdapter{QStringLiteral("ttyUSB0"), QStringLiteral("A10KXQ2B"), {1, 3}};

TEST_F(LinuxBackendSession, PulseRefusedForPermissionAndTheStatusIsReadAnyway)
{
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    logger.setRequireResetPulse(false); // the pulse cannot reach it
    PlugLogger(kLoggerAdapter, logger);
    usb.attach(kLoggerAdapter.usb).openFault = UsbFault::PermissionDenied;

    ASSERT_TRUE(WaitUntil([this] { return StatusShown(); }));
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "KV710-TH");
    EXPECT_EQ(detection().LastResetPulse().fault, UsbFault::PermissionDenied);
    EXPECT_TRUE(usb.pinWrites.isEmpty());
    EXPECT_TRUE(frontEnd.messages.isEmpty());
}

TEST_F(LinuxBackendSession, LoggerIsPulsedAtItsOwnAddress)
{
    SimLogger& other = AddLogger(SimModel::KV710_TH);
    PlugLogger(kOtherAdapter, other);
    SimLogger& logger = AddLogger(SimModel::KV810_TK);
    logger.setRequireResetPulse(false); // its pins are on the fake bus
    PlugLogger(kLoggerAdapter, logger);

    ASSERT_TRUE(WaitUntil([this] { return StatusShown(); }));
    EXPECT_EQ(app().GetHardStatus()[StatusSlot::Model].toText(), "KV810-TK");
    const QList<std::pair<UsbIdentity, quint8>> pulse{{kLoggerAdapter.usb, 0xFF},
                                                       {kLoggerAdapter.usb, 0xF0}};
    EXPECT_EQ(usb.pinWrites, pulse);
    EXPECT_TRUE(detection().LastResetPulse().ok());
    EXPECT_TRUE(other.receivedFrames().isEmpty());
}

// The logger on port 2 is silent: the search steps down to port 1, which belongs to no
// logger, so it fails at once and the other device never hears "00".
TEST_F(LinuxBackendSession, StepDownOpensNoDeviceThatIsNoLogger)
{
    SimLogger& other = AddLogger(SimModel::KV710_TH);
    PlugLogger(kOtherAdapter, other);
    SimLogger& logger = AddLogger(SimModel::KV710_TH);
    logger.setRequireResetPulse(false);
    logger.faults().silentCommands = 1000;
    PlugLogger(kLoggerAdapter, logger);
    frontEnd.yesNoAnswers = {false};

    ASSERT_TRUE(WaitUntil([this] { return frontEnd.messages.size() == 1 && Idle(); }));
    EXPECT_TRUE(frontEnd.messages.first().question);
    EXPECT_EQ(logger.receivedFrames(), QStringList(5, QStringLiteral("00 ")));
    EXPECT_TRUE(other.receivedFrames().isEmpty());
    EXPECT_EQ(session->host().ports().DevicePath(1), QString());
}

} // namespace
