/*
 * Holds the arithmetic of the integration-time calibration: the brightest well of the latest
 * capture, the next time derived from it, and the final pass decision. The functions keep no
 * state; the caller carries time and maximum from step to step.
 */
#include "acquisition/factory/CalibrationArithmetic.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/TextFormat.h"
#include "plate/WellSeries.h"

namespace tavrion {

namespace {

constexpr double MsPerCount = 0.0033;
constexpr double CeilingMs = 800.0;
constexpr int PassLowValue = 1000;
constexpr int PassHighValue = 3000;
constexpr float PassShortestMs = 3.0F;
constexpr float PassLongestMs = 400.0F;

// Truncated towards zero; a value beyond what an int holds (an imported file can hold any
// number) stops at the int's end.
int Truncated(double value) {
    // NaN passes through clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, double{INT_MIN}, double{INT_MAX}));
}

} // namespace

float NextCalibrationTime(float time, int maximum) {
    const double next = time + (CalibrationTargetValue - maximum) * MsPerCount;
    // At 100 ms a maximum of 1000 gives 100 + 1000 * 0.0033 = 103.3 ms; at 799 ms it would give
    // 802.3, so 800 is returned.
    return static_cast<float>(std::min(next, CeilingMs));
}

std::optional<int> LatestWellMaximum(const WellSeries& wells, int channel, int nWells) {
    // Well 0's list length defines which capture is the latest.
    const std::size_t n = wells.Values(channel, 0).size();
    if (n == 0)
        return std::nullopt;
    int maximum = Truncated(wells.Values(channel, 0)[n - 1]);
    for (int well = 1; well < std::min(nWells, WellSeries::Wells); ++well) {
        const WellSeries::List& values = wells.Values(channel, well);
        if (values.size() >= n && values[n - 1] > maximum)
            maximum = Truncated(values[n - 1]);
    }
    return maximum;
}

bool OpticalTestPasses(int maximum, float time) {
    return maximum > PassLowValue && maximum < PassHighValue && time > PassShortestMs &&
           time < PassLongestMs;
}

std::string CalibratedIntTimeText(float time) {
    return Format("%.1f", std::round(static_cast<double>(time)));
}

} // namespace tavrion
