/*
 * Runs the curve analysis through whole refreshes of well 0 and checks what it leaves in its state
 * and on a recording chart. The fixture holds the series, options, analysis and chart, and Refresh
 * makes the calls in the order they depend on: thresholds, threshold Ct, fit, markers. State lives
 * on between refreshes, so a test can watch one fit go from 700 to 950 iterations and start again
 * after Reset. The expected numbers belong to the synthetic series of CurveData.h.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CurveData.h"
#include "analysis/curves/CurveAnalysis.h"
#include "analysis/curves/CurveStyle.h"
#include "support/RecordingChart.h"

namespace tavrion {
namespace {

using testing::Amplification;
using testing::RecordingChart;
using testing::Store;

constexpr ChannelSelection FamOnly{true, false, false, false};
constexpr int NWells = 16;

class CurveRefresh : public ::testing::Test {
  protected:
    // One refresh in the curve window's order, for well 0.
    void Refresh() {
        chart.RemoveAllSeries();
        analysis.BeginRefresh();
        analysis.ReadThresholds({"12", "12", "12", "12"}, options);
        analysis.ComputeThresholdCt(options, false);
        analysis.FitAndLabel(chart, 0, FamOnly, options);
        analysis.DrawCtMarkers(chart, 0, FamOnly, options);
    }
    // The two tables are indexed in opposite order: sigmoidFit by well, then channel, and ctTable
    // by channel, then well.
    const SigmoidParameters& Fit() const { return analysis.State().sigmoidFit[0][0]; }
    double Ct() const { return analysis.State().ctTable[0][0]; }

    // The tests store series after the analysis is built and it still sees them, so it works on
    // this object, not on a copy. Members are initialised in declaration order: wells, fractions
    // and scales must stay above analysis.
    WellSeries wells;
    ThresholdFractions fractions = DefaultThresholdFractions;
    CurveDisplayScales scales;
    CurveOptions options;
    CurveAnalysis analysis{wells, NWells, fractions, scales};
    RecordingChart chart;
};

TEST_F(CurveRefresh, FitRefinesOnTheFirstTwoRefreshesThenStays) {
    Store(wells, 0, 0, Amplification(40));
    Refresh();
    EXPECT_EQ(Fit().count, 700);
    EXPECT_NEAR(Fit().x0, 22.008475888862556, 1e-9);
    // The fitted crossing (16.6163) lies within 13 .. 40 and replaces the threshold Ct.
    EXPECT_NEAR(Ct(), 16.61629967669066, 1e-6);
    ASSERT_NE(chart.Find("Well 1 FAM CT:16.62"), nullptr);
    EXPECT_EQ(chart.Find("Well 1 FAM CT:16.62")->colour, CurveColour(0, 0));

    Refresh();
    EXPECT_EQ(Fit().count, 950);
    EXPECT_NEAR(Ct(), 16.61629090977751, 1e-6);
    Refresh();
    EXPECT_EQ(Fit().count, 950);
    EXPECT_NEAR(Fit().x0, 22.008491491246115, 1e-9);

    // A reset recomputes the threshold Ct and restarts the fit from it.
    analysis.Reset();
    // Reset clears the fit at once, without waiting for the next refresh.
    EXPECT_EQ(Fit().count, 0);
    Refresh();
    EXPECT_EQ(Fit().count, 700);
    EXPECT_NEAR(Fit().x0, 22.008475888862556, 1e-9);
}

TEST_F(CurveRefresh, NineteenCapturesAreFittedEighteenAreNot) {
    // A series stores its first capture twice: 19 captures are 20 values.
    for (const int captures : {18, 19}) {
        WellSeries run;
        for (const double value : Amplification(captures, 2000, 14)) {
            run.AppendValue(1, 0, value);
            run.AppendFactor(1, 1);
        }
        // Each length gets its own analysis and so a fresh fit, but the chart is shared: a single
        // series at the end proves that 18 captures drew nothing.
        CurveAnalysis perRun{run, NWells, fractions, scales};
        perRun.BeginRefresh();
        perRun.ComputeThresholdCt(options, false);
        EXPECT_NEAR(perRun.State().ctTable[0][0], 15.797871514678748, 1e-9);
        perRun.FitAndLabel(chart, 0, FamOnly, options);
        EXPECT_EQ(perRun.State().sigmoidFit[0][0].count, captures == 19 ? 700 : 0);
    }
    // The fit's own crossing (10.6) falls inside the baseline window: the threshold Ct stands.
    ASSERT_EQ(chart.series.size(), 1U);
    EXPECT_EQ(chart.series[0].label, "Well 1 FAM CT:15.80");
    EXPECT_EQ(chart.series[0].x.size(), 20U);
}

TEST_F(CurveRefresh, MarkersAtCtAndThreshold) {
    Store(wells, 0, 0, Amplification(40));
    Refresh();
    const double ct = Ct();
    ASSERT_EQ(chart.series.size(), 3U); // fitted curve, Ct line, threshold line
    const auto& vertical = chart.series[1];
    EXPECT_EQ(vertical.x, (std::vector<double>{ct, ct}));
    EXPECT_EQ(vertical.y, (std::vector<double>{0, analysis.State().yMaximum}));
    const auto& threshold = chart.series[2];
    EXPECT_EQ(threshold.x, (std::vector<double>{1, 39}));
    // The fraction is a float, a little below 0.12, hence the wider tolerance.
    EXPECT_NEAR(threshold.y[0], 12, 1e-5); // 100 x 0.12 with Normalize
    EXPECT_EQ(threshold.colour, CurveColour(0, 0));
}

TEST_F(CurveRefresh, NothingIsFittedWhileEveryCtIsZero) {
    Store(wells, 0, 0, Amplification(40, 0));
    Refresh();
    // Without a Ct not even the threshold line is drawn.
    EXPECT_TRUE(chart.series.empty());
    EXPECT_EQ(Fit().count, 0);
}

} // namespace
} // namespace tavrion
