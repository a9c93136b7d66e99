/*
 * Turns one channel of a well into the values to draw, along with the maximum its axis needs. The
 * steps build on each other: normalise, raise the maximum, find the baseline, soften the first
 * value, subtract and scale, then take logarithms. Short series leave early.
 */
#include "analysis/window/SingleWellDisplay.h"

#include <algorithm>
#include <cmath>

#include "analysis/curves/SeriesPreparation.h"

namespace tavrion {

namespace {

constexpr std::size_t DrawnValues = 3;
constexpr std::size_t BaselineValues = 14;
constexpr double LogReference = 5;

double Baseline(const std::vector<double>& values) {
    const double sum = BaselineWindowSum(values);
    return sum > 0 ? sum / 10 : sum;
}

} // namespace

std::vector<double> SingleWellValues(const WellSeries& wells, int channel, int well,
                                     const CurveOptions& options, const CurveDisplayScales& scales,
                                     double& yMaximum) {
    std::vector<double> values = NormalisedValues(wells, channel, well);
    // Too short a series returns before yMaximum is touched; past this point max_element has
    // values to look at.
    if (values.size() < DrawnValues)
        return {};
    yMaximum = std::max(yMaximum, *std::max_element(values.begin(), values.end()));
    if (values.size() < BaselineValues)
        return values;
    const double baseline = Baseline(values);
    // The first value moves halfway to the baseline: 9 with a baseline of 5 becomes 7.
    values[0] = (values[0] + baseline) / 2;
    if (options.alignBase) {
        for (double& v : values)
            v = (v - baseline) * scales.DisplayScale;
        yMaximum -= baseline;
    }
    // A value of 50 becomes log10(50 / 5) = 1. Zero and negative values have no logarithm and are
    // drawn at 0.
    if (options.logScale)
        for (double& v : values)
            v = v > 0 ? std::log10(v / LogReference) : 0;
    return values;
}

} // namespace tavrion
