/*
 * Turns a well's raw captures into the values a chart draws, and picks the value axis. Both series
 * functions start from NormalisedValues and take a baseline from the same early window.
 * PrepareSeries then shifts and scales the data, while FittedDisplayValues blends them with a
 * fitted sigmoid. Both also adjust the yMaximum passed in, the quantity ValueAxisRange pads into
 * an axis.
 */
#include "analysis/curves/SeriesPreparation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/curves/SigmoidFit.h"

namespace tavrion {

namespace {

constexpr std::size_t BaselineFirst = 3;
constexpr std::size_t BaselineEnd = 13;
// Above BaselineEnd, so a series that is processed has all ten window values and their sum can be
// divided by 10.
constexpr std::size_t ProcessedMinimum = 14;
constexpr std::size_t DrawnMinimum = 3;

double Largest(const std::vector<double>& values) {
    // Needs a non-empty list; both callers return before this on too short a one.
    return *std::max_element(values.begin(), values.end());
}

// Log values are read against 5 for data and against the plateau for fitted curves.
void ToLogScale(std::vector<double>& values, double reference) {
    // With reference 5, a value of 50 becomes 1; zero and negatives, which have no real logarithm,
    // become 0, the same as the reference itself.
    for (double& v : values)
        v = v > 0 ? std::log10(v / reference) : 0.0;
}

void Subtract(std::vector<double>& values, double amount) {
    for (double& v : values)
        v -= amount;
}

void Scale(std::vector<double>& values, bool normalize, float displayScale) {
    for (double& v : values)
        v = normalize ? v / 80 : v * displayScale;
}

} // namespace

std::vector<double> NormalisedValues(const WellSeries& wells, int channel, int well) {
    // WellSeries counts channels from 1, the callers from 0.
    std::vector<double> values = wells.Values(channel + 1, well);
    const auto& factors = wells.Factors(channel + 1);
    const std::size_t common = std::min(values.size(), factors.size());
    for (std::size_t i = 0; i < common; ++i)
        values[i] /= factors[i];
    return values;
}

double BaselineWindowSum(const std::vector<double>& values) {
    double sum = 0;
    for (std::size_t i = BaselineFirst; i < std::min(BaselineEnd, values.size()); ++i)
        sum += values[i];
    return sum;
}

int PointCount(const WellSeries& wells) {
    for (int channel = 1; channel <= WellSeries::Channels; ++channel)
        if (const auto& values = wells.Values(channel, 0); !values.empty())
            return static_cast<int>(values.size());
    return 0;
}

std::vector<double> PrepareSeries(const WellSeries& wells, int channel, int well,
                                  const CurveOptions& options, const CurveDisplayScales& scales,
                                  double& yMaximum) {
    std::vector<double> values = NormalisedValues(wells, channel, well);
    if (values.size() < DrawnMinimum)
        return {};
    yMaximum = std::max(yMaximum, Largest(values));
    if (values.size() >= ProcessedMinimum) {
        const double sum = BaselineWindowSum(values);
        const double baseline = sum > 0 ? sum / 10 : sum;
        // The first capture is stored twice; it is pulled halfway towards the baseline.
        values[0] = (values[0] + baseline) / 2;
        if (options.alignBase) {
            Subtract(values, baseline);
            yMaximum -= baseline;
        }
        Scale(values, options.normalize, scales.DisplayScale);
    }
    // Also applies to series of 3 to 13 values, which skipped the baseline and scaling above.
    if (options.logScale)
        ToLogScale(values, 5);
    return values;
}

std::vector<double> FittedDisplayValues(const WellSeries& wells, int channel, int well,
                                        const SigmoidParameters& fit, const CurveOptions& options,
                                        const CurveDisplayScales& scales, double& yMaximum) {
    std::vector<double> data = NormalisedValues(wells, channel, well);
    if (data.empty())
        return {};
    const double baseline = BaselineWindowSum(data) / 10;
    // The axis makes room for the first capture as measured, not as pulled to the baseline.
    yMaximum = std::max(yMaximum, Largest(data) - (options.alignBase ? baseline : 0.0));
    data[0] = (data[0] + baseline) / 2;
    if (options.alignBase)
        Subtract(data, baseline);
    // The fit follows points without their baseline, so the model needs it added back when the
    // data keep theirs.
    const double modelOffset = options.alignBase ? 0.0 : baseline;
    std::vector<double> display(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double model = SigmoidValue(fit, static_cast<double>(i)) + modelOffset;
        // With ResidualScale 0.2 and A = 10 the weight is 0.1: data of 1010 against a model of
        // 1000 shows as 1001.
        display[i] = (data[i] - model) * scales.ResidualScale * fit.A / 20 + model;
    }
    // With the baseline removed, the plateau 100 * A reads log10(100) = 2 on the log scale and 100
    // when normalised, both inside the fixed ranges of ValueAxisRange.
    if (options.logScale)
        ToLogScale(display, fit.A);
    else if (options.normalize)
        for (double& v : display)
            v = v > 0 ? v / fit.A : 0.0;
    return display;
}

ValueRange ValueAxisRange(const CurveOptions& options, int pointCount, double yMaximum) {
    if (options.logScale)
        return {-2.5, 2.5};
    // PrepareSeries leaves fewer than 14 values unscaled, so the fixed normalised range would not
    // suit them; a yMaximum of 900 gives -100 to 1000.
    if (!options.normalize || pointCount < static_cast<int>(ProcessedMinimum) || options.meltMode)
        return {-100, yMaximum + 100};
    return {-20, 150};
}

} // namespace tavrion
