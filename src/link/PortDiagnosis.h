#pragma once

#include <QString>

// Why a serial device does or does not open for this user, in words the user can act on.
enum class PortFault {
    None,
    Missing,          // no such device: unplugged, or a wrong path
    PermissionDenied, // the node refuses this user
    Busy,             // another program holds it open exclusively
    OpenFailed,       // any other reason; the system's text says which
};

struct PortCheck {
    PortFault fault = PortFault::None;
    QString path;
    QString text;

    bool ok() const { return fault == PortFault::None; }
};

namespace PortDiagnosis {

// Opens `path` as the serial engine does (read and write, no controlling terminal, not
// waiting for a carrier) and closes it again at once; nothing is sent.
PortCheck CheckPort(const QString& path);

// The fault an open(2) error number stands for.
PortFault FaultOfError(int error);

// The words for a fault, with `error` the system's error number where there was one.
PortCheck Describe(PortFault fault, const QString& path, int error = 0);

} // namespace PortDiagnosis
