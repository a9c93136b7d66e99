#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "plate/WellSeries.h"

namespace tavrion {

// The four "Log threshold" boxes: a percentage, or its log10 in log mode. Sets the entries,
// the fractions (kept within 0.01 .. 0.5) and their roots.
void ReadThresholds(const std::array<std::string, CurveChannels>& boxes, bool logScale,
                    AnalysisState& state, ThresholdFractions& fractions);

// The threshold Ct of one normalised series (at least 13 values): outliers from a quartic
// trend replaced, threshold above the baseline of values 3 .. 12; 0 when it never crosses or
// is already above at value 3. `countStep` is what one count of the well's sum comes to in the
// series (1 / the capture's integration-time factor): a baseline whose values are all equal in
// whole counts still varies by the rounding to counts, so its deviation is taken as at least
// that rounding's (step / sqrt(12)), and a dim curve above it is not hidden.
double ThresholdCtOf(std::vector<double> values, float fraction, double countStep = 1);

// Fills the Ct table once after each reset: only while every Ct is still 0 and neither the
// melt box nor the run's melt flag is set. Series with fewer than 13 values keep their Ct.
void ComputeThresholdCt(const WellSeries& wells, int nWells, const ThresholdFractions& fractions,
                        bool meltMode, bool meltRun, CtTable& table);

} // namespace tavrion
