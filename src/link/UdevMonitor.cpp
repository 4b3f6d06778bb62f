/*
 * Opens a udev netlink monitor filtered to tty and usb devices and turns the readiness of its
 * socket into Qt signals through a QSocketNotifier. The constructor stops at the first step that
 * fails, so the notifier, and with it isActive(), exists only when every step worked. The
 * destructor releases everything in reverse order.
 */
#include "UdevMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

UdevMonitor::UdevMonitor(QObject* parent)
    : QObject(parent)
    , m_udev(udev_new())
{
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor)
        return;
    // If a filter or the receiving fails, the monitor is dropped; unref gives back null, so the
    // destructor skips it.
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        m_monitor = udev_monitor_unref(m_monitor);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &UdevMonitor::readAnnouncements);
}

UdevMonitor::~UdevMonitor()
{
    // The notifier goes first, while the socket it watches is still open.
    m_notifier.reset();
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

bool UdevMonitor::isActive() const
{
    return m_notifier != nullptr;
}

QSocketNotifier* UdevMonitor::notifier() const
{
    return m_notifier.get();
}

void UdevMonitor::readAnnouncements()
{
    // The socket does not block. The devices are read again from sysfs; an announcement
    // only says when udev is done with one.
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        const auto text = [](const char* value) { return QString::fromUtf8(value ? value : ""); };
        emit announced(text(udev_device_get_subsystem(device)), text(udev_device_get_action(device)),
                       text(udev_device_get_sysname(device)));
        udev_device_unref(device);
    }
    // changed() comes once per wake-up, after all the announced() signals.
    emit changed();
}
