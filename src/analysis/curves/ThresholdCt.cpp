/*
 * Turns the threshold boxes into fractions and reads each well's Ct, the fractional value index at
 * which its normalised series rises through a threshold above its baseline. ReadThresholds
 * supplies the fractions that ComputeThresholdCt later hands to ThresholdCtOf, one per channel.
 * ThresholdCtOf first flattens outliers, then measures the baseline, so a stray capture does not
 * inflate the deviation the threshold is built on. A Ct of 0 means no crossing, and the table's
 * sum decides whether it still has to be filled.
 */
#include "analysis/curves/ThresholdCt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/curves/PolynomialTrend.h"
#include "analysis/curves/SeriesPreparation.h"
#include "common/TextConversion.h"
#include "plate/ThresholdFraction.h"

namespace tavrion {

namespace {

constexpr std::size_t MinimumValues = 13;
constexpr double OutlierSigmas = 2.5;

double Mean(const std::vector<double>& values, std::size_t first, std::size_t end) {
    double sum = 0;
    for (std::size_t i = first; i < end; ++i)
        sum += values[i];
    // The range is half-open and must not be empty, or this divides zero by zero.
    return sum / static_cast<double>(end - first);
}

double Deviation(const std::vector<double>& values, std::size_t first, std::size_t end) {
    const double mean = Mean(values, first, end);
    double squares = 0;
    for (std::size_t i = first; i < end; ++i)
        squares += (values[i] - mean) * (values[i] - mean);
    return std::sqrt(squares / static_cast<double>(end - first));
}

// A value that strays from the trend by more than 2.5 residual deviations becomes the trend.
void ReplaceOutliers(std::vector<double>& values) {
    // The trend is fitted once, before any value is replaced, so the result does not depend on the
    // order of replacement.
    const std::vector<double> trend = QuarticTrend(values);
    std::vector<double> residuals(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        residuals[i] = values[i] - trend[i];
    const double limit = OutlierSigmas * Deviation(residuals, 0, residuals.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (residuals[i] > limit || residuals[i] < -limit)
            values[i] = trend[i];
}

// The deviation that rounding to whole steps adds to a value: that of a uniform error over one
// step.
double RoundingDeviation(double step) {
    return step / std::sqrt(12.0);
}

// One count of the well's sum in the normalised series' baseline: the largest of its captures'
// (a shorter integration time makes a count weigh more).
double BaselineCountStep(const WellSeries& wells, int channel) {
    // WellSeries counts channels from 1, the callers here from 0.
    const auto& factors = wells.Factors(channel + 1);
    double step = 0;
    for (std::size_t i = 3; i < std::min(MinimumValues, factors.size()); ++i)
        if (factors[i] > 0)
            step = std::max(step, 1 / factors[i]);
    // Without a positive factor in the baseline a count weighs 1, which keeps the rounding
    // deviation above zero.
    return step > 0 ? step : 1;
}

} // namespace

void ReadThresholds(const std::array<std::string, CurveChannels>& boxes, bool logScale,
                    AnalysisState& state, ThresholdFractions& fractions) {
    for (int c = 0; c < CurveChannels; ++c) {
        const double entry = ParseDecimal(boxes[c]);
        // The entry is kept as typed, while the fraction made from it is clamped.
        state.thresholdEntry[c] = static_cast<float>(entry);
        // Both scales meet in the same fraction: 5 gives 5 / 100 = 0.05, and in log mode 0.7 gives
        // 10^(0.7 - 2), about 0.05.
        const double fraction = logScale ? std::pow(10.0, entry - 2) : entry / 100;
        fractions[c] = static_cast<float>(
            std::clamp(fraction, LowestThresholdFraction, HighestThresholdFraction));
        state.thresholdRoot[c] = ThresholdRootOf(fractions[c]);
    }
}

double ThresholdCtOf(std::vector<double> values, float fraction, double countStep) {
    ReplaceOutliers(values);
    const double deviation =
        std::max(Deviation(values, 3, MinimumValues), RoundingDeviation(countStep));
    // With a baseline mean of 100, a deviation of 2 and a fraction of 0.05 the threshold is 100 +
    // 80 x 0.05 x 2 = 108.
    const double threshold = Mean(values, 3, MinimumValues) + 80 * fraction * deviation;
    double previous = values[2];
    for (std::size_t i = 3; i < values.size(); ++i) {
        // Only a rise from below counts. The previous value being under the threshold also makes
        // the two values differ, so the interpolation below cannot divide by zero.
        if (threshold > previous && values[i] >= threshold) {
            if (i == 3)
                return 0;
            // Linear interpolation between the two captures: with a threshold of 108, value 19 at
            // 104 and value 20 at 112, the Ct is 20 - 4 / 8 = 19.5.
            const double ct =
                static_cast<double>(i) - (values[i] - threshold) / (values[i] - values[i - 1]);
            return ct > 0 ? ct : 0;
        }
        previous = values[i];
    }
    return 0;
}

void ComputeThresholdCt(const WellSeries& wells, int nWells, const ThresholdFractions& fractions,
                        bool meltMode, bool meltRun, CtTable& table) {
    // A positive sum means the table is already filled; in melt mode its cells hold melt
    // temperatures, which must not be overwritten.
    if (CtSum(table, nWells) > 0 || meltMode || meltRun)
        return;
    for (int c = 0; c < CurveChannels; ++c)
        for (int w = 0; w < AnalysedWells(nWells); ++w)
            if (auto values = NormalisedValues(wells, c, w); values.size() >= MinimumValues)
                table[c][w] =
                    ThresholdCtOf(std::move(values), fractions[c], BaselineCountStep(wells, c));
}

} // namespace tavrion
