#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrion {

// A standard's known quantity and the Ct it gave.
struct StandardPoint {
    double quantity = 0;
    double ct = 0;
};

// Ct against log10(quantity) by least squares: Ct = slope * log10(quantity) + intercept. Standards
// that give no line leave its numbers not numbers (NoLine), as the exports and the archive show
// them empty.
struct StandardCurve {
    int standards = 0;
    double slope = 0;
    double intercept = 0;
    double rSquared = 0;
    double efficiency = 0; // 10^(-1/slope) - 1: 1.0 when every cycle doubles the product
};

// The customary bounds of a standard curve: a line that explains the standards (R² at least
// 0.98), which it needs to quantify, and an efficiency between 90 and 110 %. Validated assays
// run at 86-90 % too, so an efficiency outside marks the curve and its quantities instead of
// withholding them.
inline constexpr double LowestUsableRSquared = 0.98;
inline constexpr double LowestUsableEfficiency = 0.90;
inline constexpr double HighestUsableEfficiency = 1.10;

struct StandardCurveLimits {
    double lowestRSquared = LowestUsableRSquared;
    double lowestEfficiency = LowestUsableEfficiency;   // 1.0 = 100 %
    double highestEfficiency = HighestUsableEfficiency; // 1.0 = 100 %
};

// The curve through the standards; nothing with fewer than three different quantities or a
// flat line, which could not tell one quantity from another, and then `why` says which.
std::optional<StandardCurve> FitStandardCurve(const std::vector<StandardPoint>& points,
                                              std::string* why = nullptr);

// The curve of `standards` standards that give no line.
StandardCurve NoLine(int standards);
bool HasLine(const StandardCurve& curve);

// Why the curve must not quantify, e.g. "R² below 0.98" or a slope that is not negative; empty
// when it may.
std::string UnusableReason(const StandardCurve& curve, const StandardCurveLimits& limits);

// What marks the curve's quantities, "efficiency 87 % outside 90-110 %"; empty when its
// efficiency is within the limits.
std::string EfficiencyCaution(const StandardCurve& curve, const StandardCurveLimits& limits);

// The quantity that gives `ct` on the curve.
double QuantityAt(const StandardCurve& curve, double ct);

} // namespace tavrion
