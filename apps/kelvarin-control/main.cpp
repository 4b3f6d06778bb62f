#include "CliOptions.h"
#include "DataForm.h"
#include "ProgramIcon.h"
#include "GuiFrontEnd.h"
#include "KelvarinBaseForm.h"
#include "KelvarinSession.h"
#include "LoggerSession.h"
#include "MainForm.h"
#include "SingleInstance.h"

#include "ApplicationStatus.h"

#include <QApplication>
#include <QMdiArea>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int ExitOk = 0;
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

    SingleInstance instance;
    if (!instance.Claim()) {
        QCoreApplication handOver(argc, argv);
        instance.HandOver(options.Positional());
        return ExitOk;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvarin-control"));
    QApplication::setWindowIcon(ProgramIcon());

    MainForm mainForm;
    GuiFrontEnd frontEnd(mainForm);
    QString error;
    const std::unique_ptr<LoggerSession> logger = LoggerSession::Create(options, frontEnd, error);
    if (!logger) {
        QTextStream(stderr) << "kelvarin-control: " << error << '\n';
        return ExitUsage;
    }

    mainForm.SetDataWindowFactory([&mainForm]() -> HostedDataWindow* { return new DataForm(mainForm.mdiArea()); });
    // The main window's work area owns the panel from here on.
    auto* panel = new KelvarinBaseForm;
    mainForm.SetDevicePanel(panel);
    panel->UpdateKelvarinInfomation();
    mainForm.show();
    // Recordings a crash cut short come back as unsaved data windows.
    DataForm::OpenRecoveredJournals();
    logger->session().start();
    QObject::connect(&instance, &SingleInstance::filesHandedOver, &mainForm,
                     [&mainForm](const QStringList& paths) {
                         mainForm.BringToFront();
                         if (!paths.isEmpty())
                             mainForm.OpenFiles(paths);
                     });
    instance.Listen();
    if (!options.Positional().isEmpty())
        mainForm.OpenFiles(options.Positional());

    const int result = QApplication::exec();
    logger->session().stop();
    return result;
}
