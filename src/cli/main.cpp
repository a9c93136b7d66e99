// tavrion-cli: the program's core on the command line, without a window.
#include <CLI/CLI.hpp>

#include <sstream>
#include <string>

#include "cli/AnalyseCommand.h"
#include "cli/ArchiveCommand.h"
#include "cli/CommandTree.h"
#include "cli/ExitStatus.h"
#include "cli/ExportCommand.h"
#include "cli/FlashCommand.h"
#include "cli/ManualOptions.h"
#include "cli/PlotCommand.h"
#include "cli/RunCommand.h"
#include "cli/StandardOutput.h"
#include "common/FileLocations.h"
#include "ports/ProductInfo.h"

namespace {

// A first word that is no option and no command is named, where CLI11 would only say that a
// command is required.
bool IsUnknownCommand(const CLI::App& app, int argc, char** argv) {
    // With no word at all, or an option first, CLI11's own parsing decides what to answer.
    if (argc < 2 || argv[1][0] == '-')
        return false;
    // The empty filter makes CLI11 return every command defined; without an argument,
    // get_subcommands would return only those already parsed, and none are at this point.
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == argv[1])
            return false;
    return true;
}

std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands({}))
        names += (names.empty() ? "" : ", ") + command->get_name();
    return names;
}

// --help and --version answer on standard output, so they take the checked path too.
int ExitOnParseError(const CLI::App& app, const CLI::Error& error) {
    // CLI11 sorts its text by kind: help and version go to the first stream, errors to the second.
    // Collecting both lets the answer pass through StandardOutput::Write, which remembers a failed
    // write for Finish.
    std::ostringstream out;
    std::ostringstream err;
    const int status = app.exit(error, out, err);
    tavrion::StandardOutput::Write(out.str());
    std::cerr << err.str();
    return status;
}

// The status comes by reference because it is read after app.parse has run; a copy would still
// hold the value from before the command.
int RunCommandLine(CLI::App& app, int argc, char** argv, const int& status) {
    if (IsUnknownCommand(app, argc, argv))
        return ExitOnParseError(app,
                                CLI::ExtrasError("unknown command \"" + std::string(argv[1]) +
                                                     "\"; the commands are " + CommandNames(app),
                                                 CLI::ExitCodes::ExtrasError));
    // CLI11 reports --help and --version as ParseErrors too, so this catch also serves requests
    // that are no mistake. Other exceptions pass through.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ExitOnParseError(app, error);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before anything that may open a file, which could otherwise take the number of a
    // closed standard stream.
    tavrion::StandardOutput::Guard();
    CLI::App app("Tavrion on the command line", "tavrion-cli");
    app.require_subcommand(1);
    app.footer(tavrion::FileLocationsHelp());
    app.set_version_flag("--version", std::string("tavrion-cli ") + tavrion::ProductVersion);
    int status = tavrion::ExitStatus::Success;
    tavrion::AddAnalyseCommand(app, status);
    tavrion::AddExportCommand(app, status);
    tavrion::AddRunCommand(app, status);
    tavrion::AddFlashCommand(app, status);
    tavrion::AddPlotCommand(app, status);
    tavrion::AddArchiveCommand(app, status);
    tavrion::AddCommandTreeOption(app);
    tavrion::AddManualOptionsOption(app);
    // RunCommandLine is an argument of Finish, so it has returned, with its answer written, before
    // Finish closes standard output.
    return tavrion::StandardOutput::Finish(RunCommandLine(app, argc, argv, status));
}
