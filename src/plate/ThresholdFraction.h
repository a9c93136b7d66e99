#pragma once

#include <array>

namespace tavrion {

// Each channel's Ct threshold as a fraction of the curve's range (kept within 0.01 .. 0.5 by
// the curve window); program-wide, and saved in the configuration file.
using ThresholdFractions = std::array<float, 4>;
inline constexpr ThresholdFractions DefaultThresholdFractions{0.12F, 0.12F, 0.12F, 0.12F};

} // namespace tavrion
