#include "analysis/melt/MeltDerivative.h"

#include <cstddef>

#include "analysis/melt/ZeroPhaseSmooth.h"

namespace tavrion {

namespace {

// The first sample has no predecessor; this fixed value keeps the series its full length.
constexpr double FirstSampleDerivative = 5.0;
constexpr double DerivativeGain = -10.0;
constexpr double DisplayGain = 4.0;

} // namespace

std::vector<double> MeltDerivative(const std::vector<double>& values) {
    const std::vector<double> smoothed = ZeroPhaseSmooth(values);
    std::vector<double> derivative(smoothed.size());
    for (std::size_t i = 0; i < smoothed.size(); ++i) {
        const double step =
            i == 0 ? FirstSampleDerivative : DerivativeGain * (smoothed[i] - smoothed[i - 1]);
        derivative[i] = DisplayGain * step;
    }
    return ZeroPhaseSmooth(derivative);
}

} // namespace tavrion
