#include "analysis/window/CurveRefresh.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "analysis/curves/CurveStyle.h"
#include "analysis/melt/MeltCurve.h"
#include "analysis/melt/ZeroPhaseSmooth.h"

namespace tavrion {

namespace {

constexpr int DrawnPoints = 3;
constexpr double PositiveCt = 4;
constexpr std::size_t FittedValues = 20;
constexpr std::size_t MeltFirstDrawn = 2;
constexpr const char* DerivativeTitle = "-dF/dT";
constexpr const char* TemperatureTitle = "Temperature (°C)";
constexpr const char* CaptureTitle = "Capture";

// Melt mode draws the negative derivative; outside raw mode it stands alone, in raw mode the
// smoothed fluorescence is drawn beside it.
std::string ValueTitle(const CurveOptions& options, bool fittedDisplay) {
    if (!options.meltMode)
        return FluorescenceTitle(options.logScale);
    if (fittedDisplay)
        return DerivativeTitle;
    return FluorescenceTitle(options.logScale) + " and " + DerivativeTitle;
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

std::vector<int> SelectedWells(const CurveSelection& selection) {
    std::vector<int> wells;
    for (int w = 0; w < CurveWells; ++w)
        if (selection.wells[w])
            wells.push_back(w);
    return wells;
}

} // namespace

std::vector<double> CaptureIndexes(std::size_t count) {
    std::vector<double> x(count);
    std::iota(x.begin(), x.end(), 0.0);
    return x;
}

void AddCurveSeries(Chart& chart, int well, int channel, const std::string& label,
                    const std::vector<double>& x, const std::vector<double>& y) {
    const Chart::SeriesId id = chart.AddLineSeries();
    chart.SetPoints(id, x, y);
    chart.SetLabel(id, label);
    chart.SetStyle(id, CurveColour(well, channel), CurveWidthPixels);
    chart.SetVisible(id, true);
}

std::string FluorescenceTitle(bool logScale) {
    return logScale ? "log10 Fluorescence" : "Fluorescence (a.u.)";
}

void SetAxisTitles(Chart& chart, const std::string& value, const std::string& time) {
    chart.SetAxisTitle(ChartAxis::Left, value);
    chart.SetAxisTitle(ChartAxis::Bottom, time);
}

void SetValueAxis(Chart& chart, double minimum, double maximum) {
    chart.SetAxisRange(ChartAxis::Left, {false, minimum, maximum});
    chart.Redraw();
}

void CurveRefresh::Draw(Chart& chart, const CurveSelection& selection,
                        const CurveRefreshSettings& settings) {
    chart.RemoveAllSeries();
    const int points = analysis_.BeginRefresh();
    if (points < DrawnPoints)
        return;
    const CurveOptions& options = settings.options;
    analysis_.ReadThresholds(settings.logThreshold, options);
    analysis_.ComputeThresholdCt(options, settings.meltRun);
    bool anyByTemperature = false;
    for (int c = 0; c < CurveChannels; ++c) {
        if (!selection.channels[c])
            continue;
        const auto& temperatures = wells_.Temperatures(c + 1);
        const bool byTemperature =
            options.meltMode && temperatures.size() == static_cast<std::size_t>(points);
        anyByTemperature = anyByTemperature || byTemperature;
        const std::vector<double> abscissa =
            byTemperature ? temperatures : CaptureIndexes(static_cast<std::size_t>(points));
        for (int w = 0; w < CurveWells; ++w)
            if (selection.wells[w])
                DrawDataSeries(chart, c, w, options, abscissa);
    }
    const std::vector<int> shown = SelectedWells(selection);
    if (!options.meltMode)
        analysis_.FitWells(shown, selection.channels);
    for (const int w : shown) {
        if (options.meltMode)
            DrawMeltCurves(chart, w, selection.channels);
        else
            analysis_.FitAndLabel(chart, w, selection.channels, options);
    }
    for (const int w : shown)
        analysis_.DrawCtMarkers(chart, w, selection.channels, options);
    const char* timeTitle = !options.meltMode  ? CycleTitle
                            : anyByTemperature ? TemperatureTitle
                                               : CaptureTitle;
    SetAxisTitles(chart, ValueTitle(options, scales_.FittedDisplay), timeTitle);
    const ValueRange range = analysis_.ValueAxisRange(options);
    SetValueAxis(chart, range.minimum, range.maximum);
}

void CurveRefresh::DrawDataSeries(Chart& chart, int channel, int well, const CurveOptions& options,
                                  const std::vector<double>& abscissa) {
    if (wells_.Values(channel + 1, well).size() < DrawnPoints)
        return;
    const std::vector<double> prepared = analysis_.PrepareSeries(channel, well, options);
    const std::vector<double> smoothed =
        options.meltMode ? ZeroPhaseSmooth(prepared) : std::vector<double>{};
    // A positive curve is drawn as its fitted or melt curve instead.
    if (scales_.FittedDisplay && analysis_.CtCell(channel, well) >= PositiveCt &&
        prepared.size() >= FittedValues)
        return;
    std::vector<double> x;
    std::vector<double> y;
    if (!options.meltMode)
        TakePoints(abscissa, prepared, 0, x, y);
    else if (!scales_.FittedDisplay)
        TakePoints(abscissa, smoothed, MeltFirstDrawn, x, y);
    AddCurveSeries(chart, well, channel, NegativeLabel(well, channel), x, y);
}

void CurveRefresh::DrawMeltCurves(Chart& chart, int well, const ChannelSelection& channels) {
    for (int c = 0; c < CurveChannels; ++c)
        if (channels[c])
            MeltCurve(wells_, c, well, {DyeName(c), CurveColour(well, c)},
                      {analysis_.CtCell(c, well), analysis_.YMaximum()}, chart);
}

} // namespace tavrion
