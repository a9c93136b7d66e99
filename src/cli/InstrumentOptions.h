#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tavrion {

// How a command reaches the instrument, as the window program is told on its command line.
struct InstrumentOptions {
    bool simulator = false;
    std::string scenarioFile;
    int simSpeed = 1;
    std::string traceFile;
};

void AddInstrumentOptions(CLI::App& command, InstrumentOptions& options);

} // namespace tavrion
