/*
 * Carries one refresh of the curve window from threshold Ct values through sigmoid fits to drawn
 * curves and markers. The steps share state_: the Ct table decides which curves count as positive,
 * fitting may replace a Ct in it, and the markers read the result, so they must come after the
 * fits. FitWells can refine fits early and notes them in fittedAhead_, which keeps FitChannel from
 * refining them a second time. The well count and fractions are held by reference and read afresh
 * on each call.
 */
#include "analysis/curves/CurveAnalysis.h"

#include <numeric>
#include <utility>

#include "analysis/curves/CurveStyle.h"
#include "analysis/curves/FitBatch.h"
#include "analysis/curves/SigmoidFit.h"
#include "analysis/curves/ThresholdCt.h"

namespace tavrion {

namespace {

constexpr double MarkedCt = 5;
constexpr double AnalysedCtSum = 0.1;
constexpr double LogValueMaximum = 2.5;

void AddCurve(Chart& chart, const std::vector<double>& x, const std::vector<double>& y,
              const std::string& label, ChartColour colour) {
    const Chart::SeriesId id = chart.AddLineSeries();
    chart.SetPoints(id, x, y);
    chart.SetLabel(id, label);
    chart.SetStyle(id, colour, CurveWidthPixels);
    chart.SetVisible(id, true);
}

std::vector<double> Indexes(std::size_t count) {
    std::vector<double> x(count);
    std::iota(x.begin(), x.end(), 0.0);
    return x;
}

} // namespace

CurveAnalysis::CurveAnalysis(const WellSeries& wells, const int& nWells,
                             ThresholdFractions& fractions, const CurveDisplayScales& scales)
    : wells_(wells), nWells_(nWells), fractions_(fractions), scales_(scales) {
    // Reads fractions_ and nWells_ at once, so both must hold usable values before construction.
    Reset();
}

void CurveAnalysis::Reset() {
    ResetAnalysis(state_, fractions_, nWells_);
    fittedAhead_ = {};
}

int CurveAnalysis::BeginRefresh() {
    // Drops marks of fits made ahead but never drawn; a leftover mark would make FitChannel skip
    // this refresh's refinement.
    fittedAhead_ = {};
    state_.yMaximum = 0;
    state_.pointCount = PointCount(wells_);
    state_.xValues = Indexes(static_cast<std::size_t>(state_.pointCount));
    return state_.pointCount;
}

void CurveAnalysis::ReadThresholds(const std::array<std::string, CurveChannels>& boxes,
                                   const CurveOptions& options) {
    // The qualifier is needed because the member of the same name hides the free function.
    tavrion::ReadThresholds(boxes, options.logScale, state_, fractions_);
}

void CurveAnalysis::ComputeThresholdCt(const CurveOptions& options, bool meltRun) {
    tavrion::ComputeThresholdCt(wells_, nWells_, fractions_, options.meltMode, meltRun,
                                state_.ctTable);
}

std::vector<double> CurveAnalysis::PrepareSeries(int channel, int well,
                                                 const CurveOptions& options) {
    return tavrion::PrepareSeries(wells_, channel, well, options, scales_, state_.yMaximum);
}

bool CurveAnalysis::IsPositiveCurve(int well, int channel) const {
    // The well series numbers channels from 1, the Ct table from 0.
    return IsPositive(wells_.Values(channel + 1, well).size(), state_.ctTable[channel][well]);
}

void CurveAnalysis::FitWells(std::span<const int> wells, const ChannelSelection& channels) {
    // A Ct sum below 0.1 over the wells in use means there is nothing to fit.
    if (CtSum(state_.ctTable, nWells_) < AnalysedCtSum)
        return;
    std::vector<std::pair<int, int>> fitted;
    for (const int w : wells)
        for (int c = 0; c < CurveChannels; ++c)
            // A well named twice is fitted once.
            if (channels[c] && !fittedAhead_[w][c] && IsPositiveCurve(w, c)) {
                // Marked while collecting, so that two tasks never refine the same
                // SigmoidParameters.
                fitted.emplace_back(w, c);
                fittedAhead_[w][c] = true;
            }
    std::vector<std::vector<double>> points;
    for (const auto& [w, c] : fitted)
        points.push_back(FitData(NormalisedValues(wells_, c, w)));
    // Tasks point into points, so they are built only once it is full; a push_back after that
    // could move its elements and leave the pointers dangling.
    std::vector<FitTask> tasks;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        const auto [w, c] = fitted[i];
        tasks.push_back({&points[i], state_.ctTable[c][w], &state_.sigmoidFit[w][c]});
    }
    RefineFits(tasks);
}

