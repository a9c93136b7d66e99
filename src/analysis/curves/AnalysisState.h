#pragma once

#include <array>
#include <vector>

#include "plate/ThresholdFraction.h"

namespace tavrion {

inline constexpr int CurveChannels = 4;
inline constexpr int CurveWells = 16;

// The three parameters of a well's fitted sigmoid 100·A / (1 + e^(-k·(x - x0))) and how many
// fitting iterations have refined them since the last reset.
struct SigmoidParameters {
    double A = 15.0;
    double k = 0.3;
    double x0 = 25.0;
    int count = 0;
    bool operator==(const SigmoidParameters&) const = default;
};

// Per channel (0-3, FAM .. CY5) and well (0-15).
using CtTable = std::array<std::array<double, CurveWells>, CurveChannels>;
using SigmoidFit = std::array<std::array<SigmoidParameters, CurveChannels>, CurveWells>;
using ThresholdRoot = std::array<float, CurveChannels>;
using ThresholdEntry = std::array<float, CurveChannels>;

// How prepared values and fitted curves are scaled; program-wide, so a curve window reopened
// after closing in raw mode keeps the raw scales.
struct CurveDisplayScales {
    float DisplayScale = 0.06F;
    float ResidualScale = 0.06F;
    bool FittedDisplay = true;
};
void EnterRawMode(CurveDisplayScales& scales);
void LeaveRawMode(CurveDisplayScales& scales);

// The curve window's option boxes.
struct CurveOptions {
    bool alignBase = true;
    bool logScale = false;
    bool normalize = true;
    bool meltMode = false;
};

// What the curve window keeps between refreshes.
struct AnalysisState {
    CtTable ctTable{};
    SigmoidFit sigmoidFit{};
    ThresholdEntry thresholdEntry{};
    ThresholdRoot thresholdRoot{};
    int pointCount = 0;
    double yMaximum = 0;
    std::vector<double> xValues;
};

float ThresholdRootOf(float fraction);
void ResetAnalysis(AnalysisState& state, const ThresholdFractions& fractions, int nWells);
// Sum of the Ct values of wells 0 .. nWells - 1 over the four channels.
double CtSum(const CtTable& table, int nWells);
// Wells 0 .. nWells - 1, nWells kept within 0 .. 16.
int AnalysedWells(int nWells);

} // namespace tavrion
