#include "FakeUsbLinux.h"
#include "LinuxAdapterBackend.h"
#include "UdevMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <gtest/gtest.h>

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

    SocketReadable(backend.udevMonitor()->notifier());
    EXPECT_EQ(backend.deviceCount(), 1);

    // A lost announcement: the occasional read of the listing still finds the change.
    sysfs.unplug(QStringLiteral("ttyUSB0"));
    int counts = 1;
    while (backend.deviceCount() != 0 && counts < 20)
        ++counts;
    EXPECT_EQ(backend.deviceCount(), 0);
    EXPECT_GT(counts, 1);
    EXPECT_LE(counts, 10);
}

} // namespace
