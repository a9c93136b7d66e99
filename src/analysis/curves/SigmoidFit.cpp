#include "analysis/curves/SigmoidFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "analysis/curves/SeriesPreparation.h"

namespace tavrion {

namespace {

constexpr std::size_t FirstFitPoint = 3;
constexpr std::size_t MinimumFitPoints = 4;
constexpr int FirstIterations = 700;
constexpr int FurtherIterations = 250;
constexpr int SettledCount = 899;
constexpr double Momentum = 0.8;

struct Gradient {
    double A = 0;
    double k = 0;
    double x0 = 0;
};

double LearningRate(const std::vector<double>& points, int count) {
    double rate = count > 1000 ? 1.2e-8 : count > 600 ? 2.8e-8 : 8e-8;
    // A tall curve takes proportionally smaller steps.
    if (!points.empty() && points.back() > 50)
        rate = rate * 900 / points.back();
    return rate;
}

Gradient Descent(const std::vector<double>& points, const SigmoidParameters& fit, double rate) {
    Gradient g;
    if (points.size() < FirstFitPoint + MinimumFitPoints)
        return g;
    for (std::size_t i = FirstFitPoint; i < points.size(); ++i) {
        const double d = static_cast<double>(i) - fit.x0;
        const double t = std::exp(-fit.k * d);
        const double residual = points[i] - 100 * fit.A / (1 + t);
        const double squared = (1 + t) * (1 + t);
        g.A += rate * residual * 100 / (1 + t);
        g.k += 0.5 * rate * residual * 100 * fit.A * t * d / squared;
        g.x0 += rate * residual * (-100 * fit.A * t * fit.k) / squared;
    }
    return g;
}

// No further push beyond a parameter's plausible range.
double Gate(double value, double velocity, double low, double high) {
    return (value > high && velocity > 0) || (value < low && velocity < 0) ? 0.0 : velocity;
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
    Gradient velocity;
    for (int n = 0; n < iterations; ++n) {
        const Gradient g = Descent(points, fit, LearningRate(points, fit.count));
        velocity.A = Gate(fit.A, Momentum * velocity.A + g.A, 0, 300);
        velocity.k = Gate(fit.k, Momentum * velocity.k + g.k, 0.2, 0.65);
        velocity.x0 = Gate(fit.x0, Momentum * velocity.x0 + g.x0, 10, 50);
        fit.A += velocity.A;
        fit.k = std::clamp(fit.k + velocity.k, 0.15, 0.7);
        fit.x0 += velocity.x0;
        ++fit.count;
    }
}

void RefineFit(const std::vector<double>& points, double thresholdCt, SigmoidParameters& fit) {
    if (points.empty())
        return;
    if (fit.count == 0) {
        fit.x0 = thresholdCt + 4;
        fit.A = points.back() / 130;
        // A crossing near the end of the run has not reached its plateau yet.
        if (static_cast<double>(points.size()) - std::floor(thresholdCt) < 4)
            fit.A *= 1.5;
        RunFitIterations(points, fit, FirstIterations);
    } else if (fit.count <= SettledCount) {
        RunFitIterations(points, fit, FurtherIterations);
    }
}

double FittedCt(const SigmoidParameters& fit, float thresholdRoot) {
    return fit.x0 - thresholdRoot / fit.k;
}

bool IsPositive(std::size_t valueCount, double ct) {
    return valueCount >= 20 && ct >= 4;
}

} // namespace tavrion
