#pragma once

#include <vector>

namespace tavrion {

// How far the peak of a melt curve's smoothed fall must stand out of the noise the smoothing
// leaves, in standard deviations of that noise. On the virtual plate, flat and no-template
// wells score at most 2.3 and its melts 44 or more, even over a ramp of one capture a degree;
// Gaussian noise alone stays below 9.
inline constexpr double MeltPeakNoiseMultiple = 12.0;

// Whether a melt curve's values (divided by their integration-time factors) fall through a
// peak. The fall is the values smoothed, differenced and smoothed again; its peak's height is
// its prominence, the height above the higher of the lowest points on either side, so that a
// fall that only steepens towards either end of the ramp is no peak. The noise of the values
// is estimated from the spread of their second differences, which a melt barely moves, and
// carried through the smoothing to the fall. The smoothing rounds the ends of a steady fall
// into a low hump, a third of its height, so a dye that dims fast for its noise can still pass.
bool HasMeltPeak(const std::vector<double>& values);

} // namespace tavrion
