/*
 * Draws the simulated cycle in the protocol chart and publishes its estimated duration.
 * PrepareProtocolChart sets up the axes once, and DrawPreview then replaces the curves on each
 * call. The simulation reads the edit boxes and the switches, not the accepted texts.
 */
#include "thermal/protocol/ProtocolPreview.h"

#include "common/TextFormat.h"
#include "link/RunProgress.h"
#include "ports/Chart.h"
#include "thermal/protocol/PreviewSimulation.h"
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

namespace {

constexpr ChartColour TemperatureColour{0, 255, 128};
constexpr ChartColour SetPointColour{254, 1, 191};
constexpr double AxisBottom = 55;
constexpr double AxisHeadroom = 6; // above the denaturing temperature

void AddSeries(Chart& chart, const std::string& label, const std::vector<double>& x,
               const std::vector<double>& y, ChartColour colour, int width) {
    const Chart::SeriesId series = chart.AddLineSeries();
    chart.SetPoints(series, x, y);
    chart.SetLabel(series, label);
    chart.SetStyle(series, colour, width);
    chart.SetVisible(series, true);
}

} // namespace

void PrepareProtocolChart(Chart& chart) {
    chart.CreateAxes();
    chart.SetAxisRange(ChartAxis::Left, {});
    chart.SetAxisRange(ChartAxis::Bottom, {});
    chart.SetAxisTitle(ChartAxis::Left, "Temperature (°C)");
    chart.SetAxisTitle(ChartAxis::Bottom, "Time (s)");
    chart.SetLegendVisible(true);
}

void DrawPreview(ProtocolPageState& state, RunProgress& run, Chart* chart) {
    // Old curves go first, since AddSeries adds new ones each time.
    if (chart)
        chart->RemoveAllSeries();
    // Runs even without a chart, because the cycle time below is needed either way.
    const PreviewRun preview = SimulateCycle(PreviewCycleFrom(state.FieldText, state.Switches));
    if (chart) {
        const PreviewModel& model = preview.model;
        AddSeries(*chart, "Temperature", model.times, model.samples, TemperatureColour, 3);
        AddSeries(*chart, "Set point", model.times, model.setPoints, SetPointColour, 2);
        // The top follows the denaturing field: 95 °C gives 101, which leaves room for the default
        // 4 °C overshoot of the set point. The time axis is left as it was prepared.
        const double top = state.FieldText.Number(ProtocolField::DenTemp) + AxisHeadroom;
        chart->SetAxisRange(ChartAxis::Left, {false, AxisBottom, top});
        chart->Redraw();
    }
    state.EstCycleText = Format("%3.0f", static_cast<double>(preview.estCycleSeconds));
    run.EstCycleSeconds = preview.estCycleSeconds;
}

} // namespace tavrion
