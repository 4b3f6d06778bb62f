#include "EventWait.h"

#include "ApplicationStatus.h"

bool ServeEventsUntil(const std::function<bool()>& done, int limitMs)
{
    return ApplicationStatus::ServeEventsUntil(done, limitMs);
}
