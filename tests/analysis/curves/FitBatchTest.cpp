/*
 * Checks that fitting many curves side by side in lanes gives the same sigmoids as fitting them
 * one at a time. The same mixed curves go through RefineFits or RunFitIterationsInLanes and
 * through the plain loop, each on its own copy, and the parameters are compared after every
 * display. ReferenceFit is a second, independent yardstick written out in this test. At the top
 * level, two Window objects refresh over one plate, one fitting wells ahead and one only while
 * drawing, and must end with the same fits, Cts and labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
constexpr double ReferenceAgreement = 1e-6; // relative

void ExpectSameFit(const SigmoidParameters& batched, const SigmoidParameters& plain,
                   const std::string& which) {
    EXPECT_NEAR(batched.A, plain.A, Agreement) << which;
    EXPECT_NEAR(batched.k, plain.k, Agreement) << which;
    EXPECT_NEAR(batched.x0, plain.x0, Agreement) << which;
    EXPECT_EQ(batched.count, plain.count) << which;
}

// Owns the points and the running fit of one curve. Tasks and lanes point into these objects, so a
// vector of curves must not grow or shrink once they have been built.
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
    // Adds 64 curves to the 9 above. Each Ct is 6 below the curve's midpoint, 14 + (w + c) % 9
    // against 20 + (w + c) % 9, so a fresh fit starting at Ct + 4 begins 2 cycles early. The total
    // of 73 leaves one curve over at widths 4 and 8, which tests a partly filled group.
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
    // A fresh curve has 700 iterations after the first display and 950 after the second; the third
    // must change nothing.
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
        // Widths beyond the processor's are skipped, so on a machine without lanes this test
        // compares nothing.
        if (LaneWidth() < width)
            continue;
        std::vector<Curve> batched = curves;
        std::vector<Curve> plain = curves;
        std::vector<FitLane> lanes;
        for (Curve& curve : batched) {
            // Lanes carry no Ct, so the starting values must be set before they run. All curves
            // are then asked for 700 iterations, whatever their count, unlike in RefineFits.
            BeginRefinement(curve.points, curve.thresholdCt, curve.fit);
            lanes.push_back({&curve.points, &curve.fit});
        }
        // Each call is handed the whole rest of the list but may run only its first `width` lanes.
        // Running more would iterate later curves twice, and their counts would no longer match.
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

// The fit's rules written out once more, plainly, in double precision with the standard
// library's exponential: what the fits in lanes must reach.
class ReferenceFit {
  public:
    explicit ReferenceFit(const std::vector<double>& z) : z_(z) {}

    // One display: a fresh fit starts at x0 = Ct + 4 and runs 700 iterations, a later one 250.
    void Display(double thresholdCt) {
        const double n = static_cast<double>(z_.size());
        // k keeps its default. The model's plateau is 100 * A, so dividing by 130 starts it at 77%
        // of the last value; with the factor 1.5, for a crossing in the last few cycles, it starts
        // at 115%. The series must not be empty, because back() is read.
        if (fit.count == 0) {
            fit.x0 = thresholdCt + 4;
            fit.A = z_.back() / 130 * (n - std::floor(thresholdCt) < 4 ? 1.5 : 1.0);
        }
        // Momentum is local: each display starts from rest and only the parameters and count carry
        // over.
        double vA = 0, vk = 0, vx0 = 0;
        // There is no stop at 950 here: a third display would go on to 1200, so the comparison
        // ends after two.
        for (int iteration = fit.count == 0 ? 700 : 250; iteration > 0; --iteration) {
            double rate = fit.count > 1000 ? 1.2e-8 : fit.count > 600 ? 2.8e-8 : 8e-8;
            // The gradient grows with the curve's height, so the rate shrinks with it: a last
            // value of 9000 gives a tenth. At 50 or less the rate stays as it is, which also keeps
            // zero and negative values out of the division.
            if (z_.back() > 50)
                rate *= 900 / z_.back();
            double gA = 0, gk = 0, gx0 = 0;
            // The first three values take no part. With fewer than 7 values the gradients stay
            // zero, yet the count still advances.
            for (std::size_t i = 3; z_.size() >= 7 && i < z_.size(); ++i) {
                // With t = exp(-k * d) the model is 100 * A / (1 + t). The three sums are the
                // residual times the model's derivative by A, k and x0, so adding them lowers the
                // squared error; k moves at half the rate.
                const double d = static_cast<double>(i) - fit.x0;
                const double t = std::exp(-fit.k * d);
                const double r = z_[i] - 100 * fit.A / (1 + t);
                gA += rate * r * 100 / (1 + t);
                gk += 0.5 * rate * r * 100 * fit.A * t * d / ((1 + t) * (1 + t));
                gx0 += rate * r * (-100 * fit.A * t * fit.k) / ((1 + t) * (1 + t));
            }
            // Under a constant gradient the step builds up to 1 / (1 - 0.8) = 5 times that
            // gradient.
            vA = 0.8 * vA + gA;
            vk = 0.8 * vk + gk;
            vx0 = 0.8 * vx0 + gx0;
            // A gate only stops movement further outward and never pulls a value back. The step
            // that crosses the limit is still taken in full, so A can come to rest above 300.
            if ((fit.A > 300 && vA > 0) || (fit.A < 0 && vA < 0))
                vA = 0;
            if ((fit.k > 0.65 && vk > 0) || (fit.k < 0.2 && vk < 0))
                vk = 0;
            if ((fit.x0 > 50 && vx0 > 0) || (fit.x0 < 10 && vx0 < 0))
                vx0 = 0;
            fit.A += vA;
            // The clamp lies outside the gates at 0.2 and 0.65 and catches a single step that
            // jumps past them.
            fit.k = std::clamp(fit.k + vk, 0.15, 0.7);
            fit.x0 += vx0;
            ++fit.count;
        }
    }

    SigmoidParameters fit;

  private:
    const std::vector<double>& z_;
};

// Curves of hundreds to tens of thousands of counts take steps scaled to their height, and the
// tallest run into the amplitude's gate and the slope's clamp. The lanes' exponential may differ
// from the library's in the last bit, which the descent carries on only a little.
TEST(RefineFits, TallCurvesReachTheReferenceFit) {
    std::vector<Curve> curves = MixedCurves();
    // ReferenceFit starts from a default fit, so curves that already have iterations cannot be
    // compared with it.
    std::erase_if(curves, [](const Curve& curve) {
        return curve.points.size() < 20 || curve.fit.count != 0;
    });
    std::vector<FitTask> tasks;
    std::vector<ReferenceFit> references;
    for (Curve& curve : curves) {
        tasks.push_back({&curve.points, curve.thresholdCt, &curve.fit});
        references.emplace_back(curve.points);
    }
    for (int display = 1; display <= 2; ++display) {
        RefineFits(tasks);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            references[i].Display(curves[i].thresholdCt);
            const SigmoidParameters& want = references[i].fit;
            const SigmoidParameters& got = curves[i].fit;
            const std::string which = curves[i].name + ", display " + std::to_string(display);
            EXPECT_NEAR(got.A, want.A, ReferenceAgreement * want.A) << which;
            EXPECT_NEAR(got.k, want.k, ReferenceAgreement * want.k) << which;
            EXPECT_NEAR(got.x0, want.x0, ReferenceAgreement * want.x0) << which;
            EXPECT_EQ(got.count, want.count) << which;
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

// Each window has its own analysis, fractions and chart, so the two runs share only the plate. The
// plate is held by reference and must outlive the window.
struct Window {
    explicit Window(const WellSeries& plate) : wells(plate) {}

    // One refresh in the curve window's order, every well and channel; `ahead` fits first.
    void Refresh(const std::vector<int>& ahead, const ChannelSelection& aheadChannels) {
        chart.RemoveAllSeries();
        analysis.BeginRefresh();
        analysis.ReadThresholds({"12", "12", "12", "12"}, options);
        analysis.ComputeThresholdCt(options, false);
        // Must come after the threshold Cts, from which fresh fits start, and before drawing. A
        // well fitted here must not be refined again by FitAndLabel, or its count after the first
        // refresh would be 950 instead of 700.
        analysis.FitWells(ahead, aheadChannels);
        for (int w = 0; w < NWells; ++w)
            analysis.FitAndLabel(chart, w, AllChannels, options);
    }
    // Labels come in drawing order, so comparing them also checks which series were drawn and in
    // what sequence.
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
