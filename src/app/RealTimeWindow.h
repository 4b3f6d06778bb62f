#pragma once

#include <QString>

class DataWindow;
class RealTimeController;

// The rules every real-time data window follows, whatever shows it: the program's data
// window and the command-line tool's. The controller times the readings; these tie the
// window to its logger's core.
namespace RealTimeWindow {

// The window is the one its core delivers readings to: its recording runs. A reading that
// arrives after the end is dropped, as it would change data already trimmed or saved; only
// a real-time data set handed over while recording is a recording's first sample (one
// recovered from a journal is not).
bool Recording(const DataWindow& window);

// RealStart: the core delivers its readings to the window and the controller asks for them
// through that core; the device panel shows the recording.
void Begin(DataWindow& window, RealTimeController& control);

// RealEnd: the readings stop; a window that was still recording closes the port and lets go
// of the core, whose device panel then shows the logger again. True when it was recording.
bool Finish(DataWindow& window, RealTimeController& control);

// Told when a recording ends because its data set is full (RealTimeController::Next::CapacityReached).
QString CapacityReachedText();

} // namespace RealTimeWindow
