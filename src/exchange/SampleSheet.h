#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "acquisition/wells/WellSeries.h"

namespace tavrion {

// What a well holds, in the exchange format's terms.
enum class SampleType {
    Unknown,
    NoTemplate,
    NoAmplification,
    Standard,
    NoTarget,
    MinusRt,
    Positive,
    OpticalCalibrator
};

// "unkn", "ntc", "nac", "std", "ntp", "nrt", "pos", "opt".
const char* SampleTypeCode(SampleType type);

struct Sample {
    std::string name;
    SampleType type = SampleType::Unknown;
    std::optional<double> quantity; // a standard's always
};

// A samples file that cannot be used; the message names the file, the line and the problem.
class SampleSheetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The samples of the plate's wells (0-15), as a samples file names them.
class SampleSheet {
  public:
    // Lines "well,sample,type,quantity" (well 1-16, quantity empty or a positive number; a
    // standard needs one), an optional header line and blank lines. A sample name stands for
    // one sample: it keeps its type and quantity in every well. Throws SampleSheetError.
    static SampleSheet Read(const std::filesystem::path& path);
    static SampleSheet Parse(const std::string& text, const std::string& source);

    // The named sample, or "Well N" of type unkn for a well the sheet leaves out.
    Sample Of(int well) const;

  private:
    std::array<std::optional<Sample>, WellSeries::Wells> wells_;
};

} // namespace tavrion
