#pragma once

#include <QMetaType>
#include <QtGlobal>

// The end of a command run: the mode it started with (follow-up modes belong to that run)
// and what, if anything, went wrong.
struct RunResult {
    // Why a run did not reach its end. The message the user sees says the same in words;
    // callers decide on this.
    enum class Failure {
        None,
        // No reply in time, the port failed, or replies kept missing their echo.
        LinkFault,
        // The adapter's port lies beyond the ports the protocol can address.
        PortRange,
        // No logger answered on any port and a retry was declined.
        NoLogger,
        NoDownloadData,
        DownloadFailure,
        // The user cancelled the transfer.
        Cancelled,
        // The downloaded data could not be made safe, so the logger was not told to mark them.
        NotSecured,
        // The logger went away while the run was on the line.
        Unplugged,
    };

    quint16 mode = 0;
    Failure failure = Failure::None;

    bool ok() const { return failure == Failure::None; }
    bool operator==(const RunResult&) const = default;
};

Q_DECLARE_METATYPE(RunResult)
