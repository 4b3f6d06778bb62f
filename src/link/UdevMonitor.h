#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// udev's announcements of tty and usb devices, which come after udev has applied the
// device's properties and permissions. Idle costs nothing: the socket wakes the event loop.
class UdevMonitor : public QObject {
    Q_OBJECT

public:
    explicit UdevMonitor(QObject* parent = nullptr);
    ~UdevMonitor() override;

    // False when no monitor could be made. Where udev does not run (containers), a monitor
    // is made but never hears anything; whoever relies on it checks that udev runs.
    bool isActive() const;
    // The notifier watching the monitor's socket; nullptr while inactive.
    QSocketNotifier* notifier() const;

signals:
    // One announcement: `action` ("add", "remove", "change", ...) of the device `name`
    // ("ttyUSB0", "1-2") in `subsystem`. udev sends it once every rule has run for the device.
    void announced(const QString& subsystem, const QString& action, const QString& name);
    // Something may have come, gone or changed; every announcement waiting was read.
    void changed();

private:
    void readAnnouncements();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
