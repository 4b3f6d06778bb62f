/*
 * Reads the tty's serial settings and writes them back with the low-latency flag only when it is
 * off; true when the flag ends up set.
 */
#include "SerialLowLatency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace SerialLowLatency {

bool Request(int fd)
{
    serial_struct settings{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &settings) != 0)
        return false;
    if (settings.flags & ASYNC_LOW_LATENCY)
        return true;
    settings.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &settings) == 0;
}

} // namespace SerialLowLatency
