/*
 * Starts the Kelvarin Control window program. It reads the options before making any application
 * object. If another instance already holds the claim, it hands the named files to that instance
 * and ends. Otherwise it builds the main window, the logger session and the device panel, starts
 * the session and runs the event loop. The single-instance object then listens for later starts
 * and opens the files they hand over in the main window. The session is stopped once the loop
 * returns.
 */
#include "CliOptions.h"
#include "DataForm.h"
#include "ProgramIcon.h"
#include "GuiFrontEnd.h"
#include "KelvarinBaseForm.h"
#include "KelvarinSession.h"
#include "LoggerSession.h"
#include "MainForm.h"
#include "SingleInstance.h"
#include "TestClicks.h"

#include "ApplicationCore.h"
#include "ApplicationStatus.h"
#include "LoggerCore.h"

#include <QApplication>
#include <QMdiArea>
#include <QTextStream>
#include <cstdio>

namespace {

// ExitFailure marks a failed hand-over. ExitUsage marks a bad command line and also a logger
// session that cannot be made.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void PrintUsage(FILE* to)
{
    QTextStream stream(to);
    stream << "Usage: kelvarin-control [--demo[=MODEL]] [--port PATH] [FILE.csv ...]\n\n"
              "Kelvarin Control: the logger's state, downloads, real-time readings and the data\n"
              "files of the Kelvarin data loggers. Files named here open as data windows; when the\n"
              "program already runs, they open in it and this start ends.\n\n"
              "Options:\n"
           << LoggerSession::OptionsHelp()
           << "  --help            show this help\n"
              "  --version         show the program version\n";
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The files named on the command line; an empty argument names none and is left out.
QStringList FileArguments(const QStringList& positional)
{
    QStringList files;
    for (const QString& argument : positional) {
        if (argument.isEmpty())
            QTextStream(stderr) << "kelvarin-control: an empty file name is ignored\n";
        else
            files << argument;
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    // The options are read before any application object, so a second start ends quickly.
    const CliOptions options = CliOptions::Parse(Arguments(argc, argv), {QStringLiteral("port")});
    if (options.Has(QStringLiteral("help"))) {
        PrintUsage(stdout);
        return ExitOk;
    }
    if (options.Has(QStringLiteral("version"))) {
        QTextStream(stdout) << "kelvarin-control " << ApplicationStatus::GetAppVersion() << '\n';
        return ExitOk;
    }
    // Any option outside LoggerSession::OptionNames, or any parse error, ends the start with the
    // usage text on stderr.
    const QStringList unknown = options.Unknown(LoggerSession::OptionNames);
    if (!unknown.isEmpty() || !options.Errors().isEmpty()) {
        QTextStream err(stderr);
        for (const QString& option : unknown)
            err << "kelvarin-control: unknown option " << option << '\n';
        for (const QString& error : options.Errors())
            err << "kelvarin-control: " << error << '\n';
        err.flush();
        PrintUsage(stderr);
        return ExitUsage;
    }

    const QStringList files = FileArguments(options.Positional());
    SingleInstance instance;
    // Without a folder there is no instance check, and this start always opens its own window.
    // When the claim fails, only a core application is made to carry the hand-over, and no window
    // is shown.
    if (instance.HasFolder() && !instance.Claim()) {
        QCoreApplication handOver(argc, argv);
        QString error;
        if (!instance.HandOver(files, error)) {
            QTextStream(stderr) << "kelvarin-control: " << error << '\n';
            return ExitFailure;
        }
        return ExitOk;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvarin-control"));
    QApplication::setWindowIcon(ProgramIcon());

    // Made before the windows and so gone after them: no window outlives the core it uses.
    std::unique_ptr<LoggerSession> logger;
    MainForm mainForm;
    GuiFrontEnd frontEnd(mainForm);
    QString error;
    logger = LoggerSession::Create(options, frontEnd, error);
    if (!logger) {
        QTextStream(stderr) << "kelvarin-control: " << error << '\n';
        return ExitUsage;
    }

    KelvarinSession& session = logger->session();
    ApplicationCore& core = session.app();
    mainForm.SetCore(core);
    frontEnd.SetDetection(&session.core().detection());
    // Each new data window is created in the main form's MDI area. The lambda captures mainForm by
    // reference, and mainForm lives until main returns.
    mainForm.SetDataWindowFactory([&mainForm]() -> HostedDataWindow* { return new DataForm(mainForm.mdiArea()); });
    // The main window's work area owns the panel from here on.
    auto* panel = new KelvarinBaseForm(core);
    mainForm.SetDevicePanel(panel);
    panel->UpdateKelvarinInfomation();
    mainForm.show();
    session.start();
    // The session has made the windows the core's front end, so recordings a crash cut
    // short can come back as unsaved data windows.
    for (const DataForm* form : DataForm::OpenRecoveredJournals(core, &mainForm)) {
        QTextStream(stderr) << "kelvarin-control: recovered \"" << form->Caption() << "\" with "
                            << form->Data().sample_count << " samples\n";
    }
    QObject::connect(&instance, &SingleInstance::filesHandedOver, &mainForm,
                     [&mainForm](const QStringList& paths) {
                         mainForm.BringToFront();
                         // A later start that names no files only brings this window to the front.
                         if (!paths.isEmpty())
                             mainForm.OpenFiles(paths);
                     });
    // A failed Listen is reported but does not stop this instance. Later starts then cannot hand
    // it files.
    if (!instance.Listen()) {
        QTextStream(stderr) << "kelvarin-control: a second start cannot hand its files to this one: "
                            << instance.problem() << '\n';
    }
    // Files from this start's own command line open only after the window is shown, the session is
    // started and the recovered journals are open.
    if (!files.isEmpty())
        mainForm.OpenFiles(files);
    // Made after the windows exist, so its timer starts against controls that can already be
    // found. Without its environment variable it does nothing.
    const TestClicks testClicks;

    const int result = QApplication::exec();
    // The session is stopped as soon as the event loop returns, before the locals of main, the
    // windows among them, are destroyed.
    session.stop();
    return result;
}
