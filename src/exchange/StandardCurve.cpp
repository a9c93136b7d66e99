/*
 * Fits a line of Ct against log10(quantity) to the standards, judges it and reads quantities off
 * it. FitStandardCurve returns a curve or gives its reason through why. NoLine makes a curve of
 * NaNs, which HasLine recognises and which UnusableReason and EfficiencyCaution both report as out
 * of bounds.
 */
#include "exchange/StandardCurve.h"

#include <cmath>
#include <limits>
#include <set>

#include "common/NumberText.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

constexpr std::size_t FewestQuantities = 3;

void AddReason(std::string& reasons, const std::string& reason) {
    reasons += (reasons.empty() ? "" : "; ") + reason;
}

std::optional<StandardCurve> NoCurve(std::string* why, const std::string& reason) {
    if (why != nullptr)
        *why = reason;
    return std::nullopt;
}

} // namespace

std::optional<StandardCurve> FitStandardCurve(const std::vector<StandardPoint>& points,
                                              std::string* why) {
    // Replicates of one quantity count once here, though each of them weighs in the fit below: 10,
    // 10 and 100 are two quantities and give no curve.
    std::set<double> quantities;
    for (const StandardPoint& point : points)
        quantities.insert(point.quantity);
    if (quantities.size() < FewestQuantities)
        return NoCurve(why, Format("%zu standard quantit%s called positive; a curve needs %zu",
                                   quantities.size(), quantities.size() == 1 ? "y" : "ies",
                                   FewestQuantities));
    const double count = static_cast<double>(points.size());
    double meanX = 0;
    double meanY = 0;
    for (const StandardPoint& point : points) {
        meanX += std::log10(point.quantity);
        meanY += point.ct;
    }
    meanX /= count;
    meanY /= count;
    double sxx = 0;
    double sxy = 0;
    double syy = 0;
    for (const StandardPoint& point : points) {
        const double dx = std::log10(point.quantity) - meanX;
        const double dy = point.ct - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // A zero slope would become a divisor in the efficiency and in QuantityAt.
    if (sxy == 0)
        return NoCurve(why, "the standards' Ct does not change with quantity");
    if (why != nullptr)
        why->clear();
    StandardCurve curve;
    curve.standards = static_cast<int>(points.size());
    // For quantities 10, 100 and 1000 with Ct 30, 26.7 and 23.4, sxx is 2 and sxy -6.6, so the
    // slope is -3.3, the intercept 33.3 and the efficiency 10^(1/3.3) - 1, about 1.01.
    curve.slope = sxy / sxx;
    curve.intercept = meanY - curve.slope * meanX;
    curve.rSquared = sxy * sxy / (sxx * syy);
    curve.efficiency = std::pow(10.0, -1.0 / curve.slope) - 1.0;
    return curve;
}

StandardCurve NoLine(int standards) {
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    return {standards, None, None, None, None};
}

bool HasLine(const StandardCurve& curve) {
    return std::isfinite(curve.slope);
}

std::string UnusableReason(const StandardCurve& curve, const StandardCurveLimits& limits) {
    std::string reasons;
    // Written so that a value that is not a number fails the test.
    if (!(curve.rSquared >= limits.lowestRSquared))
        AddReason(reasons, Format("R\u00b2 below %g", limits.lowestRSquared));
    if (!(curve.slope < 0))
        AddReason(reasons, "slope not negative");
    return reasons;
}

std::string EfficiencyCaution(const StandardCurve& curve, const StandardCurveLimits& limits) {
    // NaN fails both comparisons and so is marked; an infinite efficiency, as from a slope just
    // below zero, exceeds the upper limit. Either prints as off scale instead of a percentage.
    if (curve.efficiency >= limits.lowestEfficiency && curve.efficiency <= limits.highestEfficiency)
        return {};
    const std::string percent = std::isfinite(curve.efficiency)
                                    ? FixedOrExponentText(100.0 * curve.efficiency, 0) + " %"
                                    : std::string("off scale,");
    return Format("efficiency %s outside %g-%g %%", percent.c_str(),
                  100.0 * limits.lowestEfficiency, 100.0 * limits.highestEfficiency);
}

double QuantityAt(const StandardCurve& curve, double ct) {
    // Inverts the line: with slope -3.3 and intercept 33.3, Ct 30 gives 10^1, or 10.
    return std::pow(10.0, (ct - curve.intercept) / curve.slope);
}

} // namespace tavrion
