#pragma once

#include <cstddef>
#include <vector>

#include "analysis/curves/AnalysisState.h"

namespace tavrion {

// The parts of one fitting iteration that do not depend on how the points' terms are summed,
// shared by the plain loop and the one that fits several curves at once.

// Points 0 .. 2 lie in the baseline and take no part in the fit.
inline constexpr std::size_t FirstFitPoint = 3;

// The gradient of the squared residuals, already scaled by the learning rate.
struct FitGradient {
    double A = 0;
    double k = 0;
    double x0 = 0;
};

// One past the last point that takes part; FirstFitPoint (no point) when fewer than four
// would, so their sums stay zero.
std::size_t FitPointsEnd(const std::vector<double>& points);

// The step size for the iteration after `count` iterations; smaller as the fit settles and for
// a tall curve.
double LearningRate(const std::vector<double>& points, int count);

// Momentum, the parameters' gates, the step, the slope's clamp and the count.
void TakeStep(SigmoidParameters& fit, FitGradient& velocity, const FitGradient& gradient);

} // namespace tavrion
