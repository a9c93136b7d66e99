/*
 * Draws the stored run temperatures as lines over time. The old series are removed first, then
 * each row of the Series table becomes a line and the axes are set. The redraw comes last even
 * when there are too few samples, so that the emptied chart is shown.
 */
#include "thermal/settings/TemperatureHistoryChart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "link/RunProgress.h"
#include "ports/Chart.h"

namespace tavrion {

namespace {

constexpr std::size_t FewestLidSamples = 3;
constexpr double AxisMargin = 5;

struct HistorySeries {
    const char* label;
    // A pointer to member, so that the constant table can name a sample list before any history
    // exists; history.*samples resolves it when drawing.
    const std::vector<double> TemperatureHistory::*samples;
    ChartColour colour;
    int width;
};

constexpr HistorySeries Series[] = {
    {"Lid temp", &TemperatureHistory::Lid, {0, 255, 128}, 3},
    {"Well temp.", &TemperatureHistory::Well, {254, 1, 191}, 2},
    {"Aux temp.", &TemperatureHistory::Aux, {126, 129, 0}, 2},
};

void AddSeries(Chart& chart, const HistorySeries& s, const std::vector<double>& samples) {
    std::vector<double> x(samples.size());
    // The history holds no times, so they follow from the index: sample 0 is at 0 s, sample 100 at
    // about 50.7 s.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i) * HistorySampleSeconds;
    const Chart::SeriesId id = chart.AddLineSeries();
    chart.SetPoints(id, x, samples);
    chart.SetLabel(id, s.label);
    chart.SetStyle(id, s.colour, s.width);
    chart.SetVisible(id, true);
}

// From the coldest well temperature below zero (else 0) to the hottest lid temperature above
// zero (else 0), with a margin on both sides.
AxisRange VerticalRange(const TemperatureHistory& history) {
    const auto& well = history.Well;
    const auto& lid = history.Lid;
    const double lo = well.empty() ? 0 : std::min(0.0, *std::min_element(well.begin(), well.end()));
    const double hi = lid.empty() ? 0 : std::max(0.0, *std::max_element(lid.begin(), lid.end()));
    // A coldest well sample of 25 and a hottest lid sample of 105 give -5 to 110, as zero stays in
    // the range.
    return {false, lo - AxisMargin, std::max(lo, hi) + AxisMargin};
}

} // namespace

void DrawTemperatureHistory(Chart& chart, const TemperatureHistory& history) {
    chart.RemoveAllSeries();
    if (history.Lid.size() >= FewestLidSamples) {
        for (const HistorySeries& s : Series)
            AddSeries(chart, s, history.*s.samples);
        chart.SetAxisRange(ChartAxis::Bottom, AxisRange{});
        chart.SetAxisRange(ChartAxis::Left, VerticalRange(history));
    }
    chart.Redraw();
}

} // namespace tavrion
