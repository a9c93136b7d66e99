/*
 * Fits a sigmoid to a curve by momentum descent and reads a cycle off it. FitData prepares the
 * points, BeginRefinement seeds a fresh fit and says how many iterations are due, and
 * RunFitIterations carries them out. The fit's count, raised by each step, ties them together: it
 * selects the learning rate and the refinement stage.
 */
#include "analysis/curves/SigmoidFit.h"

#include <cmath>
#include <cstddef>

#include <sleef.h>

#include "analysis/curves/FitIteration.h"
#include "analysis/curves/SeriesPreparation.h"

namespace tavrion {

namespace {

constexpr int FirstIterations = 700;
constexpr int FurtherIterations = 250;
// After the first 700 the count is still within 899, so 250 more are due; at 950 the fit is
// settled.
constexpr int SettledCount = 899;

// The fit's exponential: SLEEF's, whose scalar and 4-lane (AVX) forms give the same bits, so a
// fit run in the lanes follows exactly the same path. Some fits hinge on the last bit.
double FitExp(double x) {
    return Sleef_expd1_u10purec(x);
}

FitGradient Descent(const std::vector<double>& points, const SigmoidParameters& fit, double rate) {
    FitGradient g;
    for (std::size_t i = FirstFitPoint; i < FitPointsEnd(points); ++i) {
        const double d = static_cast<double>(i) - fit.x0;
        const double t = FitExp(-fit.k * d);
        const double residual = points[i] - 100 * fit.A / (1 + t);
        const double squared = (1 + t) * (1 + t);
        // Each term is the residual times the model's derivative (halved for k), so the sums are
        // added to the parameters, not subtracted. Keep the grouping as in the lane kernel's
        // SumGradients, since another order can change the last bits.
        g.A += rate * residual * 100 / (1 + t);
        g.k += 0.5 * rate * residual * 100 * fit.A * t * d / squared;
        g.x0 += rate * residual * (-100 * fit.A * t * fit.k) / squared;
    }
    return g;
}

} // namespace

double SigmoidValue(const SigmoidParameters& fit, double x) {
    return 100 * fit.A / (1 + std::exp(-fit.k * (x - fit.x0)));
}

std::vector<double> FitData(const std::vector<double>& normalised) {
    std::vector<double> points = normalised;
    if (points.empty())
        return points;
    const double baseline = BaselineWindowSum(points) / 10;
    points[0] = (points[0] + baseline) / 2;
    for (double& p : points)
        p -= baseline;
    return points;
}

void RunFitIterations(const std::vector<double>& points, SigmoidParameters& fit, int iterations) {
    // Velocity starts at zero in each call, so 700 and then 250 iterations are not the same as 950
    // at once.
    FitGradient velocity;
    for (int n = 0; n < iterations; ++n)
        TakeStep(fit, velocity, Descent(points, fit, LearningRate(points, fit.count)));
}

int BeginRefinement(const std::vector<double>& points, double thresholdCt, SigmoidParameters& fit) {
    if (points.empty())
        return 0;
    if (fit.count == 0) {
        fit.x0 = thresholdCt + 4;
        // A last point of 1300 gives A = 10, a plateau of 1000; with 40 points and a Ct of 37.2,
        // 40 - 37 = 3 raises A to 15.
        fit.A = points.back() / 130;
        // A crossing near the end of the run has not reached its plateau yet.
        if (static_cast<double>(points.size()) - std::floor(thresholdCt) < 4)
            fit.A *= 1.5;
        return FirstIterations;
    }
    return fit.count <= SettledCount ? FurtherIterations : 0;
}

void RefineFit(const std::vector<double>& points, double thresholdCt, SigmoidParameters& fit) {
    RunFitIterations(points, fit, BeginRefinement(points, thresholdCt, fit));
}

double FittedCt(const SigmoidParameters& fit, float thresholdRoot) {
    // The root fixes a share of the curve's own plateau, 1 / (1 + e^root): x0 = 28, k = 0.5 and
    // root 2 give cycle 24, at about 12% of it.
    return fit.x0 - thresholdRoot / fit.k;
}

bool IsPositive(std::size_t valueCount, double ct) {
    return valueCount >= 20 && ct >= 4;
}

} // namespace tavrion
