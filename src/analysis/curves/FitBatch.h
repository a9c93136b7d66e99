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

// Refines every task's fit as RefineFit does, several curves at once on every core, with
// RefineFit's results bit for bit. The tasks' fits must be distinct.
void RefineFits(std::span<const FitTask> tasks);

} // namespace tavrion
