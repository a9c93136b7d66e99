/*
 * Loads fluorescence files into the target's wells, either whole or one capture per call.
 * ImportData asks for a path and passes it to ImportFile, unless step mode already has a file
 * open, in which case it reads that file's next capture directly. Both refuse while a run has
 * counted a cycle, and both report unread parts in one warning.
 */
#include "acquisition/files/DataImport.h"

#include "link/RunProgress.h"
#include "ports/Toolkit.h"

namespace tavrion {

DataImport::DataImport(Toolkit& toolkit, const RunProgress& run, const DataFileTarget& target)
    : toolkit_(toolkit), run_(run), target_(target) {}

// A run's captures are in the well series: an import would overwrite them.
bool DataImport::RefusedDuringRun() {
    if (run_.CycleCount > 0)
        toolkit_.ShowMessage(RunRefusal);
    return run_.CycleCount > 0;
}

DataImport::Outcome DataImport::ImportData(bool stepMode) {
    if (RefusedDuringRun())
        return {};
    if (stepMode && steps_.IsOpen()) {
        const DataFileReading reading = steps_.Step(target_);
        ShowProblems(reading.problems);
        // No path is returned because the file is the one chosen earlier, and the wells are not
        // cleared between steps.
        return {std::nullopt, true, reading.capturesWithoutTemperature == 0};
    }
    FileChooserRequest request;
    request.filter = FileFilter;
    const auto path = toolkit_.ChooseFile(request);
    // Cancelling returns before ImportFile clears the wells, so the loaded data stays.
    if (!path)
        return {};
    return ImportFile(*path, stepMode);
}

DataImport::Outcome DataImport::ImportFile(const std::string& path, bool stepMode) {
    if (RefusedDuringRun())
        return {};
    target_.wells.Clear(target_.nWells);
    const auto reading = ReadChosenFile(path, stepMode);
    if (!reading) {
        toolkit_.ShowMessage(OpenFailure);
        return {path, false};
    }
    ShowProblems(reading->problems);
    return {path, true, reading->capturesWithoutTemperature == 0};
}

std::optional<DataFileReading> DataImport::ReadChosenFile(const std::string& path, bool stepMode) {
    // A file left open by earlier steps is dropped here; otherwise the next step would read on
    // from it instead of the file just chosen.
    steps_.Close();
    if (!stepMode)
        return ReadFluorescenceFile(path, target_);
    if (!steps_.Open(path))
        return std::nullopt;
    return steps_.Step(target_);
}

void DataImport::ShowProblems(const std::vector<std::string>& problems) {
    if (problems.empty())
        return;
    std::string text = "Parts of the data file were not read:";
    for (const std::string& problem : problems)
        text += "\n- " + problem;
    toolkit_.ShowMessage(text, {}, MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace tavrion
