#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "cli/AnalysisInput.h"
#include "exchange/SampleSheet.h"

namespace tavrion {

// FILE, --positions and --samples: the plate a command analyses.
struct PlateInputOptions {
    std::string file;
    std::string positions;
    std::string samples;
};

void AddPlateInputOptions(CLI::App& command, PlateInputOptions& options,
                          const std::string& samplesHelp);

struct PlateInput {
    AnalysisInput analysis;
    SampleSheet samples;
};

// Throws InputError.
PlateInput ReadPlateInput(const PlateInputOptions& options, bool melt);

} // namespace tavrion
