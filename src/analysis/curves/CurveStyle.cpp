#include "analysis/curves/CurveStyle.h"

#include <array>

#include "common/TextFormat.h"

namespace tavrion {

namespace {

std::string WellAndDye(int well, int channel) {
    return "Well " + std::to_string(well + 1) + " " + DyeName(channel);
}

} // namespace

const char* DyeName(int channel) {
    static constexpr std::array<const char*, 4> names{"FAM", "HEX", "ROX", "CY5"};
    return names.at(static_cast<std::size_t>(channel));
}

ChartColour CurveColour(int well, int channel) {
    const int channelShade = 255 * channel / 4;
    const int red = (255 * well / 4 + channelShade) % 256;
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(255 - red),
            static_cast<std::uint8_t>((channelShade + 128) % 255)};
}

std::string NegativeLabel(int well, int channel) {
    return WellAndDye(well, channel) + ": NEG";
}

std::string CtLabel(int well, int channel, double ct) {
    return WellAndDye(well, channel) + Format(" CT:%3.2f", ct);
}

} // namespace tavrion
