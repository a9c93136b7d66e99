#pragma once

#include <array>

namespace tavrion {

// Each channel's Ct threshold as a fraction of the curve's range; program-wide, and saved in the
// configuration file.
using ThresholdFractions = std::array<float, 4>;
inline constexpr ThresholdFractions DefaultThresholdFractions{0.12F, 0.12F, 0.12F, 0.12F};
// The range the analysis keeps a threshold in; one beyond it is taken as the nearer end.
inline constexpr double LowestThresholdFraction = 0.01;
inline constexpr double HighestThresholdFraction = 0.5;

} // namespace tavrion
