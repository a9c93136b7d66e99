/*
 * Times three workloads: simulating the longest preview cycle, simulating and painting it, and
 * redrawing a temperature history whose axes jump in scale. The first two start from the same
 * protocol state, so the gap between their times is roughly what drawing costs. Views and input
 * data are built before the timed loops, and each benchmark reports a size counter beside its
 * time.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineSeries>

#include "OffscreenApplication.h"
#include "link/RunProgress.h"
#include "thermal/protocol/PreviewSimulation.h"
#include "thermal/protocol/ProtocolPageState.h"
#include "thermal/protocol/ProtocolPreview.h"
#include "thermal/settings/TemperatureHistoryChart.h"
#include "ui/ChartView.h"

namespace tavrion {
namespace {

// The longest preview the fields accept: four steps, holds of 1200 s, ramps of 1 °C/s and
// the largest overshoots.
ProtocolPageState WorstProtocol() {
    using F = ProtocolField;
    ProtocolPageState state;
    for (F time : {F::DenTime, F::AnnTime, F::Ann2Time, F::ExtTime})
        state.FieldText[time] = "1200";
    for (F ramp : {F::DenRamp, F::AnnRamp, F::Ann2Ramp, F::ExtRamp})
        state.FieldText[ramp] = "1";
    state.FieldText[F::DenTemp] = "120";
    state.FieldText[F::AnnTemp] = "20";
    state.FieldText[F::Ann2Temp] = "120";
    state.FieldText[F::ExtTemp] = "20";
    state.FieldText[F::OverHeatTime] = "10";
    state.FieldText[F::OverCoolTime] = "10";
    state.FieldText[F::OverHeatTemp] = "5";
    state.FieldText[F::OverCoolTemp] = "5";
    return state;
}

void PreviewSimulationAlone(benchmark::State& bench) {
    const ProtocolPageState state = WorstProtocol();
    std::size_t steps = 0;
    for (auto _ : bench) {
        // Reading the field texts into a cycle is timed together with the simulation.
        const PreviewRun run = SimulateCycle(PreviewCycleFrom(state.FieldText, state.Switches));
        // Copied out because the run dies with each pass; the input never changes, so the last
        // pass stands for the others.
        steps = run.model.times.size();
        benchmark::DoNotOptimize(run.estCycleSeconds);
    }
    bench.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(PreviewSimulationAlone)->Unit(benchmark::kMillisecond);

// Simulation, decimation, handing the points to Qt and painting the chart once.
void PreviewDrawnWithQtCharts(benchmark::State& bench) {
    bench::OffscreenApplication();
    ui::ChartView view;
    view.resize(900, 520);
    view.show();
    PrepareProtocolChart(view);
    // Handles the events of the first show now, so the first timed pass does not pay for them.
    QApplication::processEvents();
    ProtocolPageState state = WorstProtocol();
    RunProgress run;
    for (auto _ : bench) {
        DrawPreview(state, run, &view);
        // Grabbing renders the widget into a pixmap at once, so painting falls inside the timed
        // pass.
        benchmark::DoNotOptimize(view.grab());
    }
    bench.counters["drawnPoints"] = static_cast<double>(view.DrawnSeries(0)->count());
}
BENCHMARK(PreviewDrawnWithQtCharts)->Unit(benchmark::kMillisecond);

// A three-hour run's temperature history drawn where a short one was: both axes grow by orders
// of magnitude at once.
void LongHistoryDrawnWithQtCharts(benchmark::State& bench) {
    bench::OffscreenApplication();
    ui::ChartView view;
    view.resize(900, 520);
    view.show();
    view.CreateAxes();
    QApplication::processEvents();
    const TemperatureHistory shortRun{{0.5, 0.6, 0.5}, {0.9, 1.0, 0.9}, {0.2, 0.2, 0.2}, {}, {}};
    TemperatureHistory longRun;
    const auto threeHours = static_cast<std::size_t>(3 * 3600 / HistorySampleSeconds);
    for (std::size_t i = 0; i < threeHours; ++i) {
        // A square wave: samples 0 to 59 are 95, samples 60 to 119 are 60, then it repeats.
        longRun.Well.push_back(i % 120 < 60 ? 95.0 : 60.0);
        longRun.Lid.push_back(105.0);
        longRun.Aux.push_back(40.0);
    }
    for (auto _ : bench) {
        // Drawn again in each pass to shrink the axes; otherwise only the first pass would measure
        // their growth.
        DrawTemperatureHistory(view, shortRun);
        QApplication::processEvents();
        DrawTemperatureHistory(view, longRun);
        benchmark::DoNotOptimize(view.grab());
    }
    bench.counters["samples"] = static_cast<double>(longRun.Lid.size());
}
BENCHMARK(LongHistoryDrawnWithQtCharts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrion
