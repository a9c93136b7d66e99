#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurveData.h"
#include "analysis/curves/CurveAnalysis.h"
#include "analysis/curves/FitBatch.h"
#include "analysis/curves/FitLanes.h"
#include "analysis/curves/SigmoidFit.h"
#include "support/RecordingChart.h"

namespace tavrion {
namespace {

using testing::Amplification;
using testing::RecordingChart;
using testing::Store;

constexpr double Agreement = 1e-9;

void ExpectSameFit(const SigmoidParameters& batched, const SigmoidParameters& plain,
                   const std::string& which) {
    EXPECT_NEAR(batched.A, plain.A, Agreement) << which;
    EXPECT_NEAR(batched.k, plain.k, Agreement) << which;
    EXPECT_NEAR(batched.x0, plain.x0, Agreement) << which;
    EXPECT_EQ(batched.count, plain.count) << which;
}

struct Curve {
    std::string name;
    std::vector<double> points;
    double thresholdCt;
    SigmoidParameters fit;
};

// Curves of every length and shape in one call, so that they share lanes: gated and clamped
// parameters, a crossing near the end, too few points to take part, none at all, and fits
// that are further along (due 250 iterations) or settled.
std::vector<Curve> MixedCurves() {
    std::vector<Curve> curves{
        {"amplitude gate", FitData(Amplification(40, 35000)), 14.32, {}},
        {"slope clamp", FitData(Amplification(40, 45000)), 14.32, {}},
        {"steep late", FitData(Amplification(30, 2000, 26)), 17.09, {}},
        {"crossing near the end", FitData(Amplification(40)), 37.5, {}},
        {"twenty values", FitData(Amplification(20, 3000, 14)), 12.1, {}},
        {"six values", FitData(Amplification(6)), 4, {}},
        {"no values", {}, 15, {}},
        {"second display", FitData(Amplification(45, 1200, 24, 0.4)), 18, {14, 0.41, 23.5, 700}},
        {"settled", FitData(Amplification(45)), 15, {19, 0.5, 22, 950}},
    };
    const WellSeries plate = testing::PositivePlate(16, 51);
    for (int w = 0; w < 16; ++w)
        for (int c = 0; c < 4; ++c)
            curves.push_back({"plate well " + std::to_string(w) + " channel " + std::to_string(c),
                              FitData(plate.Values(c + 1, w)),
                              14.0 + (w + c) % 9,
                              {}});
    return curves;
}

TEST(RefineFits, AgreesWithThePlainLoopOverTwoDisplaysAndAfter) {
    std::vector<Curve> batched = MixedCurves();
    std::vector<Curve> plain = batched;
    std::vector<FitTask> tasks;
    for (Curve& curve : batched)
        tasks.push_back({&curve.points, curve.thresholdCt, &curve.fit});
    for (int display = 1; display <= 3; ++display) {
        RefineFits(tasks);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            RefineFit(plain[i].points, plain[i].thresholdCt, plain[i].fit);
            ExpectSameFit(batched[i].fit, plain[i].fit,
                          plain[i].name + ", display " + std::to_string(display));
        }
    }
}

TEST(FitLanes, EveryWidthTheProcessorHasAgreesWithThePlainLoop) {
    const std::vector<Curve> curves = MixedCurves();
    for (const std::size_t width : {4U, 8U}) {
        if (LaneWidth() < width)
            continue;
        std::vector<Curve> batched = curves;
        std::vector<Curve> plain = curves;
        std::vector<FitLane> lanes;
        for (Curve& curve : batched) {
            BeginRefinement(curve.points, curve.thresholdCt, curve.fit);
            lanes.push_back({&curve.points, &curve.fit});
        }
        for (std::size_t first = 0; first < lanes.size(); first += width)
            RunFitIterationsInLanes(std::span(lanes).subspan(first), 700, width);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            BeginRefinement(plain[i].points, plain[i].thresholdCt, plain[i].fit);
            RunFitIterations(plain[i].points, plain[i].fit, 700);
            ExpectSameFit(batched[i].fit, plain[i].fit,
                          plain[i].name + ", width " + std::to_string(width));
        }
    }
}

// Wells 1-12 amplify with varied shapes; well 13 stays flat, well 14 crosses near the end of
// the run, well 15 has only 19 values (too few to fit) and well 16 only 13.
WellSeries VariedPlate() {
    WellSeries plate = testing::PositivePlate(12, 51);
    for (int c = 0; c < CurveChannels; ++c) {
        Store(plate, c, 12, Amplification(51, 0));
        Store(plate, c, 13, Amplification(51, 1500 + 200 * c, 47 + c, 0.6));
        Store(plate, c, 14, Amplification(19));
        Store(plate, c, 15, Amplification(13));
    }
    return plate;
}

constexpr int NWells = 16;
constexpr ChannelSelection AllChannels{true, true, true, true};

struct Window {
    explicit Window(const WellSeries& plate) : wells(plate) {}

    // One refresh in the curve window's order, every well and channel; `ahead` fits first.
    void Refresh(const std::vector<int>& ahead, const ChannelSelection& aheadChannels) {
        chart.RemoveAllSeries();
        analysis.BeginRefresh();
        analysis.ReadThresholds({"12", "12", "12", "12"}, options);
        analysis.ComputeThresholdCt(options, false);
        analysis.FitWells(ahead, aheadChannels);
        for (int w = 0; w < NWells; ++w)
            analysis.FitAndLabel(chart, w, AllChannels, options);
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& series : chart.series)
            labels.push_back(series.label);
        return labels;
    }

    const WellSeries& wells;
    ThresholdFractions fractions = DefaultThresholdFractions;
    CurveDisplayScales scales;
    CurveOptions options;
    CurveAnalysis analysis{wells, NWells, fractions, scales};
    RecordingChart chart;
};

void ExpectSameAnalysis(const Window& batched, const Window& plain, int refresh) {
    const AnalysisState& b = batched.analysis.State();
    const AnalysisState& p = plain.analysis.State();
    for (int w = 0; w < NWells; ++w)
        for (int c = 0; c < CurveChannels; ++c) {
            const std::string which = "refresh " + std::to_string(refresh) + ", well " +
                                      std::to_string(w) + ", channel " + std::to_string(c);
            EXPECT_NEAR(b.ctTable[c][w], p.ctTable[c][w], Agreement) << which;
            ExpectSameFit(b.sigmoidFit[w][c], p.sigmoidFit[w][c], which);
        }
    EXPECT_EQ(batched.Labels(), plain.Labels()) << "refresh " << refresh;
}

TEST(FitWells, RefreshesGiveThePlainLoopsFitsCtsAndCalls) {
    const WellSeries plate = VariedPlate();
    struct Case {
        const char* name;
        std::vector<int> ahead;
        ChannelSelection channels;
    };
    const Case cases[] = {
        {"every well ahead", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, AllChannels},
        // The rest are fitted one by one while drawn.
        {"some wells and channels ahead", {0, 5, 13}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window batched{plate};
        Window plain{plate};
        for (int refresh = 1; refresh <= 3; ++refresh) {
            batched.Refresh(c.ahead, c.channels);
            plain.Refresh({}, AllChannels);
            ExpectSameAnalysis(batched, plain, refresh);
        }
    }
}

} // namespace
} // namespace tavrion
