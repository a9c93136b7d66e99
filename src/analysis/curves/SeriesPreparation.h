#pragma once

#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "plate/WellSeries.h"

namespace tavrion {

// Channel 0-3 and well 0-15 of the run's data, divided by the channel's integration-time
// factor of each capture (a value without a factor, as a damaged file may give, stays as it is).
std::vector<double> NormalisedValues(const WellSeries& wells, int channel, int well);

// Sum of values 3 .. 12, the baseline window (as many of them as exist).
double BaselineWindowSum(const std::vector<double>& values);

// Entries of the first non-empty list among well 0 of channels 0, 1, 2 and 3; 0 when none.
int PointCount(const WellSeries& wells);

// The amplification series of one well as drawn; empty when it has fewer than 3 values (not
// drawn). Raises yMaximum to the series' largest normalised value.
std::vector<double> PrepareSeries(const WellSeries& wells, int channel, int well,
                                  const CurveOptions& options, const CurveDisplayScales& scales,
                                  double& yMaximum);

// The display values of a fitted curve: the model plus a weighted share of each residual.
std::vector<double> FittedDisplayValues(const WellSeries& wells, int channel, int well,
                                        const SigmoidParameters& fit, const CurveOptions& options,
                                        const CurveDisplayScales& scales, double& yMaximum);

struct ValueRange {
    double minimum = 0;
    double maximum = 0;
};
ValueRange ValueAxisRange(const CurveOptions& options, int pointCount, double yMaximum);

} // namespace tavrion
