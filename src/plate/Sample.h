#pragma once

#include <optional>
#include <string>

namespace tavrion {

// What a well holds, in the terms of the exchange format the plate is written in.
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

    bool operator==(const Sample&) const = default;
};

bool SameTypeAndQuantity(const Sample& a, const Sample& b);

} // namespace tavrion
