/*
 * Declares the options that choose between the real and the virtual instrument, and lists the
 * files that choice makes a command read. The list has the form RequireSeparateOutputs takes for
 * its inputs.
 */
#include "cli/InstrumentOptions.h"

#include "cli/ConsoleLocations.h"
#include "sim/FastClockToolkit.h"
#include "sim/ScenarioFile.h"

namespace tavrion {

void AddInstrumentOptions(CLI::App& command, InstrumentOptions& options) {
    // The options are bound to the fields by reference, so `options` must live until the command
    // line has been parsed.
    command.add_flag("--simulator", options.simulator,
                     "The virtual instrument instead of the USB devices");
    command.add_option("--scenario", options.scenarioFile,
                       "The virtual instrument's plate (default Scenario.json, else built in)");
    command.add_option("--sim-speed", options.simSpeed, "The virtual instrument's clock speed")
        ->check(CLI::Range(1, sim::FastestClock));
    // A file written, not read, so InstrumentInputs leaves it out.
    command.add_option("--trace", options.traceFile, "Every report exchanged, one line each");
}

// Start-up loads the trim and the data positions in force, on the instrument and its virtual
// twin alike.
std::vector<CommandFile> InstrumentInputs(const InstrumentOptions& options) {
    const FileLocations& locations = ConsoleLocations();
    std::vector<CommandFile> inputs{{"the trim in force", locations.TrimFile()},
                                    {"the data positions in force", locations.DataPositionFile()}};
    for (const std::filesystem::path& kept : locations.KeptCalibrationFiles())
        inputs.push_back({"an instrument's kept calibration", kept});
    // Without --scenario the default file in the work folder is listed, whether or not it exists.
    // Without --simulator a scenario given is left out.
    if (options.simulator)
        inputs.push_back({"--scenario", options.scenarioFile.empty()
                                            ? locations.WorkFolder() / sim::DefaultScenarioFileName
                                            : std::filesystem::path(options.scenarioFile)});
    return inputs;
}

} // namespace tavrion
