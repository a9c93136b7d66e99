/*
 * Carries an edited plate into the archived run of a data file, recording only the values that
 * differ. An empty result means there is nothing to report: the correction was made, or there was
 * no archive, no matching run or no difference. Other text says why the archive did not take the
 * correction.
 */
#include "archive/RunPlateCorrection.h"

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivedPlate.h"
#include "archive/RunArchive.h"

namespace tavrion {

namespace {

// The path is tried as given before its absolute form, since the archive may know the file by
// either.
std::optional<long long> RunOf(RunArchive& archive, const std::filesystem::path& dataFile) {
    if (const std::optional<long long> run = archive.RunOfDataFile(dataFile))
        return run;
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(dataFile, ignored);
    // The error_code overload gives an empty path on failure instead of throwing.
    return absolute.empty() ? std::nullopt : archive.RunOfDataFile(absolute);
}

} // namespace

std::string CorrectRunPlate(const std::string& url, const std::filesystem::path& dataFile,
                            const Plate& plate, const CorrectionStamp& stamp) {
    if (url.empty())
        return {};
    try {
        ArchiveConnection connection(url);
        RunArchive archive(connection);
        const std::optional<long long> id = RunOf(archive, dataFile);
        const std::optional<ArchivedRun> run = id ? archive.Load(*id) : std::nullopt;
        if (!run)
            return {};
        const Plate archived = PlateOfArchive(run->samples, run->targets);
        const std::vector<FieldChange> changes =
            PlateChanges(archived, plate, run->summary.header.nWells);
        // Comes before the stamp is checked, so an unchanged plate needs no reason.
        if (changes.empty())
            return {};
        if (const std::string problem = StampProblem(stamp); !problem.empty())
            return "Run " + std::to_string(*id) +
                   " of the archive keeps why its plate was "
                   "corrected: " +
                   problem + ".";
        archive.Correct(*id, stamp, changes);
        return {};
    } catch (const ArchiveError& e) {
        return std::string("The run archive cannot take the correction, so the plate file is "
                           "left as it was: ") +
               e.what();
    }
}

} // namespace tavrion
