/*
 * Smooths a copy of the series by moving each sample only the share alpha away from its already
 * smoothed neighbour.
 */
#include "analysis/melt/ZeroPhaseSmooth.h"

#include <cstddef>

namespace tavrion {

std::vector<double> ZeroPhaseSmooth(const std::vector<double>& values, double alpha) {
    std::vector<double> smoothed = values;
    for (std::size_t i = 1; i < smoothed.size(); ++i)
        smoothed[i] = smoothed[i - 1] + alpha * (smoothed[i] - smoothed[i - 1]);
    // Counts down to index 1 without the unsigned index wrapping inside the body; empty and
    // single-value series pass unchanged.
    for (std::size_t i = smoothed.size(); i-- > 1;)
        smoothed[i - 1] = smoothed[i] + alpha * (smoothed[i - 1] - smoothed[i]);
    return smoothed;
}

} // namespace tavrion
