/*
 * Refines many sigmoid fits in parallel. Each fit is seeded and its iteration count found in one
 * serial pass. Fits with equal counts are then cut into batches no wider than the lanes, and the
 * batches are shared across the cores.
 */
#include "analysis/curves/FitBatch.h"

#include <algorithm>
#include <functional>
#include <map>

#include "analysis/curves/FitLanes.h"
#include "analysis/curves/SigmoidFit.h"
#include "common/ShareAcrossCores.h"

namespace tavrion {

namespace {

struct Batch {
    // Views a list held by RefineFits' map, which must stay unchanged until the batches have run.
    std::span<const FitLane> lanes;
    int iterations;
};

void RunBatch(const Batch& batch) {
    if (LaneWidth() > 0)
        RunFitIterationsInLanes(batch.lanes, batch.iterations, LaneWidth());
    else
        for (const FitLane& lane : batch.lanes)
            RunFitIterations(*lane.points, *lane.fit, batch.iterations);
}

} // namespace

void RefineFits(std::span<const FitTask> tasks) {
    // Fits due the same number of iterations share lanes; the longest go first, so the cores
    // finish together.
    std::map<int, std::vector<FitLane>, std::greater<>> due;
    for (const FitTask& task : tasks)
        if (const int iterations = BeginRefinement(*task.points, task.thresholdCt, *task.fit))
            due[iterations].push_back({task.points, task.fit});
    std::vector<Batch> batches;
    // Ten fits due 700 iterations make batches of 8 and 2 at width 8; without lanes the width is
    // 1, as a step of 0 would never advance.
    const std::size_t width = std::max<std::size_t>(LaneWidth(), 1);
    for (const auto& [iterations, lanes] : due)
        for (std::size_t first = 0; first < lanes.size(); first += width)
            batches.push_back(
                {std::span(lanes).subspan(first, std::min(width, lanes.size() - first)),
                 iterations});
    ShareAcrossCores(batches.size(), [&](std::size_t b) { RunBatch(batches[b]); });
}

} // namespace tavrion
