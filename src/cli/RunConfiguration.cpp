/*
 * Checks a configuration file before a run and returns the first problem found, prefixed with the
 * path, or an empty string when there is none. The checks go from reading to parsing to content,
 * since each relies on the one before.
 */
#include "cli/RunConfiguration.h"

#include <algorithm>

#include "common/RegularFile.h"
#include "common/TextFormat.h"
#include "plate/WellSeries.h"
#include "thermal/RunStartCheck.h"
#include "thermal/configuration/ExperimentFile.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {

std::string ConfigurationFileProblem(const std::string& path, bool melt) {
    const LimitedFileText file = ReadExperimentText(path);
    // Handled apart from other read problems to state the limit; the shift turns bytes into MB, so
    // 8388608 would give 8.
    if (file.problem == FileProblem::TooLong)
        return path +
               Format(": is larger than %d MB", static_cast<int>(MaxExperimentFileBytes >> 20));
    if (!file.Read())
        return path + ": " + DescribeFileProblem(file.problem);
    // ParseExperiment needs somewhere to put wells; they are discarded here.
    WellSeries unused;
    const ExperimentReading reading = ParseExperiment(file.text, unused);
    if (!reading.refused.empty())
        return path + ": " + reading.refused;
    if (!reading.settings)
        return path + ": is not a configuration file (a JSON object)";
    // Only members this kind of run needs count as missing; others may be absent.
    for (const std::string& member : RunMemberNames(melt))
        if (std::ranges::find(reading.missing, member) != reading.missing.end())
            return path + ": \"" + member + "\" is missing";
    // What the window would skip with a warning, a run would replace by the setting before it.
    if (!reading.ignored.empty())
        return path + ": " + reading.ignored.front();
    return {};
}

} // namespace tavrion
