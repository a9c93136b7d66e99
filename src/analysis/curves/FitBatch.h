#pragma once

#include <span>
#include <vector>

#include "analysis/curves/AnalysisState.h"

namespace tavrion {

// One curve's share of a refresh: its fit points, its threshold Ct and the fit to refine.
struct FitTask {
    const std::vector<double>* points;
    double thresholdCt;
    SigmoidParameters* fit;
};

// Refines every task's fit as RefineFit does, several curves at once on every core. The
// results agree with RefineFit's to far better than 1e-9 (only the exponential's last bit may
// differ); fits that share nothing are all that run side by side.
void RefineFits(std::span<const FitTask> tasks);

} // namespace tavrion
