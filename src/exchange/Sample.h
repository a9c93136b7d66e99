#pragma once

#include <optional>
#include <stdexcept>
#include <string>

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

// The type a code names, in any case.
std::optional<SampleType> SampleTypeOf(const std::string& code);

struct Sample {
    std::string name;
    SampleType type = SampleType::Unknown;
    std::optional<double> quantity; // a standard's always
};

bool SameTypeAndQuantity(const Sample& a, const Sample& b);

// A samples file that cannot be used; the message names the file, the line and the problem.
class SampleSheetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

SampleSheetError LineError(const std::string& source, int line, const std::string& problem);

} // namespace tavrion
