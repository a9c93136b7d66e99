#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "analysis/curves/LaneGradients.h"

namespace tavrion {

// Several curves fitted at once, one per lane of the processor's 256-bit vectors. Each lane
// performs the plain loop's operations in the plain loop's order (same summation over the
// points, same formulas, same gates and clamp) with the vector form of the same exponential,
// so each fit ends exactly as the plain loop leaves it.

struct FitLane {
    const std::vector<double>* points;
    SigmoidParameters* fit;
};

// Whether this processor has the instructions the lanes use (AVX).
bool FitLanesAvailable();

// What RunFitIterations does to each lane's fit, for up to LaneCount lanes at once. Only
// when FitLanesAvailable().
void RunFitIterationsInLanes(std::span<const FitLane> lanes, int iterations);

} // namespace tavrion
