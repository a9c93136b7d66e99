#pragma once

#include <vector>

#include "analysis/curves/AnalysisState.h"

namespace tavrion {

// 100·A / (1 + e^(-k·(x - x0))).
double SigmoidValue(const SigmoidParameters& fit, double x);

// The points the fit follows: normalised values with the baseline of values 3 .. 12 removed,
// value 0 first pulled halfway towards it. Index i is the capture.
std::vector<double> FitData(const std::vector<double>& normalised);

// Momentum descent on the squared residuals of points 3 .. n-1, `iterations` times from rest;
// the parameters' gates and the slope's clamp keep the curve plausible.
void RunFitIterations(const std::vector<double>& points, SigmoidParameters& fit, int iterations);

// A display's share of the fit: a fresh fit starts at x0 = Ct + 4 with an amplitude from the
// last point and is due 700 iterations; the next display 250 more; after that (or without
// points) none. Returns the iterations due.
int BeginRefinement(const std::vector<double>& points, double thresholdCt, SigmoidParameters& fit);

// One display's refinement: a fresh fit starts at x0 = Ct + 4 with an amplitude from the last
// point and runs 700 iterations; the next display adds 250; after that the fit stays.
void RefineFit(const std::vector<double>& points, double thresholdCt, SigmoidParameters& fit);

// The cycle at which the fitted curve reaches the channel's threshold.
double FittedCt(const SigmoidParameters& fit, float thresholdRoot);

// A well and channel is positive when it has at least 20 values and a Ct of at least 4.
bool IsPositive(std::size_t valueCount, double ct);

} // namespace tavrion
