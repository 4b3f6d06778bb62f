#include "FakeUsbLinux.h"
#include "LinuxAdapterBackend.h"
#include "PortTable.h"
#include "UdevMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the event loop does when the monitor's socket has data.
void SocketReadable(QSocketNotifier* notifier)
{
    QEvent readable(QEvent::SockAct);
    QCoreApplication::sendEvent(notifier, &readable);
}

// A real monitor on this machine: its socket is watched, and a readable socket is read
// and announced. No device event is needed (there may be no udev here at all).
TEST(UdevMonitor, SocketNotifierIsWiredToTheAnnouncement)
{
    UdevMonitor monitor;
    ASSERT_TRUE(monitor.isActive());
    ASSERT_NE(monitor.notifier(), nullptr);
    EXPECT_TRUE(monitor.notifier()->isEnabled());
    EXPECT_EQ(monitor.notifier()->type(), QSocketNotifier::Read);
    EXPECT_GE(monitor.notifier()->socket(), 0);

    int announcements = 0;
    QObject::connect(&monitor, &UdevMonitor::changed, [&announcements] { ++announcements; });
    SocketReadable(monitor.notifier());
    EXPECT_EQ(announcements, 1);
}

// Where udev runs, the listing is left alone between announcements (now and then it is
// still read), and an announcement makes the next count read it.
TEST(UdevMonitor, AnnouncementMakesTheBackendLookAgain)
{
    PortTable::Clear();
    FakeSysfs sysfs;
    FakeUsbBus usb;
    sysfs.startUdev();
    LinuxAdapterBackend::Options options;
    options.roots = sysfs.roots();
    options.usb = usb.access();
    LinuxAdapterBackend backend(std::move(options));
    ASSERT_TRUE(backend.watchesUdev());
    EXPECT_EQ(backend.deviceCount(), 0);

    sysfs.plug({QStringLiteral("ttyUSB0"), QStringLiteral("ZEQ02001"), {1, 4}});
    sysfs.udevFinished(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(backend.deviceCount(), 0) << "nothing announced yet";

    emit backend.udevMonitor()->announced(QStringLiteral("tty"), QStringLiteral("add"),
                                          QStringLiteral("ttyUSB0"));
    EXPECT_EQ(backend.deviceCount(), 1);

    // A lost announcement: the occasional read of the listing still finds the change.
    sysfs.unplug(QStringLiteral("ttyUSB0"));
    int counts = 1;
    while (backend.deviceCount() != 0 && counts < 20)
        ++counts;
    EXPECT_EQ(backend.deviceCount(), 0);
    EXPECT_GT(counts, 1);
    EXPECT_LE(counts, 10);
    PortTable::Clear();
}

class UdevAnnouncements : public ::testing::Test {
protected:
    void SetUp() override
    {
        PortTable::Clear();
        sysfs.startUdev();
    }
    void TearDown() override { PortTable::Clear(); }

    std::unique_ptr<LinuxAdapterBackend> MakeBackend()
    {
        LinuxAdapterBackend::Options options;
        options.roots = sysfs.roots();
        options.usb = usb.access();
        auto backend = std::make_unique<LinuxAdapterBackend>(std::move(options));
        EXPECT_TRUE(backend->watchesUdev());
        return backend;
    }

    static void Announce(LinuxAdapterBackend& backend, const char* action, const char* tty)
    {
        emit backend.udevMonitor()->announced(QStringLiteral("tty"), QString::fromLatin1(action),
                                              QString::fromLatin1(tty));
    }

    FakeSysfs sysfs;
    FakeUsbBus usb;
};

// udevd writes the database entry before the last rules (uaccess) ran, and the entry of the
// device before a quick replug may still be there: with the monitor, only the tty's own
// announcement counts.
TEST_F(UdevAnnouncements, PluggedTtyCountsOnceItsOwnAnnouncementCame)
{
    auto backend = MakeBackend();
    const FakeSysfs::Adapter logger{QStringLiteral("ttyUSB0"), QStringLiteral("ZEQ02001"), {1, 4}};
    sysfs.plug(logger);
    sysfs.udevFinished(logger.ttyName);
    SocketReadable(backend->udevMonitor()->notifier());
    EXPECT_EQ(backend->deviceCount(), 0) << "database entry, no announcement";
    Announce(*backend, "add", "ttyUSB1");
    EXPECT_EQ(backend->deviceCount(), 0) << "another tty's announcement";
    Announce(*backend, "add", "ttyUSB0");
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->usbIdentity(0), logger.usb);

    sysfs.unplug(logger.ttyName);
    Announce(*backend, "remove", "ttyUSB0");
    EXPECT_EQ(backend->deviceCount(), 0);
    const FakeSysfs::Adapter replugged{logger.ttyName, logger.serialNumber, {1, 7}};
    sysfs.plug(replugged); // the old database entry c188:0 is still there
    SocketReadable(backend->udevMonitor()->notifier());
    EXPECT_EQ(backend->deviceCount(), 0);
    Announce(*backend, "add", "ttyUSB0");
    ASSERT_EQ(backend->deviceCount(), 1);
    EXPECT_EQ(backend->usbIdentity(0), replugged.usb);
}

// No announcement comes for a tty that was there before the monitor listened: its database
// entry says whether udev has finished with it.
TEST_F(UdevAnnouncements, TtyPresentBeforeTheMonitorIsJudgedByItsDatabaseEntry)
{
    sysfs.plug({QStringLiteral("ttyUSB2"), QStringLiteral("ZEQ02001"), {1, 4}});
    auto backend = MakeBackend();
    EXPECT_EQ(backend->deviceCount(), 0);
    sysfs.udevFinished(QStringLiteral("ttyUSB2"));
    EXPECT_EQ(backend->deviceCount(), 1);
}

} // namespace
