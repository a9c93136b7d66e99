/*
 * Computes Ct values, fits and melt temperatures without a window by repeating the window's
 * refresh on a silent chart until the results stop changing. AnalyseCurves turns the settings into
 * the options and threshold texts a refresh reads, then keeps one CurveAnalysis across the passes,
 * because each pass builds on the state the previous one left. The rows are read from that final
 * state.
 */
#include "cli/CurveReport.h"

#include <algorithm>
#include <cmath>

#include "analysis/curves/CurveStyle.h"
#include "analysis/curves/SeriesPreparation.h"
#include "analysis/curves/SigmoidFit.h"
#include "analysis/melt/MeltCurve.h"
#include "cli/SilentChart.h"
#include "common/TextFormat.h"

namespace tavrion {

namespace {

// Below this many captures the window draws and analyses nothing.
constexpr int DrawnPoints = 3;
// A fit refines on the first two refreshes only; the bound stops a series that never settles.
constexpr int MostRefreshes = 10;
constexpr ChannelSelection EveryChannel{true, true, true, true};

// Holds references only, so the wells, boxes and options must outlive every refresh that uses it.
struct RefreshInputs {
    const WellSeries& wells;
    int nWells;
    const std::array<std::string, CurveChannels>& boxes;
    const CurveOptions& options;
};

// One press of "Refresh" with every well and channel checked.
void Refresh(CurveAnalysis& analysis, const RefreshInputs& in, Chart& chart) {
    if (analysis.BeginRefresh() < DrawnPoints)
        return;
    // The order matters: thresholds are read before the Ct values are computed from them, and
    // series are prepared before the wells are fitted.
    analysis.ReadThresholds(in.boxes, in.options);
    analysis.ComputeThresholdCt(in.options, false);
    for (int c = 0; c < CurveChannels; ++c)
        for (int w = 0; w < in.nWells; ++w)
            if (in.wells.Values(c + 1, w).size() >= DrawnPoints)
                analysis.PrepareSeries(c, w, in.options);
    for (int w = 0; w < in.nWells; ++w) {
        if (!in.options.meltMode) {
            analysis.FitAndLabel(chart, w, EveryChannel, in.options);
            continue;
        }
        for (int c = 0; c < CurveChannels; ++c)
            MeltCurve(in.wells, c, w, {DyeName(c), CurveColour(w, c)},
                      {analysis.CtCell(c, w), analysis.YMaximum()}, chart);
    }
}

// Compares exactly, with no tolerance, so the smallest change in a fit parameter or Ct value
// counts as a new result.
bool SameResults(const AnalysisState& a, const AnalysisState& b) {
    const auto sameFit = [](const SigmoidParameters& x, const SigmoidParameters& y) {
        return x.A == y.A && x.k == y.k && x.x0 == y.x0 && x.count == y.count;
    };
    for (int w = 0; w < CurveWells; ++w)
        if (!std::equal(a.sigmoidFit[w].begin(), a.sigmoidFit[w].end(), b.sigmoidFit[w].begin(),
                        sameFit))
            return false;
    return a.ctTable == b.ctTable;
}

// Takes zero-based indices and reports one-based numbers. WellSeries::Values also wants the
// channel from one but the well from zero, whereas the state's tables count both from zero, with
// Ct as [channel][well] and fits as [well][channel].
CurveRow RowOf(const WellSeries& wells, const AnalysisState& state, int c, int w, bool melt) {
    CurveRow row;
    row.well = w + 1;
    row.channel = c + 1;
    row.values = wells.Values(c + 1, w).size();
    row.ct = state.ctTable[c][w];
    row.positive = IsPositive(NormalisedValues(wells, c, w).size(), row.ct);
    // Without a fit, row.fit keeps its initial value.
    if (state.sigmoidFit[w][c].count > 0)
        row.fit = state.sigmoidFit[w][c];
    if (melt)
        row.mt = row.ct; // a melt refresh keeps each curve's MT in the Ct table
    return row;
}

} // namespace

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
    // The analysis takes thresholds as text with one decimal: a fraction of 0.1 becomes "10.0",
    // and 0.1234 becomes "12.3". Log thresholds, when given, replace all of these texts.
    for (int c = 0; c < CurveChannels; ++c)
        boxes[c] = Format("%3.1f", 100.0 * settings.thresholdFraction[c]);
    if (settings.logThreshold)
        boxes = *settings.logThreshold;

    CurveAnalysis analysis(wells, settings.nWells, settings.thresholdFraction, scales);
    analysis.Reset();
    SilentChart chart;
    const RefreshInputs inputs{wells, settings.nWells, boxes, options};
    for (int refresh = 0; refresh < MostRefreshes; ++refresh) {
        // This must be a copy, since the refresh changes the analysis's own state and the
        // comparison needs the earlier one.
        const AnalysisState before = analysis.State();
        Refresh(analysis, inputs, chart);
        // The first pass never ends the loop, so there are at least two refreshes, even when the
        // first changes nothing.
        if (refresh > 0 && SameResults(before, analysis.State()))
            break;
    }

    // Rows come out well by well, with channels in order inside each well; a channel without
    // values gets no row.
    std::vector<CurveRow> rows;
    for (int w = 0; w < settings.nWells; ++w)
        for (int c = 0; c < CurveChannels; ++c)
            if (!wells.Values(c + 1, w).empty())
                rows.push_back(RowOf(wells, analysis.State(), c, w, settings.melt));
    return rows;
}

} // namespace tavrion
