/*
 * Derives a curve's colour and legend text from its well and channel indices; both label functions
 * put their result after the same well-and-dye prefix.
 */
#include "analysis/curves/CurveStyle.h"

#include "common/TextFormat.h"

namespace tavrion {

namespace {

std::string WellAndDye(const Plate& plate, int well, int channel) {
    if (plate.wells.at(static_cast<std::size_t>(well)).name.empty())
        return "Well " + std::to_string(well + 1) + " " + DyeName(channel);
    return SampleName(plate, well) + " " + plate.targets.at(static_cast<std::size_t>(channel)).name;
}

} // namespace

// Integer division comes before the wrap: well 2, channel 1 gives shade 63 and red 127 + 63 = 190,
// hence green 65 and blue 191.
ChartColour CurveColour(int well, int channel) {
    const int channelShade = 255 * channel / 4;
    const int red = (255 * well / 4 + channelShade) % 256;
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(255 - red),
            static_cast<std::uint8_t>((channelShade + 128) % 255)};
}

std::string NegativeLabel(const Plate& plate, int well, int channel) {
    return WellAndDye(plate, well, channel) + ": NEG";
}

std::string CtLabel(const Plate& plate, int well, int channel, double ct) {
    return WellAndDye(plate, well, channel) + Format(" CT:%3.2f", ct);
}

} // namespace tavrion
