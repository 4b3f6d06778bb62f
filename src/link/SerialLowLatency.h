#pragma once

// The USB-serial driver's low-latency mode (ASYNC_LOW_LATENCY): ftdi_sio then hands on
// what it received after 1 ms instead of its 16 ms latency timer. Any user may ask for it.
namespace SerialLowLatency {

// False when the device refused or has no such setting (a pseudo-terminal); the port works
// as before either way.
bool Request(int fd);

} // namespace SerialLowLatency
