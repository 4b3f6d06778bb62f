#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Identity, unit setting and the event-serving wait of the application core.
namespace ApplicationStatus {

QString GetProductName(); // "Kelvarin"
QString GetAppTitle();    // "Kelvarin Control"
QString GetAppVersion();  // "v0.11"
QString FormatVersion(int major, int minor, int revision);

std::uint8_t GetTempMode();
void SetTempMode(std::uint8_t mode);

// Waits at least `milliseconds` on the tick while pending events and timers run.
void WaitTime(std::int32_t milliseconds);

// Serves events, sleeping while none is due, until `done` holds, looking at it at least
// every `lookMs`; false when `limitMs` passed first (a negative limit waits for ever).
bool ServeEventsUntil(const std::function<bool()>& done, int limitMs, int lookMs = 5);

} // namespace ApplicationStatus
