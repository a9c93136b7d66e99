#pragma once

#include <QString>
#include <QStringList>

namespace tavrion::ui {

// How the program was started.
struct CommandLine {
    bool simulator = false; // the virtual instrument instead of the USB devices
    int simSpeed = 1;       // the virtual instrument's time against the clock
    QString scenarioFile;   // the virtual instrument's plate; empty: Scenario.json or built in
    QString traceFile;      // every report exchanged is written here; empty: no trace
    QString dataFolder;     // the data files' folder; empty: the default one
    QString archive;        // the run archive's address; empty: the default file
    QString dataFile;       // a data file to open in the curve window; empty: none
    bool help = false;
    bool version = false;
    QString error; // not empty: the command line was wrong and nothing else holds
};

// `arguments` starts with the program's name, as QCoreApplication::arguments() does. Help and
// version are read whatever else is wrong, so that they answer even beside an unknown option.
CommandLine ParseCommandLine(const QStringList& arguments);
// The arguments as the system gives them, before Qt takes its own options off.
QStringList RawArguments(int argc, const char* const* argv);
QString CommandLineUsage();
// "tavrion" and the version, as --version prints it.
QString VersionLine();

} // namespace tavrion::ui
