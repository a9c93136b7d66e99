#pragma once

#include <optional>
#include <vector>

namespace tavrion {

// A standard's known quantity and the Ct it gave.
struct StandardPoint {
    double quantity = 0;
    double ct = 0;
};

// Ct against log10(quantity) by least squares: Ct = slope * log10(quantity) + intercept.
struct StandardCurve {
    int standards = 0;
    double slope = 0;
    double intercept = 0;
    double rSquared = 0;
    double efficiency = 0; // 10^(-1/slope) - 1: 1.0 when every cycle doubles the product
};

// The curve through the standards; nothing with fewer than three different quantities or a
// flat line, which could not tell one quantity from another.
std::optional<StandardCurve> FitStandardCurve(const std::vector<StandardPoint>& points);

// The quantity that gives `ct` on the curve.
double QuantityAt(const StandardCurve& curve, double ct);

} // namespace tavrion
