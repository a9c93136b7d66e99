#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "cli/AnalysisInput.h"
#include "cli/OutputFiles.h"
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

// Every file the command reads for the plate: FILE, the factor and plate files beside it, the
// data positions and the samples.
std::vector<CommandFile> PlateInputFiles(const PlateInputOptions& options);

struct PlateInput {
    AnalysisInput analysis;
    SampleSheet samples;
    bool named = false; // by --samples or by the plate the file records
};

// The samples of --samples, else those of the plate the file records. Throws InputError.
PlateInput ReadPlateInput(const PlateInputOptions& options, bool melt);

// The samples as the plate set-up holds them, one per well; `source` names them in the message
// of the InputError thrown for samples it cannot hold.
Plate PlateOfSamples(const SampleSheet& samples, const std::string& source);

} // namespace tavrion
