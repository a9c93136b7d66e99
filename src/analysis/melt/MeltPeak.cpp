#include "analysis/melt/MeltPeak.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/melt/ZeroPhaseSmooth.h"

namespace tavrion {

namespace {

// The standard deviation of normally distributed values per median absolute deviation, and
// per mean absolute deviation.
constexpr double DeviationPerMad = 1.4826;
constexpr double DeviationPerMeanDeviation = 1.2533;
// A second difference y[i] - 2 y[i-1] + y[i-2] of white noise has six times its variance.
const double SecondDifferenceSpread = std::sqrt(6.0);
// Exact data has no noise; below this share of the values' size a difference is rounding.
constexpr double RoundingShare = 1e-9;

// The smoothed fall -(y[i] - y[i-1]) of the smoothed values, for i = 1 .. n-1.
std::vector<double> SmoothedFall(const std::vector<double>& values) {
    const std::vector<double> smoothed = ZeroPhaseSmooth(values);
    std::vector<double> fall(smoothed.size() - 1);
    for (std::size_t i = 1; i < smoothed.size(); ++i)
        fall[i - 1] = smoothed[i - 1] - smoothed[i];
    return ZeroPhaseSmooth(fall);
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The standard deviation of `values` from their median absolute deviation; from their mean
// absolute deviation when most of them are equal (whole-number captures of a dim well), where
// the median deviation is zero although they vary.
double RobustDeviation(const std::vector<double>& values) {
    const double median = Median(values);
    std::vector<double> deviations(values.size());
    std::transform(values.begin(), values.end(), deviations.begin(),
                   [median](double value) { return std::abs(value - median); });
    const double medianDeviation = Median(deviations);
    if (medianDeviation > 0)
        return DeviationPerMad * medianDeviation;
    double sum = 0;
    for (const double deviation : deviations)
        sum += deviation;
    return DeviationPerMeanDeviation * sum / static_cast<double>(deviations.size());
}

// The standard deviation of the values' noise.
double NoiseDeviation(const std::vector<double>& values) {
    std::vector<double> second(values.size() - 2);
    for (std::size_t i = 2; i < values.size(); ++i)
        second[i - 2] = values[i] - 2 * values[i - 1] + values[i - 2];
    return RobustDeviation(second) / SecondDifferenceSpread;
}

// How much the smoothing of SmoothedFall scales the standard deviation of white noise in a
// series of `count` values: the root sum of squares of its response to a single unit value.
double FallNoiseGain(std::size_t count) {
    std::vector<double> impulse(count, 0.0);
    impulse[count / 2] = 1.0;
    double sum = 0;
    for (const double response : SmoothedFall(impulse))
        sum += response * response;
    return std::sqrt(sum);
}

double Prominence(const std::vector<double>& fall) {
    const auto peak = std::max_element(fall.begin(), fall.end());
    const double leftLowest = *std::min_element(fall.begin(), peak + 1);
    const double rightLowest = *std::min_element(peak, fall.end());
    return *peak - std::max(leftLowest, rightLowest);
}

double LargestMagnitude(const std::vector<double>& values) {
    double largest = 0;
    for (const double value : values)
        largest = std::max(largest, std::abs(value));
    return largest;
}

} // namespace

bool HasMeltPeak(const std::vector<double>& values) {
    // Too short to tell a peak from its sides and the noise from the curve.
    if (values.size() < 4)
        return false;
    const double noise = std::max(NoiseDeviation(values) * FallNoiseGain(values.size()),
                                  RoundingShare * LargestMagnitude(values));
    return Prominence(SmoothedFall(values)) > MeltPeakNoiseMultiple * noise;
}

} // namespace tavrion
