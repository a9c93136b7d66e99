#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/ScenarioFile.h"

// Scenario files are written by hand: any bytes must read, and every well's value must be
// worked out at a run's capture and during a melt without harm.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrion::sim;
    const ScenarioReading reading =
        ReadPlateScenario(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (int channel = 1; channel <= ScenarioChannels; ++channel) {
        for (int well = 1; well <= ScenarioWells; ++well) {
            reading.scenario.Signal(channel, well, {30, std::nullopt});
            reading.scenario.Signal(channel, well, {1, 85.0});
        }
    }
    return 0;
}
