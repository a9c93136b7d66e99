#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <string>
#include <vector>

#include "CurveData.h"
#include "OffscreenApplication.h"
#include "analysis/curves/SeriesPreparation.h"
#include "analysis/curves/SigmoidFit.h"
#include "analysis/window/CCurveShow.h"
#include "analysis/window/CurveRefresh.h"
#include "link/RunProgress.h"
#include "plate/DataPositions.h"
#include "support/FakeToolkit.h"
#include "support/RecordingChart.h"
#include "ui/ChartView.h"
#include "ui/CurveWindow.h"

namespace tavrion {
namespace {

constexpr int Wells = 16;
constexpr int Values = 51;

// The curve window's first refresh after a reset over a plate of 16 wells x 4 channels of 51
// values, every curve positive: every Ct computed afresh and 64 fits of 700 iterations each.
class PlateRefresh {
  public:
    PlateRefresh() {
        selection_.wells.fill(true);
        selection_.channels.fill(true);
    }

    void FirstAfterReset(Chart& chart) {
        analysis_.Reset();
        refresh_.Draw(chart, selection_, {options_, thresholds_, false});
    }
    const AnalysisState& State() const { return analysis_.State(); }
    const WellSeries& Plate() const { return wells_; }

  private:
    const WellSeries wells_ = testing::PositivePlate(Wells, Values);
    ThresholdFractions fractions_ = DefaultThresholdFractions;
    const CurveDisplayScales scales_;
    const CurveOptions options_;
    const std::array<std::string, CurveChannels> thresholds_{"12", "12", "12", "12"};
    CurveAnalysis analysis_{wells_, Wells, fractions_, scales_};
    CurveRefresh refresh_{wells_, analysis_, scales_};
    CurveSelection selection_;
};

void FirstRefreshAfterReset(benchmark::State& state) {
    PlateRefresh refresh;
    testing::RecordingChart chart;
    for (auto _ : state) {
        refresh.FirstAfterReset(chart);
        benchmark::DoNotOptimize(chart.series.data());
    }
    state.counters["series"] = static_cast<double>(chart.series.size());
}
BENCHMARK(FirstRefreshAfterReset)->Unit(benchmark::kMillisecond)->Repetitions(7);

// The refresh's 64 first fits in the plain loop, one curve after the other on one core.
void FirstFitsInThePlainLoop(benchmark::State& state) {
    PlateRefresh refresh;
    testing::RecordingChart chart;
    refresh.FirstAfterReset(chart); // the threshold Ct each fit starts from
    std::vector<std::vector<double>> points;
    std::vector<double> cts;
    for (int w = 0; w < Wells; ++w)
        for (int c = 0; c < CurveChannels; ++c) {
            points.push_back(FitData(NormalisedValues(refresh.Plate(), c, w)));
            cts.push_back(refresh.State().ctTable[c][w]);
        }
    for (auto _ : state)
        for (std::size_t i = 0; i < points.size(); ++i) {
            SigmoidParameters fit;
            RefineFit(points[i], cts[i], fit);
            benchmark::DoNotOptimize(fit);
        }
}
BENCHMARK(FirstFitsInThePlainLoop)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The same refresh drawn by Qt Charts in the curve window, painted before the frame counts as
// done.
void FirstRefreshInTheCurveWindow(benchmark::State& state) {
    bench::OffscreenApplication();
    testing::FakeToolkit toolkit;
    RunProgress run;
    PixelFrame frame{};
    WellSeries noWells;
    DataPositions positions;
    DataPositions* table = &positions;
    ThresholdFractions fractions = DefaultThresholdFractions;
    ui::CurveWindowLauncher launcher(nullptr);
    CCurveShow show({toolkit, run, {frame, noWells, table, Wells}, fractions, launcher});
    launcher.SetPage(show);
    show.ShowCurveWindow();
    ui::CurveWindow& window = *launcher.Window();
    QApplication::processEvents();
    PlateRefresh refresh;
    for (auto _ : state) {
        refresh.FirstAfterReset(window.Chart());
        benchmark::DoNotOptimize(window.grab());
    }
    // The window tells the page of its closing, so it goes while the page exists.
    delete &window;
}
BENCHMARK(FirstRefreshInTheCurveWindow)->Unit(benchmark::kMillisecond)->Repetitions(7);

} // namespace
} // namespace tavrion
