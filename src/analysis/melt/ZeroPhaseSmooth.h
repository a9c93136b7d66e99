#pragma once

#include <vector>

namespace tavrion {

inline constexpr double MeltSmoothingAlpha = 0.2;

// A first-order low-pass run forwards, then backwards over its own result, so that the curve
// is smoothed without being shifted along the temperature axis.
std::vector<double> ZeroPhaseSmooth(const std::vector<double>& values,
                                    double alpha = MeltSmoothingAlpha);

} // namespace tavrion
