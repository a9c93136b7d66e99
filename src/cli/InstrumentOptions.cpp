#include "cli/InstrumentOptions.h"

#include "cli/ConsoleLocations.h"
#include "sim/FastClockToolkit.h"
#include "sim/ScenarioFile.h"

namespace tavrion {

void AddInstrumentOptions(CLI::App& command, InstrumentOptions& options) {
    command.add_flag("--simulator", options.simulator,
                     "The virtual instrument instead of the USB devices");
    command.add_option("--scenario", options.scenarioFile,
                       "The virtual instrument's plate (default Scenario.json, else built in)");
    command.add_option("--sim-speed", options.simSpeed, "The virtual instrument's clock speed")
        ->check(CLI::Range(1, sim::FastestClock));
    command.add_option("--trace", options.traceFile, "Every report exchanged, one line each");
}

std::vector<CommandFile> InstrumentInputs(const InstrumentOptions& options) {
    if (!options.simulator)
        return {};
    return {{"--scenario", options.scenarioFile.empty()
                               ? ConsoleLocations().WorkFolder() / sim::DefaultScenarioFileName
                               : std::filesystem::path(options.scenarioFile)}};
}

} // namespace tavrion
