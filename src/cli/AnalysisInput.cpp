#include "cli/AnalysisInput.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "acquisition/files/CompanionFile.h"
#include "acquisition/files/FluorescenceDataReader.h"
#include "acquisition/frames/PixelFrame.h"
#include "analysis/curves/CurveStyle.h"
#include "analysis/melt/CaptureRamp.h"
#include "cli/ConsoleLocations.h"
#include "common/RegularFile.h"
#include "common/TextFormat.h"
#include "common/Utf8Text.h"
#include "exchange/PlateSheet.h"
#include "plate/DataPositions.h"
#include "plate/MissingPixels.h"
#include "thermal/configuration/ExperimentFile.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
    throw InputError(file.string() + ": " + problem);
}

// What was read around, said on stderr as the window would say it in a message box.
void Warn(const std::filesystem::path& file, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        std::cerr << file.string() << ": warning: " << problem << "\n";
}

// Opens a file the command was given, or fails naming it.
std::ifstream OpenInput(const std::filesystem::path& file) {
    std::ifstream input;
    if (const FileProblem problem = OpenRegularFile(file, input); problem != FileProblem::None)
        Fail(file, DescribeFileProblem(problem));
    return input;
}

// An experiment file is a JSON object, after the byte-order mark some editors put first.
bool IsJsonText(std::istream& input) {
    std::string start(ByteOrderMark.size(), '\0');
    input.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (start != ByteOrderMark) {
        input.clear();
        input.seekg(0);
    }
    char c = 0;
    while (input.get(c))
        if (!std::isspace(static_cast<unsigned char>(c)))
            return c == '{';
    return false;
}

bool HasValues(const WellSeries& wells) {
    for (int c = 1; c <= WellSeries::Channels; ++c)
        for (int w = 0; w < WellSeries::Wells; ++w)
            if (!wells.Values(c, w).empty())
                return true;
    return false;
}

// A file that left no value is refused in one line that says why; otherwise what was read
// around is a warning.
void WarnOrRefuse(const std::filesystem::path& file, const std::vector<std::string>& problems,
                  const WellSeries& wells) {
    if (HasValues(wells)) {
        Warn(file, problems);
        return;
    }
    std::string refusal = "holds no fluorescence data";
    for (const std::string& problem : problems)
        refusal += "; " + problem;
    Fail(file, refusal);
}

// Values captured after a change of integration time are comparable only through the factor.
void WarnOfMissingFactors(const std::filesystem::path& file, const DataFileReading& reading) {
    if (reading.capturesWithoutFactor == 0)
        return;
    Warn(file, {Format("no integration-time factor is recorded for %llu frames (neither in "
                       "their pixel (11, 11) nor in %s): they were read at factor 1",
                       static_cast<unsigned long long>(reading.capturesWithoutFactor),
                       FactorFilePath(file).filename().string().c_str())});
}

// A melt curve drawn over made-up temperatures would give a plausible, wrong melting point.
void RequireTemperatures(const std::filesystem::path& file, const DataFileReading& reading) {
    if (reading.capturesWithoutTemperature == 0)
        return;
    Fail(file, Format("records no block temperature for %llu frames, so its melt curves have "
                      "no temperature axis (the run's experiment file has them)",
                      static_cast<unsigned long long>(reading.capturesWithoutTemperature)));
}

// The curves of the other kind of run read as 64 plausible negatives.
void RequireKindOfRun(const std::filesystem::path& file, const WellSeries& wells, bool melt) {
    const std::optional<CapturedRun> kind = KindOfCapturedRun(wells);
    if (kind == CapturedRun::Melt && !melt)
        Fail(file, "is a melt run (its captures follow a temperature ramp); --melt analyses it");
    if (kind == CapturedRun::Amplification && melt)
        Fail(file, "is a cycling run (its captures all sit at one step's temperature), not a "
                   "melt; analyse it without --melt");
}

