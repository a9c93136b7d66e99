#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tavrion::sim {

inline constexpr int ScenarioChannels = 4;
inline constexpr int ScenarioWells = 16;

// One well in one dye channel: its amplification sigmoid and, optionally, its melt curve.
// The values are what the program sums over the well's cells (corrected value minus the dark
// level) at the integration time the channel had when the run started, or outside a run at
// the board's fixed reference exposure.
struct WellCurve {
    double baseline = 0.0;
    double amplitude = 0.0;
    double midpoint = 20.0;   // cycles
    double slope = 0.5;       // per cycle
    std::optional<double> tm; // degC; without it the well keeps its baseline during a melt
    double meltWidth = 1.0;   // degC
};

// When a frame is taken: at a run's capture (1, 2, ...) or at a block temperature of a melt.
struct PlateMoment {
    int capture = 1;
    std::optional<double> meltCelsius;
};

// What the virtual instrument's plate holds: per channel and well a curve (none: baseline 0),
// and the Gaussian noise added to every well's value, seeded so that a run repeats.
struct PlateScenario {
    std::uint32_t seed = 0;
    double noise = 0.0; // standard deviation
    std::array<std::array<std::optional<WellCurve>, ScenarioWells>, ScenarioChannels> wells;

    // Channel 1-4, well 1-16; any other well reads 0.
    double Signal(int channel, int well, const PlateMoment& moment) const;
};

// The curve's value without noise.
double CurveValue(const WellCurve& curve, const PlateMoment& moment);

} // namespace tavrion::sim
