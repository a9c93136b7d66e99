#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "CurveData.h"
#include "acquisition/positions/DataPositions.h"
#include "analysis/window/CCurveShow.h"
#include "link/RunProgress.h"
#include "support/FakeToolkit.h"
#include "support/RecordingChart.h"
#include "ui/ChartView.h"
#include "ui/CurveWindow.h"

namespace tavrion {
namespace {

constexpr int Wells = 16;
constexpr int Values = 51;
constexpr ChannelSelection AllChannels{true, true, true, true};

// The curve window's first refresh after a reset over a plate of 16 wells x 4 channels of 51
// values, every curve positive: every Ct computed afresh and 64 fits of 700 iterations each.
class PlateRefresh {
  public:
    // `fitAhead`: the fits side by side on every core, as the window runs them; otherwise one
    // after the other in the plain loop.
    void FirstAfterReset(Chart& chart, bool fitAhead) {
        analysis_.Reset();
        chart.RemoveAllSeries();
        analysis_.BeginRefresh();
        analysis_.ReadThresholds({"12", "12", "12", "12"}, options_);
        analysis_.ComputeThresholdCt(options_, false);
        for (int w = 0; w < Wells; ++w)
            for (int c = 0; c < CurveChannels; ++c)
                analysis_.PrepareSeries(c, w, options_);
        if (fitAhead)
            analysis_.FitWells(allWells_, AllChannels);
        for (int w = 0; w < Wells; ++w)
            analysis_.FitAndLabel(chart, w, AllChannels, options_);
        for (int w = 0; w < Wells; ++w)
            analysis_.DrawCtMarkers(chart, w, AllChannels, options_);
        const ValueRange range = analysis_.ValueAxisRange(options_);
        chart.SetAxisRange(ChartAxis::Left, {false, range.minimum, range.maximum});
        chart.Redraw();
    }

  private:
    const WellSeries wells_ = testing::PositivePlate(Wells, Values);
    ThresholdFractions fractions_ = DefaultThresholdFractions;
    const CurveDisplayScales scales_;
    const CurveOptions options_;
    CurveAnalysis analysis_{wells_, Wells, fractions_, scales_};
    std::vector<int> allWells_ = [] {
        std::vector<int> wells(Wells);
        std::iota(wells.begin(), wells.end(), 0);
        return wells;
    }();
};

void RefreshIntoRecordingChart(benchmark::State& state, bool fitAhead) {
    PlateRefresh refresh;
    testing::RecordingChart chart;
    for (auto _ : state) {
        refresh.FirstAfterReset(chart, fitAhead);
        benchmark::DoNotOptimize(chart.series.data());
    }
    state.counters["series"] = static_cast<double>(chart.series.size());
}

void FirstRefreshAfterReset(benchmark::State& state) {
    RefreshIntoRecordingChart(state, true);
}
BENCHMARK(FirstRefreshAfterReset)->Unit(benchmark::kMillisecond)->Repetitions(7);

// The same with the fits in the plain loop, one curve after the other on one core.
void FirstRefreshAfterResetPlainLoop(benchmark::State& state) {
    RefreshIntoRecordingChart(state, false);
}
BENCHMARK(FirstRefreshAfterResetPlainLoop)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The same refresh drawn by Qt Charts in the curve window, painted before the frame counts as
// done.
void FirstRefreshInTheCurveWindow(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "curve_refresh_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics may already be gone.
    static const auto* application = new QApplication(argc, argv);
    benchmark::DoNotOptimize(application);
    testing::FakeToolkit toolkit;
    RunProgress run;
    PixelFrame frame{};
    WellSeries noWells;
    DataPositions positions;
    ThresholdFractions fractions = DefaultThresholdFractions;
    ui::CurveWindowLauncher launcher(nullptr);
    CCurveShow show({toolkit, run, {frame, noWells, positions, Wells}, fractions, launcher});
    launcher.SetPage(show);
    show.ShowCurveWindow();
    ui::CurveWindow& window = *launcher.Window();
    QApplication::processEvents();
    PlateRefresh refresh;
    for (auto _ : state) {
        refresh.FirstAfterReset(window.Chart(), true);
        benchmark::DoNotOptimize(window.grab());
    }
    // The window tells the page of its closing, so it goes while the page exists.
    delete &window;
}
BENCHMARK(FirstRefreshInTheCurveWindow)->Unit(benchmark::kMillisecond)->Repetitions(7);

} // namespace
} // namespace tavrion
