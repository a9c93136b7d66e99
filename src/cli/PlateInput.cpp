/*
 * Turns the FILE, --positions and --samples arguments into the plate a command analyses.
 * PlateInputFiles names the paths without reading them, ReadPlateInput reads the data and settles
 * which samples apply, and PlateOfSamples converts those samples into a Plate. The two conversions
 * between SampleSheet and Plate run in opposite directions: SheetOf on reading, PlateOf
 * afterwards.
 */
#include "cli/PlateInput.h"

#include "acquisition/files/CompanionFile.h"
#include "acquisition/files/FactorFile.h"
#include "cli/ConsoleLocations.h"
#include "exchange/PlateSheet.h"

namespace tavrion {

void AddPlateInputOptions(CLI::App& command, PlateInputOptions& options,
                          const std::string& samplesHelp) {
    command.add_option("FILE", options.file, "Fluorescence data file or experiment file")
        ->required();
    command.add_option("--positions", options.positions,
                       "Data-position file (default Trim/dataposition.ini)");
    command.add_option("--samples", options.samples, samplesHelp);
}

std::vector<CommandFile> PlateInputFiles(const PlateInputOptions& options) {
    return {{"FILE", options.file},
            {"FILE's factor file", FactorFilePath(options.file)},
            {"FILE's plate file", PlateFilePath(options.file)},
            {"--positions", options.positions.empty() ? ConsoleLocations().DataPositionFile()
                                                      : std::filesystem::path(options.positions)},
            {"--samples", options.samples}};
}

PlateInput ReadPlateInput(const PlateInputOptions& options, bool melt) {
    // Braces evaluate left to right, so a problem in FILE or the positions is met before one in
    // the samples.
    PlateInput input{ReadAnalysisInput(options.file, options.positions, melt),
                     ReadSamplesInput(options.samples), !options.samples.empty()};
    if (input.named)
        CheckSamplesOnPlate(input.samples, input.analysis.nWells, options.samples);
    // Samples from --samples win over a recorded plate. With neither, `named` stays false.
    if (!input.named && !input.analysis.plate.IsBlank()) {
        input.samples = SheetOf(input.analysis.plate);
        input.named = true;
    }
    return input;
}

Plate PlateOfSamples(const SampleSheet& samples, const std::string& source) {
    try {
        return PlateOf(samples, source);
    } catch (const SampleSheetError& error) {
        // Translated so that callers handling InputError catch this too; other exceptions pass
        // through.
        throw InputError(error.what());
    }
}

} // namespace tavrion
