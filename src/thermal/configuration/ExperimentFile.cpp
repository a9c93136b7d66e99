/*
 * Loads experiment files up to the size limit and finds the run archive one names, by parsing the
 * whole file and keeping just that address or the reason it was not taken.
 */
#include "thermal/configuration/ExperimentFile.h"

#include "plate/WellSeries.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {

LimitedFileText ReadExperimentText(const std::filesystem::path& path) {
    return ReadRegularFile(path, MaxExperimentFileBytes);
}

ConfiguredArchiveReading ConfiguredArchive(const std::filesystem::path& path) {
    const LimitedFileText file = ReadExperimentText(path);
    if (!file.Read())
        return {};
    WellSeries unused;
    const ExperimentReading reading = ParseExperiment(file.text, unused);
    // Which archive a refused file means cannot be told.
    if (!reading.refused.empty())
        return {{}, reading.refused};
    if (!reading.settings)
        return {};
    // Notes about a member open with its quoted key, so this prefix picks out the archive's.
    const std::string member = std::string("\"") + ArchiveMemberName + "\"";
    for (const std::string& problem : reading.ignored)
        if (problem.starts_with(member))
            return {{}, problem};
    return {reading.settings->archive, {}};
}

} // namespace tavrion
