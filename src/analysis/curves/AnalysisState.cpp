/*
 * Holds the curve window's scale presets, the reset of its analysis state and the Ct sum, with
 * well counts clamped so that loops stay within the tables.
 */
#include "analysis/curves/AnalysisState.h"

#include <algorithm>
#include <cmath>

namespace tavrion {

void EnterRawMode(CurveDisplayScales& scales) {
    scales = {1.0F, 0.0F, false};
}

void LeaveRawMode(CurveDisplayScales& scales) {
    scales = {};
}

float ThresholdRootOf(float fraction) {
    // A fraction of 0.2 gives sqrt(5 - 1) = 2. The fraction must lie above 0 and not exceed 1, or
    // the root is not a finite number.
    return std::sqrt(1.0F / fraction - 1.0F);
}

int AnalysedWells(int nWells) {
    return std::clamp(nWells, 0, CurveWells);
}

void ResetAnalysis(AnalysisState& state, const ThresholdFractions& fractions, int nWells) {
    for (auto& channel : state.ctTable)
        std::fill_n(channel.begin(), AnalysedWells(nWells), 0.0);
    // The fits of all 16 wells are reset, whatever nWells is.
    for (auto& well : state.sigmoidFit)
        well.fill(SigmoidParameters{});
    for (int c = 0; c < CurveChannels; ++c)
        state.thresholdRoot[c] = ThresholdRootOf(fractions[c]);
}

double CtSum(const CtTable& table, int nWells) {
    double sum = 0;
    for (const auto& channel : table)
        for (int w = 0; w < AnalysedWells(nWells); ++w)
            sum += channel[w];
    return sum;
}

} // namespace tavrion
