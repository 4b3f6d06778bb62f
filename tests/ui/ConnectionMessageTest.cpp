#include "MainFormFixture.h"

#include "ApplicationStatus.h"
#include "FakeUsbLinux.h"
#include "KelvarinSession.h"
#include "LoggerCore.h"
#include "LangageSet.h"
#include "LinuxAdapterBackend.h"
#include "ManualAdapterBackend.h"
#include "SimLogger.h"

#include <optional>

namespace {

const FakeSysfs::Adapter kLoggerAdapter{QStringLiteral("ttyUSB1"), QStringLiteral("ZEQ02001"), {1, 5}};

// The windowed program wired as it starts, finding its adapter through the Linux backend in a
// fake sysfs tree and USB bus; the core's questions and messages arrive at scripted dialogs.
class ConnectionMessageTest : public MainFormFixture {
protected:
    void TearDown() override
    {
        if (session)
            UseOwnCore();
        session.reset();
        MainFormFixture::TearDown();
    }

    // Starts the session on `backend` and waits for the question that the communication did
    // not begin.
    std::optional<QString> FailedConnection(std::unique_ptr<AdapterBackend> backend)
    {
        Start();
        session = std::make_unique<KelvarinSession>(*frontEnd, std::move(backend));
        session->setPollInterval(1);
        session->setHardCheckInterval(20);
        UseCore(session->app());
        frontEnd->SetDetection(&session->core().detection());
        session->start();
        if (!QTest::qWaitFor([this] { return !dialogs.messages.isEmpty(); }, 30000))
            return std::nullopt;
        return dialogs.messages.first();
    }

    // The Linux backend with the adapter plugged in, its /dev node leading to `nodeTarget`.
    std::unique_ptr<AdapterBackend> PluggedAdapter(const QString& nodeTarget, UsbFault usbFault)
    {
        usb.attach(kLoggerAdapter.usb).openFault = usbFault;
        sysfs.plug(kLoggerAdapter, nodeTarget);
        LinuxAdapterBackend::Options options;
        options.roots = sysfs.roots();
        options.usb = usb.access();
        options.watchUdev = false;
        return std::make_unique<LinuxAdapterBackend>(std::move(options));
    }

    static QString NotBegun() { return LangageSet::GetMessageText(Msg::NotBegun); }
    static QString Retry() { return LangageSet::GetMessageText(Msg::Retry); }

    FakeSysfs sysfs;
    FakeUsbBus usb;
    std::unique_ptr<KelvarinSession> session;
};

// "--port" names a device that is not there.
TEST_F(ConnectionMessageTest, DeviceThatDoesNotExistIsNamedWithWhatToDo)
{
    const QString path = QStringLiteral("/nonexistent/kelvarin-tty");
    const std::optional<QString> question = FailedConnection(std::make_unique<ManualAdapterBackend>(path));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(*question, NotBegun() + QStringLiteral("\r\n\r\n") + path
                             + QStringLiteral(" does not exist: the logger is unplugged or the device path "
                                              "is wrong; plug the logger in, or check the path (No such "
                                              "file or directory).\r\n\r\n")
                             + Retry());

    // The same reasons follow a port error; other messages of the core stay as they are.
    core().ShowMessage(QStringLiteral("ComPortError"));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1], QStringLiteral("ComPortError\r\n\r\n") + path
                                       + QStringLiteral(" does not exist: the logger is unplugged or the device "
                                                        "path is wrong; plug the logger in, or check the path "
                                                        "(No such file or directory)."));
    core().ShowMessage(QStringLiteral("TimeOut"));
    EXPECT_EQ(dialogs.messages.value(2), QStringLiteral("TimeOut"));
}

// The logger waits for the reset pulse, which its USB device refuses to give for lack of
// permission: the port opens, nothing answers, and the question says what to install.
TEST_F(ConnectionMessageTest, RefusedResetPulseNamesTheUdevRule)
{
    SimLogger logger(SimModel::KV710_TH);
    ASSERT_TRUE(logger.start());
    logger.setRequireResetPulse(true);
    const std::optional<QString> question =
        FailedConnection(PluggedAdapter(logger.portPath(), UsbFault::PermissionDenied));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(*question, NotBegun()
                             + QStringLiteral("\r\n\r\nNo permission to open the adapter's USB device "
                                              "/dev/bus/usb/001/005: install the udev rule, reload udev and "
                                              "plug the logger in again (Permission denied); going on without the reset pulse.\r\n\r\n")
                             + Retry());
    UseOwnCore();
    session.reset();
}

// An adapter whose EEPROM sets up only CBUS0 for I/O: the pulse was given, so the question
// names the other pins in a note and does not say the program went on without it.
TEST_F(ConnectionMessageTest, PulseOnOnePinIsNoFailedPulse)
{
    SimLogger logger(SimModel::KV710_TH);
    ASSERT_TRUE(logger.start());
    logger.setRequireResetPulse(true); // the fake bus does not reach it: it stays silent
    FakeUsbBus::Chip& chip = usb.attach(kLoggerAdapter.usb);
    chip.ioPins = 0x01;
    chip.otherLevels = 0x0E; // TXLED#, RXLED#, ... idle high
    const std::optional<QString> question = FailedConnection(PluggedAdapter(logger.portPath(), UsbFault::None));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(*question, NotBegun()
                             + QStringLiteral("\r\n\r\nCBUS1, CBUS2, CBUS3 of USB device 001/005 kept their "
                                              "level (the adapter's EEPROM gives them a function other than "
                                              "I/O); the pulse went out on CBUS0.\r\n\r\n")
                             + Retry());
    session.reset();
}

} // namespace
