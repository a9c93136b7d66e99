/*
 * Finds the largest derivative sample and refines its position from the slopes to its two
 * neighbours, falling back to the sample's own abscissa where that cannot be done.
 */
#include "analysis/melt/MeltTemperature.h"

#include <algorithm>
#include <cmath>

namespace tavrion {

std::size_t MeltPeakIndex(const std::vector<double>& derivative) {
    std::size_t peak = 0;
    for (std::size_t i = 1; i < derivative.size(); ++i)
        if (derivative[i] > derivative[peak])
            peak = i;
    return peak;
}

namespace {

double InterpolatedPeak(const std::vector<double>& d, const std::vector<double>& t, std::size_t g) {
    const double left = (d[g] - d[g - 1]) / (t[g] - t[g - 1]);
    const double right = (d[g + 1] - d[g]) / (t[g + 1] - t[g]);
    // With rising abscissae the left slope is positive, because the peak is the first of equal
    // largest values, and the right one is at most zero, so the divisor stays positive.
    return t[g - 1] + (t[g + 1] - t[g]) * left / (left - right);
}

} // namespace

double MeltTemperature(const std::vector<double>& derivative, const std::vector<double>& abscissa) {
    const std::size_t peak = MeltPeakIndex(derivative);
    const bool hasNeighbours = peak > 0 && peak + 1 < derivative.size();
    double mt = hasNeighbours ? InterpolatedPeak(derivative, abscissa, peak) : abscissa[peak];
    // Repeated abscissae can divide by zero above; this must come before the clamp, which would
    // let a NaN through.
    if (!std::isfinite(mt))
        mt = abscissa[peak];
    return std::clamp(mt, LowestMeltTemperature, HighestMeltTemperature);
}

} // namespace tavrion
