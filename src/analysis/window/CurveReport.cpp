#include "analysis/window/CurveReport.h"

#include <algorithm>
#include <cmath>

#include "analysis/curves/SeriesPreparation.h"
#include "analysis/curves/SigmoidFit.h"
#include "analysis/melt/MeltCurve.h"
#include "analysis/window/CurveRefresh.h"
#include "analysis/window/SilentChart.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// A fit refines on the first two refreshes only; the bound stops a series that never settles.
constexpr int MostRefreshes = 10;

// Every well in use and every channel, as if all their boxes were checked.
CurveSelection EveryWellAndChannel(int nWells) {
    CurveSelection selection;
    std::fill_n(selection.wells.begin(), nWells, true);
    selection.channels.fill(true);
    return selection;
}

// A fit that diverged is no fit.
bool Fitted(const SigmoidParameters& fit) {
    return fit.count > 0 && std::isfinite(fit.A) && std::isfinite(fit.k) && std::isfinite(fit.x0);
}

CurveRow RowOf(const WellSeries& wells, const AnalysisState& state, int c, int w, bool melt) {
    CurveRow row;
    row.well = w + 1;
    row.channel = c + 1;
    row.values = wells.Values(c + 1, w).size();
    row.ct = std::isfinite(state.ctTable[c][w]) ? state.ctTable[c][w] : 0;
    if (Fitted(state.sigmoidFit[w][c]))
        row.fit = state.sigmoidFit[w][c];
    row.melt = melt;
    if (melt) {
        // A melt refresh keeps each curve's MT in the Ct table, and nothing for a curve
        // without a peak: that is the call.
        row.positive = row.ct != NoMeltTemperature;
        if (row.positive)
            row.mt = row.ct;
        return row;
    }
    const std::vector<double> normalised = NormalisedValues(wells, c, w);
    row.positive = IsPositive(normalised.size(), row.ct);
    row.quality = JudgeCall(normalised, row.positive);
    return row;
}

} // namespace

CurveRow AsReported(CurveRow row) {
    row.positive = row.positive && row.quality != CallQuality::Flagged;
    return row;
}

void RefreshUntilSettled(const std::function<void()>& refresh, const AnalysisState& state) {
    for (int round = 0; round < MostRefreshes; ++round) {
        const AnalysisState before = state;
        refresh();
        if (round > 0 && before.ctTable == state.ctTable && before.sigmoidFit == state.sigmoidFit)
            return;
    }
}

std::vector<CurveRow> AnalyseCurves(const WellSeries& wells, CurveReportSettings settings) {
    settings.nWells = AnalysedWells(settings.nWells);
    CurveDisplayScales scales;
    CurveOptions options;
    // Checking "Melt curve" stops aligning the baselines and checks "Raw mode".
    if (settings.melt) {
        options.meltMode = true;
        options.alignBase = false;
    }
    std::array<std::string, CurveChannels> boxes;
    for (int c = 0; c < CurveChannels; ++c)
        boxes[c] = Format("%3.1f", 100.0 * settings.thresholdFraction[c]);
    if (settings.logThreshold)
        boxes = *settings.logThreshold;

    CurveAnalysis analysis(wells, settings.nWells, settings.thresholdFraction, scales);
    analysis.Reset();
    CurveRefresh refresh(wells, analysis, scales);
    SilentChart chart;
    const CurveSelection selection = EveryWellAndChannel(settings.nWells);
    RefreshUntilSettled(
        [&] {
            refresh.Draw(chart, selection, {options, boxes, false});
        },
        analysis.State());

    std::vector<CurveRow> rows;
    for (int w = 0; w < settings.nWells; ++w)
        for (int c = 0; c < CurveChannels; ++c)
            if (!wells.Values(c + 1, w).empty())
                rows.push_back(RowOf(wells, analysis.State(), c, w, settings.melt));
    return rows;
}

} // namespace tavrion
