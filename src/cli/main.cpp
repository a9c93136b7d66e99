// tavrion-cli: the program's core on the command line, without a window.
#include <CLI/CLI.hpp>

#include "cli/AnalyseCommand.h"
#include "cli/ExitStatus.h"
#include "cli/ExportCommand.h"
#include "cli/FlashCommand.h"
#include "cli/PlotCommand.h"
#include "cli/RunCommand.h"

int main(int argc, char** argv) {
    CLI::App app("Tavrion on the command line");
    app.require_subcommand(1);
    int status = tavrion::ExitStatus::Success;
    tavrion::AddAnalyseCommand(app, status);
    tavrion::AddExportCommand(app, status);
    tavrion::AddRunCommand(app, status);
    tavrion::AddFlashCommand(app, status);
    tavrion::AddPlotCommand(app, status);
    CLI11_PARSE(app, argc, argv);
    return status;
}
