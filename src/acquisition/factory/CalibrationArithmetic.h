#pragma once

#include <optional>
#include <string>

namespace tavrion {

class WellSeries;

// Each calibration step moves a channel's integration time so that its largest well value
// heads for this.
inline constexpr int CalibrationTargetValue = 2000;
inline constexpr int CalibrationSteps = 16;

// The channel's next calibration time: 3.3 ms more per 1000 below the target (less above it),
// never above 800 ms.
float NextCalibrationTime(float time, int maximum);

// The largest value of the latest capture over wells 0 .. nWells - 1 of `channel`, truncated;
// nothing when the channel holds no capture yet. A well whose list is shorter than well 0's
// has no value of that capture.
std::optional<int> LatestWellMaximum(const WellSeries& wells, int channel, int nWells);

// The optical system passes when channel 1 ended between 1000 and 3000 at a time between 3
// and 400 ms, all limits excluded.
bool OpticalTestPasses(int maximum, float time);

// The integration time the calibration leaves in the channel's box: whole milliseconds, halves
// rounded away from zero, as "%.1f".
std::string CalibratedIntTimeText(float time);

} // namespace tavrion
