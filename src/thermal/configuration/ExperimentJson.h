#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plate/Plate.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"
#include "thermal/protocol/ProtocolText.h"

namespace tavrion {

// What a configuration or experiment file carries besides the experiment's data.
struct ExperimentSettings {
    // The eighteen protocol texts, the four overshoot fields and the melt range.
    ProtocolTexts protocol;
    std::array<std::string, 4> intTimeText; // channels 1-4, ms
    ProtocolSwitches switches;
    ThresholdFractions thresholdFraction = DefaultThresholdFractions;
    int gainMode = 0; // 0 "Low gain", otherwise "High gain"
    std::uint8_t channelMask = 0;
    Plate plate;         // what each well holds; a file without one reads as a blank plate
    std::string archive; // the run archive's address; empty: the default
};

// The file text: one compact line and a line feed. With `data`, the value lists of wells
// 0 .. nWells - 1 (narrowed to single precision) and the factor and temperature lists follow.
std::string FormatExperiment(const ExperimentSettings& settings, const WellSeries* data,
                             int nWells);

// The configuration's member that names the run archive.
inline constexpr const char* ArchiveMemberName = "Archive";

struct ExperimentReading {
    // Nothing when the text is no JSON object, or one refused whole.
    std::optional<ExperimentSettings> settings;
    // What the program had no room for or could not take, one line each; the rest was read.
    std::vector<std::string> ignored;
    // The text members the file does not hold, so that they took the format's stand-in.
    std::vector<std::string> missing;
    // Why a JSON object is refused whole: a member given twice, or data lists whose counts do
    // not add up to their entries; nothing of it is read.
    std::string refused;
};

// The file's member that holds a protocol field's text: "ANNCycle" for the cycles.
std::string ProtocolMemberName(ProtocolField field);
// The member that holds channel 1-4's integration time: "IntTime1" .. "IntTime4".
std::string IntTimeMemberName(int channel);
// The member that holds the selected channels.
inline constexpr const char* ChannelMaskMemberName = "PCRMask";

// Reads a file's text: a missing member takes the value the format gives it (mostly the one
// read before it), and the experiment's data are appended to `wells` as they stand (no first
// entry doubling); a file refused whole leaves `wells` as they were.
ExperimentReading ParseExperiment(std::string_view text, WellSeries& wells);

} // namespace tavrion
