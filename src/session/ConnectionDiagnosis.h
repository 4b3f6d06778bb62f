#pragma once

#include <QString>

// Why the logger could not be reached, in words a user can act on. The windowed program adds
// these words to the core's own message; the command-line tool prints them after its error.
namespace ConnectionDiagnosis {

// Why the serial device at `path` does not open for this user: missing (unplugged, wrong
// path), refused (the udev rule, the group), busy (another program). Empty when it opens or
// no path is known. The device is opened and closed again; call it only while the program
// itself does not hold the port.
QString PortTrouble(const QString& path);

// The reset pulse the last connection could not give, and that the program went on without
// it. Empty when the pulse was given or the adapter has no USB device to give it through.
QString ResetPulseNote();

// The serial device of the adapter the core connects to, from the port table.
QString CurrentPortPath();

// True for the core's messages that say the serial port could not be used: the question
// after a port search no logger answered, and a run ended by a port error. The port is
// closed by then.
bool IsConnectionFailure(const QString& message);

// `message` with the reasons found for the current port (and the pins the last pulse left
// alone) as a paragraph after its first line
// (so a question that follows stays last); the message alone when it is no connection failure
// or no reason is found.
QString Explained(const QString& message);

} // namespace ConnectionDiagnosis