void ReadExperiment(const std::filesystem::path& file, bool melt, AnalysisInput& input) {
    const LimitedFileText text = ReadExperimentText(file);
    if (text.problem == FileProblem::TooLong)
        Fail(file, "is too large for an experiment file");
    if (!text.Read())
        Fail(file, "cannot be read");
    const ExperimentReading reading = ParseExperiment(text.text, input.wells);
    if (!reading.refused.empty())
        Fail(file, reading.refused);
    if (!reading.settings)
        Fail(file, "is not a JSON object");
    WarnOrRefuse(file, reading.ignored, input.wells);
    RequireKindOfRun(file, input.wells, melt);
    input.thresholdFraction = reading.settings->thresholdFraction;
    input.plate = reading.settings->plate;
}

// The plate the run wrote beside its data file.
void ReadPlateBeside(const std::filesystem::path& file, AnalysisInput& input) {
    const std::filesystem::path plateFile = PlateFilePath(file);
    std::error_code error;
    if (!std::filesystem::exists(plateFile, error))
        return;
    try {
        const SampleSheet samples = SampleSheet::Read(plateFile);
        samples.CheckWellsOnPlate(input.nWells, plateFile.string());
        input.plate = PlateOf(samples, plateFile.string());
    } catch (const SampleSheetError& problem) {
        throw InputError(problem.what());
    }
}

// A captured channel whose wells the data positions give no pixel would read as empty wells.
void RequireCellsForCapturedChannels(const std::filesystem::path& positionsFile,
                                     const DataPositions& positions, const AnalysisInput& input) {
    for (int channel = 1; channel <= WellSeries::Channels; ++channel) {
        if (input.wells.Factors(channel).empty())
            continue;
        if (const std::string problem = MissingPixelsProblem(positions, channel - 1, input.nWells);
            !problem.empty())
            Fail(positionsFile, problem + " (--positions names the file)");
    }
}

// The data positions a data file's wells are read with; there is no table to fall back on.
void RequirePositionsFile(const std::filesystem::path& positionsFile) {
    std::ifstream input;
    if (const FileProblem problem = OpenRegularFile(positionsFile, input);
        problem != FileProblem::None)
        Fail(positionsFile, std::string(DescribeFileProblem(problem)) +
                                ": a data file's wells need data positions (--positions names "
                                "the file)");
}

void ReadDataFile(const std::filesystem::path& file, const std::filesystem::path& positionsOption,
                  bool melt, AnalysisInput& input) {
    const std::filesystem::path positionsFile =
        positionsOption.empty() ? ConsoleLocations().DataPositionFile() : positionsOption;
    RequirePositionsFile(positionsFile);
    PositionFileValues values;
    DataPositions positions;
    Warn(positionsFile, LoadDataPositions(positionsFile, values, positions));
    if (!values.wellTexts[0].empty())
        Warn(positionsFile, BuildDataPositions(values, positions));
    input.nWells = values.NWells;
    PixelFrame frame{};
    DataPositions* const table = &positions;
    const DataFileTarget target{frame, input.wells, table, input.nWells};
    const auto reading = ReadFluorescenceFile(file, target);
    if (!reading)
        Fail(file, "cannot be read");
    // Factors on frames they were not written for would scale the wrong curves.
    if (!reading->factorProblem.empty())
        Fail(FactorFilePath(file), reading->factorProblem);
    WarnOrRefuse(file, reading->problems, input.wells);
    WarnOfMissingFactors(file, *reading);
    if (melt)
        RequireTemperatures(file, *reading);
    RequireCellsForCapturedChannels(positionsFile, positions, input);
    ReadPlateBeside(file, input);
}

} // namespace

AnalysisInput ReadAnalysisInput(const std::filesystem::path& file,
                                const std::filesystem::path& positions, bool melt) {
    std::ifstream opened = OpenInput(file);
    AnalysisInput input;
    if (IsJsonText(opened))
        ReadExperiment(file, melt, input);
    else
        ReadDataFile(file, positions, melt, input);
    return input;
}

void CheckSamplesOnPlate(const SampleSheet& samples, int nWells,
                         const std::filesystem::path& file) {
    try {
        samples.CheckWellsOnPlate(nWells, file.string());
    } catch (const SampleSheetError& error) {
        throw InputError(error.what());
    }
}

SampleSheet ReadSamplesInput(const std::filesystem::path& samples) {
    if (samples.empty())
        return {};
    try {
        return SampleSheet::Read(samples);
    } catch (const SampleSheetError& error) {
        throw InputError(error.what());
    }
}

} // namespace tavrion
