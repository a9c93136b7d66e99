/*
 * Turns the program's arguments into a CommandLine and composes the help and version texts. The
 * options are constants at file level: Parser registers them and ParseCommandLine looks them up
 * through the same objects, so a name is spelled once. Wrong input ends up as text in `error`, and
 * what to do about it is left to the caller.
 */
#include "ui/CommandLine.h"

#include <QCommandLineParser>

#include "common/FileLocations.h"
#include "ports/ProductInfo.h"
#include "sim/FastClockToolkit.h"

namespace tavrion::ui {

namespace {

const QCommandLineOption SimulatorOption("simulator",
                                         "Use the virtual instrument instead of the USB devices.");
const QCommandLineOption
    SimSpeedOption("sim-speed", "Run the virtual instrument N times faster (default 1).", "N", "1");
const QCommandLineOption ScenarioOption("scenario",
                                        "The virtual instrument's plate scenario (JSON).", "FILE");
const QCommandLineOption TraceOption("trace", "Write every report exchanged to FILE.", "FILE");
const QCommandLineOption
    DataFolderOption("data-folder", "Keep the data files in DIR (default ImgData, see Files).",
                     "DIR");
const QCommandLineOption
    ArchiveOption("archive",
                  "Keep every run in the archive at URL: an SQLite file or "
                  "postgresql://user@host/database, whose password comes from PGPASSWORD or "
                  "~/.pgpass (default: the configuration's \"Archive\", else archive.sqlite, "
                  "see Files).",
                  "URL");
const QCommandLineOption VersionOption("version", "Print the program's version and exit.");

// Registers everything in its constructor, so that parsing and the usage text, which build
// separate parsers, cannot disagree about the options.
struct Parser : QCommandLineParser {
    Parser() {
        setApplicationDescription("Control and factory test of the PCR instrument.");
        addHelpOption();
        addOption(VersionOption);
        addOptions({SimulatorOption, SimSpeedOption, ScenarioOption, TraceOption, DataFolderOption,
                    ArchiveOption});
        addPositionalArgument("FILE", "A fluorescence data file to open in the curve window.",
                              "[FILE]");
    }
};

} // namespace

// Uses parse(), which reports failure by its result, where process() would print a message and
// exit the program.
CommandLine ParseCommandLine(const QStringList& arguments) {
    Parser parser;
    CommandLine line;
    const bool parsed = parser.parse(arguments);
    // Read before the parse result is tested, because the early return below would otherwise lose
    // them.
    line.help = parser.isSet("help") || parser.isSet("help-all");
    line.version = parser.isSet(VersionOption);
    if (!parsed) {
        line.error = parser.errorText();
        return line;
    }
    const QStringList files = parser.positionalArguments();
    // "a.json b.json" gives "Unexpected argument: b.json". Reading goes on afterwards, so a wrong
    // speed further down replaces this message.
    if (files.size() > 1)
        line.error = "Unexpected argument: " + files[1];
    // value(0) yields an empty string when no file was given, where an index would be out of
    // range.
    line.dataFile = files.value(0);
    bool isNumber = false;
    line.simSpeed = parser.value(SimSpeedOption).toInt(&isNumber);
    // Without the option its default "1" is converted and passes. "2.5" and "fast" fail the
    // conversion, "0" fails the lower bound.
    if (!isNumber || line.simSpeed < 1 || line.simSpeed > sim::FastestClock)
        line.error =
            QString("--sim-speed needs a whole number from 1 to %1").arg(sim::FastestClock);
    line.simulator = parser.isSet(SimulatorOption);
    line.scenarioFile = parser.value(ScenarioOption);
    line.traceFile = parser.value(TraceOption);
    line.dataFolder = parser.value(DataFolderOption);
    line.archive = parser.value(ArchiveOption);
    return line;
}

// Keeps argv[0], since parse() takes the first entry for the program's name and skips it.
QStringList RawArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString CommandLineUsage() {
    return Parser().helpText() + "\n" + QString::fromStdString(FileLocationsHelp());
}

QString VersionLine() {
    // The line break is part of the text, so it can be written out as it stands.
    return QString("%1 %2\n").arg(WindowProgramName, ProductVersion);
}

} // namespace tavrion::ui
