#pragma once

#include <vector>

namespace tavrion {

// A second look at a positive call, which has no amplitude floor of its own: a curve that never
// leaves a straight line by more than a few noise units is slow drift (an empty well, a
// no-template control), not amplification.
enum class CallQuality {
    None,    // a negative call: nothing to judge
    Ok,      // the curve bends well away from a straight line
    Flagged, // the curve stays within a few noise units of a straight line
};

// Judges a call on its normalised values (each divided by its capture's integration-time
// factor). The noise is the RMS residual of the straight line through values 3 .. 12; the
// curve's is that of the straight line through values 3 .. n - 1. Both scale with the values,
// so the judgement does not depend on gain or integration time.
CallQuality JudgeCall(const std::vector<double>& normalised, bool positive);

// RMS residual of the least-squares straight line through (i, values[i]), i = first .. last.
double LineRmsResidual(const std::vector<double>& values, std::size_t first, std::size_t last);

// "ok", "flagged", or empty for a negative call.
const char* QualityText(CallQuality quality);

} // namespace tavrion
