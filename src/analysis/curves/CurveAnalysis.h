#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "analysis/curves/AnalysisState.h"
#include "analysis/curves/SeriesPreparation.h"
#include "plate/Plate.h"
#include "plate/WellSeries.h"
#include "ports/Chart.h"

namespace tavrion {

using ChannelSelection = std::array<bool, CurveChannels>;

// The amplification analysis behind the curve window. A refresh drives it in this order:
// BeginRefresh, ReadThresholds, ComputeThresholdCt, PrepareSeries per drawn series, FitWells
// with the checked wells, FitAndLabel per checked well, DrawCtMarkers per checked well,
// ValueAxisRange.
class CurveAnalysis {
  public:
    CurveAnalysis(const WellSeries& wells, const int& nWells, ThresholdFractions& fractions,
                  const CurveDisplayScales& scales);

    const AnalysisState& State() const { return state_; }
    // The plate whose names label the curves; a blank one until one is given.
    void NameWells(const Plate& plate) { plate_ = &plate; }
    const Plate& PlateSetUp() const;
    // What the melt curves and the single-well display write into the analysis state.
    double& CtCell(int channel, int well) { return state_.ctTable[channel][well]; }
    double& YMaximum() { return state_.yMaximum; }
    void Reset();

    // Clears the y maximum and sets the point count and x values; returns the point count.
    int BeginRefresh();
    void ReadThresholds(const std::array<std::string, CurveChannels>& boxes,
                        const CurveOptions& options);
    void ComputeThresholdCt(const CurveOptions& options, bool meltRun);
    std::vector<double> PrepareSeries(int channel, int well, const CurveOptions& options);
    // Runs this refresh's fits of the selected positive channels of `wells` side by side on
    // every core, ahead of FitAndLabel. Optional: FitAndLabel fits what was not fitted ahead.
    void FitWells(std::span<const int> wells, const ChannelSelection& channels);
    // Fits each selected positive channel of the well (unless FitWells did in this refresh)
    // and draws its fitted curve, labelled with its Ct.
    void FitAndLabel(Chart& chart, int well, const ChannelSelection& channels,
                     const CurveOptions& options);
    // A vertical line at each selected channel's Ct of 5 or more, and its threshold line.
    void DrawCtMarkers(Chart& chart, int well, const ChannelSelection& channels,
                       const CurveOptions& options);
    ValueRange ValueAxisRange(const CurveOptions& options) const;

  private:
    bool IsPositiveCurve(int well, int channel) const;
    void FitChannel(Chart& chart, int well, int channel, const CurveOptions& options);
    double ThresholdHeight(int channel, const CurveOptions& options) const;

    const WellSeries& wells_;
    const int& nWells_; // the data positions' well count, which a flash read may change
    ThresholdFractions& fractions_;
    const CurveDisplayScales& scales_;
    AnalysisState state_;
    const Plate* plate_ = nullptr;
    // The fits FitWells refined in this refresh that FitAndLabel has not drawn yet.
    std::array<std::array<bool, CurveChannels>, CurveWells> fittedAhead_{};
};

} // namespace tavrion
