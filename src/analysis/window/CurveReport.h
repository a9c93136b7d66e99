#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/curves/CallQuality.h"
#include "analysis/curves/CurveAnalysis.h"
#include "plate/WellSeries.h"

namespace tavrion {

// What the curve window is set to before its refreshes.
struct CurveReportSettings {
    int nWells = WellSeries::Wells;
    ThresholdFractions thresholdFraction = DefaultThresholdFractions;
    bool melt = false; // "Melt curve" checked
    // The "Log threshold" boxes as typed; nothing leaves them as the window shows them.
    std::optional<std::array<std::string, CurveChannels>> logThreshold;
};

// One well (1-16) and channel (1-4) as the window shows it once its refreshes change nothing.
struct CurveRow {
    int well = 0;
    int channel = 0;
    std::size_t values = 0;
    double ct = 0;
    bool positive = false;
    std::optional<SigmoidParameters> fit;    // fitted curves only
    std::optional<double> mt;                // melt curves only
    bool melt = false;                       // a row of a melt run: no Ct, no quantity
    CallQuality quality = CallQuality::None; // positive amplification calls only
};

// The row as the exports report it: a call the quality check flags counts as negative, so it
// has no Ct; its quality still says why.
CurveRow AsReported(CurveRow row);

// Runs `refresh` until the Ct table and the fits of `state` stay put.
void RefreshUntilSettled(const std::function<void()>& refresh, const AnalysisState& state);

// Refreshes the analysis of every well and channel until the Ct table and the fits stay put,
// and returns the wells and channels that have values, wells then channels in order.
std::vector<CurveRow> AnalyseCurves(const WellSeries& wells, CurveReportSettings settings);

} // namespace tavrion