void CurveAnalysis::FitAndLabel(Chart& chart, int well, const ChannelSelection& channels,
                                const CurveOptions& options) {
    if (CtSum(state_.ctTable, nWells_) < AnalysedCtSum)
        return;
    for (int c = 0; c < CurveChannels; ++c)
        if (channels[c])
            FitChannel(chart, well, c, options);
}

const Plate& CurveAnalysis::PlateSetUp() const {
    static const Plate blank;
    return plate_ != nullptr ? *plate_ : blank;
}

void CurveAnalysis::FitChannel(Chart& chart, int well, int channel, const CurveOptions& options) {
    // A reference into the table: a Ct accepted from the fit below is what the label, the markers
    // and later Ct sums see.
    double& ct = state_.ctTable[channel][well];
    const std::vector<double> values = NormalisedValues(wells_, channel, well);
    if (!IsPositive(values.size(), ct))
        return;
    SigmoidParameters& fit = state_.sigmoidFit[well][channel];
    // Reads the mark and clears it in one step, so a mark spares one refinement only.
    if (!std::exchange(fittedAhead_[well][channel], false))
        RefineFit(FitData(values), ct, fit);
    // A fitted crossing inside the baseline window or beyond the data is not believed.
    if (const double fitted = FittedCt(fit, state_.thresholdRoot[channel]);
        fitted > 13 && fitted <= static_cast<double>(values.size()))
        ct = fitted;
    const std::vector<double> display =
        FittedDisplayValues(wells_, channel, well, fit, options, scales_, state_.yMaximum);
    AddCurve(chart, Indexes(display.size()), display, CtLabel(PlateSetUp(), well, channel, ct),
             CurveColour(well, channel));
    chart.SetAxisRange(ChartAxis::Bottom, AxisRange{});
}

void CurveAnalysis::DrawCtMarkers(Chart& chart, int well, const ChannelSelection& channels,
                                  const CurveOptions& options) {
    if (options.logScale)
        state_.yMaximum = LogValueMaximum;
    const auto marked = [&](int c) { return channels[c] && state_.ctTable[c][well] >= MarkedCt; };
    for (int c = 0; c < CurveChannels; ++c)
        if (marked(c)) {
            const double ct = state_.ctTable[c][well];
            // Two points with the same x make the vertical line, from 0 up to the y maximum.
            AddCurve(chart, {ct, ct}, {0, state_.yMaximum}, "", CurveColour(well, c));
        }
    if (CtSum(state_.ctTable, nWells_) < AnalysedCtSum)
        return;
    // With 40 points the threshold line runs from x = 1 to 39, the last index.
    const double lastX = state_.pointCount - 1;
    for (int c = 0; c < CurveChannels; ++c)
        if (marked(c)) {
            const double height = ThresholdHeight(c, options);
            AddCurve(chart, {1, lastX}, {height, height}, "", CurveColour(well, c));
        }
}

double CurveAnalysis::ThresholdHeight(int channel, const CurveOptions& options) const {
    // On a log scale the line sits at the threshold entry itself. Otherwise a fraction of 0.1 puts
    // it at 10 when normalised, and at 0 when not.
    if (options.logScale)
        return state_.thresholdEntry[channel];
    return options.normalize ? 100 * fractions_[channel] : 0.0;
}

ValueRange CurveAnalysis::ValueAxisRange(const CurveOptions& options) const {
    return tavrion::ValueAxisRange(options, state_.pointCount, state_.yMaximum);
}

} // namespace tavrion
