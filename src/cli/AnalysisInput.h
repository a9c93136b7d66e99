#pragma once

#include <filesystem>
#include <stdexcept>

#include "exchange/SampleSheet.h"
#include "plate/Plate.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"

namespace tavrion {

// A file that cannot be analysed; the message names the file and the problem on one line.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What "Import data" leaves for the curve window.
struct AnalysisInput {
    WellSeries wells;
    int nWells = WellSeries::Wells;
    ThresholdFractions thresholdFraction = DefaultThresholdFractions;
    // The experiment file's plate, or the plate file beside a data file; else blank.
    Plate plate;
};

// Reads an experiment file (a JSON object) or a fluorescence data file, whose wells are
// extracted with the data positions of `positions` (empty: Trim/dataposition.ini, which must
// then exist), with the plate it records. For `melt` curves every capture
// needs the block temperature it was taken at. Throws InputError.
AnalysisInput ReadAnalysisInput(const std::filesystem::path& file,
                                const std::filesystem::path& positions, bool melt);

// The samples file of --samples; empty: every well "Well N", of type unkn. Throws InputError.
SampleSheet ReadSamplesInput(const std::filesystem::path& samples);
// Refuses samples for wells beyond the plate's `nWells`. Throws InputError.
void CheckSamplesOnPlate(const SampleSheet& samples, int nWells, const std::filesystem::path& file);

} // namespace tavrion
