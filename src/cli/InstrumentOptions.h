#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/OutputFiles.h"

namespace tavrion {

// How a command reaches the instrument, as the window program is told on its command line.
struct InstrumentOptions {
    bool simulator = false;
    std::string scenarioFile;
    int simSpeed = 1;
    std::string traceFile;
};

void AddInstrumentOptions(CLI::App& command, InstrumentOptions& options);

// The files an instrument command reads at start-up: the trim and the data positions in force,
// and with --simulator the plate scenario.
std::vector<CommandFile> InstrumentInputs(const InstrumentOptions& options);

} // namespace tavrion
