/*
 * Runs the sigmoid descent for up to eight curves in lockstep. The curves' points are interleaved
 * once; then each iteration gathers the current parameters into arrays, has the kernel sum one
 * gradient per lane and steps each fit on its own. Between iterations the fits themselves hold the
 * parameters, while the velocities live only for the call.
 */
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
    LanePoints(std::span<const FitLane> lanes, std::size_t width) {
        for (const FitLane& lane : lanes)
            end = std::max(end, FitPointsEnd(*lane.points));
        values.assign(end * width, 0.0);
        masks.assign(end * width, 0.0);
        exponentials.assign(end * width, 0.0);
        // This bit pattern is a NaN when read as a number; the kernel only ANDs it with the terms,
        // so it must stay out of arithmetic.
        const double taken = std::bit_cast<double>(~std::uint64_t{0});
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const std::vector<double>& points = *lanes[l].points;
            for (std::size_t i = FirstFitPoint; i < FitPointsEnd(points); ++i) {
                // At width 4, point 3 of lane 1 lands at 3 * 4 + 1 = 13.
                values[i * width + l] = points[i];
                masks[i * width + l] = taken;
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
    for (std::size_t l = 0; l < MaxLanes; ++l) {
        const SigmoidParameters& fit = l < lanes.size() ? *lanes[l].fit : idle;
        p.A[l] = fit.A;
        p.k[l] = fit.k;
        p.x0[l] = fit.x0;
        // Looked up anew for each iteration, because fit.count grows with every step and picks the
        // rate.
        p.rate[l] = l < lanes.size() ? LearningRate(*lanes[l].points, fit.count) : 0.0;
    }
    return p;
}

} // namespace

std::size_t LaneWidth() {
    static const std::size_t width = __builtin_cpu_supports("avx512f") ? 8
                                     : __builtin_cpu_supports("avx")   ? 4
                                                                       : 0;
    return width;
}

void RunFitIterationsInLanes(std::span<const FitLane> lanes, int iterations, std::size_t width) {
    const auto sum = width == 8 ? SumLaneGradients8 : SumLaneGradients4;
    lanes = lanes.first(std::min(lanes.size(), width));
    LanePoints points(lanes, width);
    std::array<FitGradient, MaxLanes> velocity{};
    LaneSums sums;
    for (int n = 0; n < iterations; ++n) {
        sum(points.View(), Parameters(lanes), sums);
        // Only occupied lanes are stepped; a curve with too few points still comes here, with zero
        // sums, and its count rises.
        for (std::size_t l = 0; l < lanes.size(); ++l)
            TakeStep(*lanes[l].fit, velocity[l], {sums.A[l], sums.k[l], sums.x0[l]});
    }
}

} // namespace tavrion
