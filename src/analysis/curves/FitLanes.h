#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "analysis/curves/LaneGradients.h"

namespace tavrion {

// Several curves fitted at once, one per lane of the processor's vector registers. Each lane
// performs the plain loop's operations in the plain loop's order (same summation over the
// points, same formulas, same gates and clamp) with the vector form of the same exponential,
// so each fit ends exactly as the plain loop leaves it.

struct FitLane {
    const std::vector<double>* points;
    SigmoidParameters* fit;
};

// What RunFitIterations does to each lane's fit, for up to `width` lanes at once: 8 when
// LaneWidth() is 8, 4 when it is 4 or 8.
void RunFitIterationsInLanes(std::span<const FitLane> lanes, int iterations, std::size_t width);

} // namespace tavrion
