#include "cli/PlateInput.h"

namespace tavrion {

void AddPlateInputOptions(CLI::App& command, PlateInputOptions& options,
                          const std::string& samplesHelp) {
    command.add_option("FILE", options.file, "Fluorescence data file or experiment file")
        ->required();
    command.add_option("--positions", options.positions,
                       "Data-position file (default Trim/dataposition.ini)");
    command.add_option("--samples", options.samples, samplesHelp);
}

PlateInput ReadPlateInput(const PlateInputOptions& options, bool melt) {
    return {ReadAnalysisInput(options.file, options.positions, melt),
            ReadSamplesInput(options.samples)};
}

} // namespace tavrion
