/*
 * Judges a positive call by fitting two straight lines, one through the baseline and one through
 * the whole curve from the same first value, and comparing their RMS residuals.
 */
#include "analysis/curves/CallQuality.h"

#include <cmath>

namespace tavrion {

namespace {

constexpr std::size_t BaselineFirst = 3;
constexpr std::size_t BaselineLast = 12;
// A curve is drift while its RMS residual stays below this many baseline noise units.
constexpr double DriftNoiseUnits = 6.4;

} // namespace

double LineRmsResidual(const std::vector<double>& values, std::size_t first, std::size_t last) {
    // Fewer than two points, or a range past the end, gives 0. It also guarantees two different x
    // values below, so sxx cannot be 0.
    if (last >= values.size() || last <= first)
        return 0;
    const double count = static_cast<double>(last - first + 1);
    double meanX = 0;
    double meanY = 0;
    for (std::size_t i = first; i <= last; ++i) {
        meanX += static_cast<double>(i);
        meanY += values[i];
    }
    meanX /= count;
    meanY /= count;
    double sxx = 0;
    double sxy = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double dx = static_cast<double>(i) - meanX;
        sxx += dx * dx;
        sxy += dx * (values[i] - meanY);
    }
    const double slope = sxy / sxx;
    double squares = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double residual = values[i] - (meanY + slope * (static_cast<double>(i) - meanX));
        squares += residual * residual;
    }
    return std::sqrt(squares / count);
}

CallQuality JudgeCall(const std::vector<double>& normalised, bool positive) {
    // Needs at least 14 values: with 13 the curve's range would end at index 12, just like the
    // baseline's, and the comparison would say nothing.
    if (!positive || normalised.size() <= BaselineLast + 1)
        return CallQuality::None;
    const double noise = LineRmsResidual(normalised, BaselineFirst, BaselineLast);
    const double curve = LineRmsResidual(normalised, BaselineFirst, normalised.size() - 1);
    // With a noise of 0.5 the limit is 3.2: a curve residual of 3.0 is flagged, one of exactly 3.2
    // is ok.
    return curve < DriftNoiseUnits * noise ? CallQuality::Flagged : CallQuality::Ok;
}

const char* QualityText(CallQuality quality) {
    switch (quality) {
    case CallQuality::Ok:
        return "ok";
    case CallQuality::Flagged:
        return "flagged";
    case CallQuality::None:
        break;
    }
    return "";
}

} // namespace tavrion
