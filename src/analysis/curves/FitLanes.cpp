#include "analysis/curves/FitLanes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "analysis/curves/FitIteration.h"

namespace tavrion {

namespace {

// Every lane's points side by side; a lane shorter than the longest, or with too few points to
// take part, is masked out where it has none.
struct LanePoints {
    explicit LanePoints(std::span<const FitLane> lanes) {
        for (const FitLane& lane : lanes)
            end = std::max(end, FitPointsEnd(*lane.points));
        values.assign(end * LaneCount, 0.0);
        masks.assign(end * LaneCount, 0.0);
        exponentials.assign(end * LaneCount, 0.0);
        const double taken = std::bit_cast<double>(~std::uint64_t{0});
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const std::vector<double>& points = *lanes[l].points;
            for (std::size_t i = FirstFitPoint; i < FitPointsEnd(points); ++i) {
                values[i * LaneCount + l] = points[i];
                masks[i * LaneCount + l] = taken;
            }
        }
    }
    InterleavedPoints View() {
        return {values.data(), masks.data(), exponentials.data(), FirstFitPoint, end};
    }

    std::vector<double> values;
    std::vector<double> masks;
    std::vector<double> exponentials;
    std::size_t end = FirstFitPoint;
};

// Lanes without a curve keep the default parameters; their sums are zero and unused.
LaneParameters Parameters(std::span<const FitLane> lanes) {
    LaneParameters p{};
    const SigmoidParameters idle;
    for (std::size_t l = 0; l < LaneCount; ++l) {
        const SigmoidParameters& fit = l < lanes.size() ? *lanes[l].fit : idle;
        p.A[l] = fit.A;
        p.k[l] = fit.k;
        p.x0[l] = fit.x0;
        p.rate[l] = l < lanes.size() ? LearningRate(*lanes[l].points, fit.count) : 0.0;
    }
    return p;
}

} // namespace

bool FitLanesAvailable() {
    static const bool available = __builtin_cpu_supports("avx");
    return available;
}

void RunFitIterationsInLanes(std::span<const FitLane> lanes, int iterations) {
    lanes = lanes.first(std::min(lanes.size(), LaneCount));
    LanePoints points(lanes);
    std::array<FitGradient, LaneCount> velocity{};
    LaneSums sums;
    for (int n = 0; n < iterations; ++n) {
        SumLaneGradients(points.View(), Parameters(lanes), sums);
        for (std::size_t l = 0; l < lanes.size(); ++l)
            TakeStep(*lanes[l].fit, velocity[l], {sums.A[l], sums.k[l], sums.x0[l]});
    }
}

} // namespace tavrion
