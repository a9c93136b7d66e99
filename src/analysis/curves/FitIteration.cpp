/*
 * Turns a gradient into a parameter step, sets the learning rate and decides which points count;
 * the plain loop and the lane version both call these, so they stay in step.
 */
#include "analysis/curves/FitIteration.h"

#include <algorithm>

namespace tavrion {

namespace {

constexpr std::size_t MinimumFitPoints = 4;
constexpr double Momentum = 0.8;

// No further push beyond a parameter's plausible range.
double Gate(double value, double velocity, double low, double high) {
    return (value > high && velocity > 0) || (value < low && velocity < 0) ? 0.0 : velocity;
}

} // namespace

std::size_t FitPointsEnd(const std::vector<double>& points) {
    // Six points yield 3, an empty range; seven yield 7, so points 3 to 6 take part.
    return points.size() < FirstFitPoint + MinimumFitPoints ? FirstFitPoint : points.size();
}

double LearningRate(const std::vector<double>& points, int count) {
    double rate = count > 1000 ? 1.2e-8 : count > 600 ? 2.8e-8 : 8e-8;
    // A tall curve takes proportionally smaller steps.
    if (!points.empty() && points.back() > 50)
        rate = rate * 900 / points.back();
    return rate;
}

void TakeStep(SigmoidParameters& fit, FitGradient& velocity, const FitGradient& gradient) {
    velocity.A = Gate(fit.A, Momentum * velocity.A + gradient.A, 0, 300);
    velocity.k = Gate(fit.k, Momentum * velocity.k + gradient.k, 0.2, 0.65);
    velocity.x0 = Gate(fit.x0, Momentum * velocity.x0 + gradient.x0, 10, 50);
    fit.A += velocity.A;
    // The gate may let one step overshoot; k alone is also bounded hard, so it stays positive for
    // FittedCt's division.
    fit.k = std::clamp(fit.k + velocity.k, 0.15, 0.7);
    fit.x0 += velocity.x0;
    ++fit.count;
}

} // namespace tavrion
