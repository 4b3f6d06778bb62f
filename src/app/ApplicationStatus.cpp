#include "ApplicationStatus.h"

#include "Clock.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace ApplicationStatus {
namespace {

constexpr int VersionMajor = 0;
constexpr int VersionMinor = 1;
constexpr int VersionRevision = 1;

} // namespace

QString GetProductName()
{
    return QStringLiteral("Kelvarin");
}

QString GetAppTitle()
{
    return GetProductName() + QStringLiteral(" Control");
}

QString GetAppVersion()
{
    return FormatVersion(VersionMajor, VersionMinor, VersionRevision);
}

QString FormatVersion(int major, int minor, int revision)
{
    return QStringLiteral("v%1.%2%3").arg(major).arg(minor).arg(revision);
}

std::uint8_t GetTempMode()
{
    bool ok = false;
    const int stored =
        Settings::Read(QString::fromLatin1(SettingsKey::AppSection),
                       QString::fromLatin1(SettingsKey::TempMode))
            .trimmed()
            .toInt(&ok);
    // Anything but a stored 1 (missing, not a number, 2 or above) is Celsius.
    return ok && stored == 1 ? 1 : 0;
}

void SetTempMode(std::uint8_t mode)
{
    Settings::Write(QString::fromLatin1(SettingsKey::AppSection),
                    QString::fromLatin1(SettingsKey::TempMode), QString::number(mode));
}

void WaitTime(std::int32_t milliseconds)
{
    const quint32 start = Clock::TickMs();
    for (;;) {
        const auto elapsed = static_cast<std::int32_t>(Clock::TickMs() - start);
        if (elapsed >= milliseconds)
            return;
        const std::int32_t remaining = milliseconds - elapsed;
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(remaining));
            continue;
        }
        // A local loop serves timers and queued events and sleeps while there are none.
        QEventLoop loop;
        QTimer wakeUp;
        wakeUp.setSingleShot(true);
        wakeUp.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wakeUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        wakeUp.start(remaining);
        loop.exec();
    }
}

bool ServeEventsUntil(const std::function<bool()>& done, int limitMs, int lookMs)
{
    const QDeadlineTimer deadline = limitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                : QDeadlineTimer(limitMs);
    // processEvents ignores WaitForMoreEvents when given a time limit, so it is called
    // without one and this timer wakes it up to look at the condition.
    QTimer look;
    look.start(lookMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace ApplicationStatus
