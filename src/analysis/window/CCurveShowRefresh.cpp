// The curve window's drawing: the refresh of the checked wells and channels, and the single-well
// display of the hidden Well buttons.
#include <algorithm>
#include <numeric>

#include "analysis/curves/CurveStyle.h"
#include "analysis/melt/MeltCurve.h"
#include "analysis/melt/ZeroPhaseSmooth.h"
#include "analysis/window/CCurveShow.h"
#include "analysis/window/SingleWellDisplay.h"
#include "link/RunProgress.h"
#include "shell/ports/Toolkit.h"

namespace tavrion {

namespace {

constexpr int DrawnPoints = 3;
constexpr double PositiveCt = 4;
constexpr std::size_t FittedValues = 20;
constexpr std::size_t MeltFirstDrawn = 2;
constexpr double LogAxisLimit = 2.5;
constexpr double AxisMargin = 100;

std::vector<double> Indexes(std::size_t count) {
    std::vector<double> x(count);
    std::iota(x.begin(), x.end(), 0.0);
    return x;
}

void AddSeries(Chart& chart, int well, int channel, const std::string& label,
               const std::vector<double>& x, const std::vector<double>& y) {
    const Chart::SeriesId id = chart.AddLineSeries();
    chart.SetPoints(id, x, y);
    chart.SetLabel(id, label);
    chart.SetStyle(id, CurveColour(well, channel), CurveWidthPixels);
    chart.SetVisible(id, true);
}

// Points from `first` on, as far as both lists go (a damaged file may give a well more values
// than the abscissa has entries).
void TakePoints(const std::vector<double>& abscissa, const std::vector<double>& values,
                std::size_t first, std::vector<double>& x, std::vector<double>& y) {
    const std::size_t count = std::min(abscissa.size(), values.size());
    for (std::size_t i = first; i < count; ++i) {
        x.push_back(abscissa[i]);
        y.push_back(values[i]);
    }
}

} // namespace

int CCurveShow::WellsWithBoxes() const {
    return std::clamp(context_.files.nWells, 0, WellBoxes);
}

bool CCurveShow::WellShown(int well) const {
    return WellChecked[well] && WellEnabled[well];
}

std::vector<int> CCurveShow::ShownWells() const {
    std::vector<int> shown;
    for (int w = 0; w < WellsWithBoxes(); ++w)
        if (WellShown(w))
            shown.push_back(w);
    return shown;
}

void CCurveShow::Refresh() {
    if (!chart_)
        return;
    chart_->RemoveAllSeries();
    const int points = analysis_.BeginRefresh();
    if (points < DrawnPoints)
        return;
    analysis_.ReadThresholds(LogThreshold, Options);
    analysis_.ComputeThresholdCt(Options, context_.run.MeltRunFlag);
    const WellSeries& wells = context_.files.wells;
    for (int c = 0; c < CurveChannels; ++c) {
        const auto& temperatures = wells.Temperatures(c + 1);
        const bool byTemperature =
            Options.meltMode && temperatures.size() == static_cast<std::size_t>(points);
        const std::vector<double> abscissa =
            byTemperature ? temperatures : Indexes(static_cast<std::size_t>(points));
        for (int w = 0; w < WellsWithBoxes(); ++w)
            if (WellShown(w) && ChannelChecked[c])
                DrawDataSeries(c, w, abscissa);
    }
    const std::vector<int> shown = ShownWells();
    if (!Options.meltMode)
        analysis_.FitWells(shown, ChannelChecked);
    for (const int w : shown) {
        if (Options.meltMode)
            DrawMeltCurves(w);
        else
            analysis_.FitAndLabel(*chart_, w, ChannelChecked, Options);
    }
    for (const int w : shown)
        analysis_.DrawCtMarkers(*chart_, w, ChannelChecked, Options);
    const ValueRange range = analysis_.ValueAxisRange(Options);
    SetValueAxis(range.minimum, range.maximum);
}

void CCurveShow::DrawDataSeries(int channel, int well, const std::vector<double>& abscissa) {
    if (context_.files.wells.Values(channel + 1, well).size() < DrawnPoints)
        return;
    const std::vector<double> prepared = analysis_.PrepareSeries(channel, well, Options);
    const std::vector<double> smoothed =
        Options.meltMode ? ZeroPhaseSmooth(prepared) : std::vector<double>{};
    // A positive curve is drawn as its fitted or melt curve instead.
    if (scales_.FittedDisplay && analysis_.CtCell(channel, well) >= PositiveCt &&
        prepared.size() >= FittedValues)
        return;
    std::vector<double> x;
    std::vector<double> y;
    if (!Options.meltMode)
        TakePoints(abscissa, prepared, 0, x, y);
    else if (!scales_.FittedDisplay)
        TakePoints(abscissa, smoothed, MeltFirstDrawn, x, y);
    AddSeries(*chart_, well, channel, NegativeLabel(well, channel), x, y);
}

void CCurveShow::DrawMeltCurves(int well) {
    for (int c = 0; c < CurveChannels; ++c)
        if (ChannelChecked[c])
            MeltCurve(context_.files.wells, c, well, {DyeName(c), CurveColour(well, c)},
                      {analysis_.CtCell(c, well), analysis_.YMaximum()}, *chart_);
}

void CCurveShow::SetValueAxis(double minimum, double maximum) {
    chart_->SetAxisRange(ChartAxis::Left, {false, minimum, maximum});
    chart_->Redraw();
}

void CCurveShow::OnWellButton(int well) {
    if (!chart_)
        return;
    analysis_.ReadThresholds(LogThreshold, Options);
    analysis_.ComputeThresholdCt(Options, context_.run.MeltRunFlag);
    if (!ShowSingleWell(well))
        return;
    analysis_.FitAndLabel(*chart_, well, ChannelChecked, Options);
    analysis_.DrawCtMarkers(*chart_, well, ChannelChecked, Options);
}

bool CCurveShow::ShowSingleWell(int well) {
    chart_->RemoveAllSeries();
    const int points = analysis_.BeginRefresh();
    if (points < DrawnPoints) {
        context_.toolkit.ShowMessage(DataNotReady);
        return false;
    }
    double& yMaximum = analysis_.YMaximum();
    for (int c = 0; c < CurveChannels; ++c) {
        const std::vector<double> values =
            SingleWellValues(context_.files.wells, c, well, Options, scales_, yMaximum);
        if (!values.empty())
            AddSeries(*chart_, well, c, NegativeLabel(well, c), Indexes(values.size()), values);
    }
    if (Options.logScale)
        SetValueAxis(-LogAxisLimit, LogAxisLimit);
    else
        SetValueAxis(-AxisMargin, yMaximum + AxisMargin);
    return true;
}

} // namespace tavrion
