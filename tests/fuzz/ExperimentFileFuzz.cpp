#include <cstddef>
#include <cstdint>
#include <string_view>

#include "thermal/configuration/ExperimentJson.h"

// Configuration and experiment files come from operators and other installations: any text
// must read into the model without harm and write back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavrion::WellSeries wells;
    const tavrion::ExperimentReading reading = tavrion::ParseExperiment(
        std::string_view(reinterpret_cast<const char*>(data), size), wells);
    if (reading.settings)
        tavrion::FormatExperiment(*reading.settings, &wells, tavrion::WellSeries::Wells);
    return 0;
}
