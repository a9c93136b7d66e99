/*
 * Draws the selected wells and channels into a chart, with titles, abscissa and value range to
 * suit amplification or melt mode. Draw empties the chart, starts a refresh of the shared
 * CurveAnalysis and, given enough captures, updates thresholds and Cts before it adds data series,
 * fits or melt curves, and markers. The steps pass their results on through that analysis, so
 * their order matters. The value range is asked for last, and setting it redraws the chart. The
 * helpers outside the class put series, titles and ranges on a chart for other displays as well.
 */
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
// With FittedDisplay on, a curve counts as positive from this Ct on, and its data series is left
// out if it also has FittedValues prepared values. A Ct of 22 with 40 values is left out; with 19
// values it is still drawn.
constexpr double PositiveCt = 4;
constexpr std::size_t FittedValues = 20;
// The smoothed melt fluorescence is drawn from index 2, leaving out its first two values.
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
    // With 40 abscissa entries, 42 values and first = 2, indexes 2 to 39 give 38 points. When
    // first is at or past the shorter length, nothing is added.
    const std::size_t count = std::min(abscissa.size(), values.size());
    for (std::size_t i = first; i < count; ++i) {
        x.push_back(abscissa[i]);
        y.push_back(values[i]);
    }
}

// The wells come out in ascending order, and Draw uses this one list for fits, curves and markers
// alike.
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
    // The id ties the points, label and style that follow to this new series.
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

// This also redraws the chart, so call it after the series and titles are in place.
void SetValueAxis(Chart& chart, double minimum, double maximum) {
    chart.SetAxisRange(ChartAxis::Left, {false, minimum, maximum});
    chart.Redraw();
}

void CurveRefresh::Draw(Chart& chart, const CurveSelection& selection,
                        const CurveRefreshSettings& settings) {
    chart.RemoveAllSeries();
    const int points = analysis_.BeginRefresh();
    const CurveOptions& options = settings.options;
    // An empty chart tells what it will show, too.
    SetAxisTitles(chart, ValueTitle(options, scales_.FittedDisplay),
                  TimeTitle(selection.channels, options, points));
    // Too few captures leave an empty chart with its titles; thresholds, Cts and the value range
    // are not touched.
    if (points < DrawnPoints)
        return;
    analysis_.ReadThresholds(settings.logThreshold, options);
    analysis_.ComputeThresholdCt(options, settings.meltRun);
    for (int c = 0; c < CurveChannels; ++c) {
        if (!selection.channels[c])
            continue;
        // The abscissa is chosen per channel, since each channel has its own temperatures.
        // Channels count from 0 here and from 1 in WellSeries, hence the + 1.
        const std::vector<double> abscissa = ByTemperature(c, options, points)
                                                 ? wells_.Temperatures(c + 1)
                                                 : CaptureIndexes(static_cast<std::size_t>(points));
        for (int w = 0; w < CurveWells; ++w)
            if (selection.wells[w])
                DrawDataSeries(chart, c, w, options, abscissa);
    }
    const std::vector<int> shown = SelectedWells(selection);
    // Amplification fits are made for all shown wells in one call, before the loop below labels
    // any of them. Melt mode skips them and draws melt curves instead.
    if (!options.meltMode)
        analysis_.FitWells(shown, selection.channels);
    for (const int w : shown) {
        if (options.meltMode)
            DrawMeltCurves(chart, w, selection.channels);
        else
            analysis_.FitAndLabel(chart, w, selection.channels, options);
    }
    // Markers get a pass of their own, so they are added after the curves of every shown well.
    for (const int w : shown)
        analysis_.DrawCtMarkers(chart, w, selection.channels, options);
    // The range is read only now, when the steps above have finished working on the analysis.
    const ValueRange range = analysis_.ValueAxisRange(options);
    SetValueAxis(chart, range.minimum, range.maximum);
}

// Melt curves are drawn against the channel's temperatures when there is one per capture.
bool CurveRefresh::ByTemperature(int channel, const CurveOptions& options, int points) const {
    // The counts must match exactly: 60 captures with 59 temperatures fall back to capture
    // indexes. With no captures and no temperatures they match too, so an empty melt chart with a
    // channel selected is titled by temperature.
    return options.meltMode &&
           wells_.Temperatures(channel + 1).size() == static_cast<std::size_t>(points);
}

std::string CurveRefresh::TimeTitle(const ChannelSelection& channels, const CurveOptions& options,
                                    int points) const {
    if (!options.meltMode)
        return CycleTitle;
    // One selected channel with a full set of temperatures is enough to title the axis by
    // temperature.
    for (int c = 0; c < CurveChannels; ++c)
        if (channels[c] && ByTemperature(c, options, points))
            return TemperatureTitle;
    return CaptureTitle;
}

void CurveRefresh::DrawDataSeries(Chart& chart, int channel, int well, const CurveOptions& options,
                                  const std::vector<double>& abscissa) {
    // The stored values are counted first, so a series too short to draw is never prepared or
    // smoothed.
    if (wells_.Values(channel + 1, well).size() < DrawnPoints)
        return;
    const std::vector<double> prepared = analysis_.PrepareSeries(channel, well, options);
    const std::vector<double> smoothed =
        options.meltMode ? ZeroPhaseSmooth(prepared) : std::vector<double>{};
    // A positive curve is drawn as its fitted or melt curve instead.
    if (scales_.FittedDisplay && analysis_.CtCell(channel, well) >= PositiveCt &&
        prepared.size() >= FittedValues)
        return;
    // In melt mode with FittedDisplay on, neither branch below fills these lists, so a curve that
    // was not left out above still gets a labelled series, but one without points.
    std::vector<double> x;
    std::vector<double> y;
    if (!options.meltMode)
        TakePoints(abscissa, prepared, 0, x, y);
    else if (!scales_.FittedDisplay)
        TakePoints(abscissa, smoothed, MeltFirstDrawn, x, y);
    AddCurveSeries(chart, well, channel, NegativeLabel(analysis_.PlateSetUp(), well, channel), x,
                   y);
}

// After a melt refresh the Ct table holds melting temperatures, so the Ct cell handed to MeltCurve
// stands for a temperature here, not a cycle.
void CurveRefresh::DrawMeltCurves(Chart& chart, int well, const ChannelSelection& channels) {
    for (int c = 0; c < CurveChannels; ++c)
        if (channels[c])
            MeltCurve(wells_, c, well, {DyeName(c), CurveColour(well, c)},
                      {analysis_.CtCell(c, well), analysis_.YMaximum()}, chart);
}

} // namespace tavrion
