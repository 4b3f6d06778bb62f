/*
 * Runs the doctor command, which takes no arguments or options: it examines the machine through
 * LinkDoctor with a libusb-backed USB access and prints one line per finding, with the verdict
 * word padded to eight characters, then the check and its text. The exit code is ExitFailure if
 * any finding has the Problem verdict, otherwise ExitOk.
 */
#include "CliCommand.h"
#include "CliOptions.h"
#include "CliOutput.h"

#include "LinkDoctor.h"
#include "UsbDeviceAccess.h"

namespace Cli {

int DoctorCommand(const CliOptions& options)
{
    const QStringList unknown = options.Unknown({});
    if (!unknown.isEmpty() || !options.Positional().isEmpty() || !options.Errors().isEmpty()) {
        CliOutput::Error(!unknown.isEmpty() ? QStringLiteral("unknown option %1").arg(unknown.first())
                                            : QStringLiteral("doctor takes no arguments"));
        CliOutput::Err() << "Usage: kelvarin-cli doctor\n";
        CliOutput::Err().flush();
        return ExitUsage;
    }

    // The USB access object is kept alive for the whole examination because machine.usb only
    // borrows it.
    const std::unique_ptr<UsbDeviceAccess> usb = MakeLibusbDeviceAccess();
    LinkDoctor::Machine machine;
    machine.usb = usb.get();
    bool problem = false;
    QTextStream& out = CliOutput::Out();
    for (const LinkDoctor::Finding& finding : LinkDoctor::Examine(machine)) {
        problem = problem || finding.verdict == LinkDoctor::Verdict::Problem;
        out << LinkDoctor::VerdictWord(finding.verdict).leftJustified(8) << finding.check << ": "
            << finding.text << '\n';
    }
    out.flush();
    return problem ? ExitFailure : ExitOk;
}

} // namespace Cli
