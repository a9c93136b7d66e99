#include "thermal/configuration/ExperimentFile.h"

#include "plate/WellSeries.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {

LimitedFileText ReadExperimentText(const std::filesystem::path& path) {
    return ReadRegularFile(path, MaxExperimentFileBytes);
}

std::string ConfiguredArchive(const std::filesystem::path& path) {
    const LimitedFileText file = ReadExperimentText(path);
    if (!file.Read())
        return {};
    WellSeries ignored;
    const ExperimentReading reading = ParseExperiment(file.text, ignored);
    return reading.settings ? reading.settings->archive : std::string();
}

} // namespace tavrion
