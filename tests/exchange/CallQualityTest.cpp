#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "analysis/curves/CallQuality.h"
#include "analysis/window/CurveReport.h"

namespace tavrion {
namespace {

// The same baseline noise every ten captures, over a slow drift of 0.4 per capture.
double Noise(int i) {
    static const double pattern[] = {0.8, -1.1, 0.3, 1.2, -0.6, -0.9, 1.0, -0.2, 0.5, -1.3};
    return pattern[i % 10];
}

// 41 captures of the drifting baseline with a sigmoid of height `bend` centred on capture 30.
std::vector<double> BentCurve(double bend, double gain = 1) {
    std::vector<double> values;
    for (int i = 0; i <= 40; ++i)
        values.push_back(gain *
                         (1000 + 0.4 * i + Noise(i) + bend / (1 + std::exp(-0.4 * (i - 30)))));
    return values;
}

struct QualityCase {
    const char* name;
    double bend;
    // Worked out apart from the program (least squares in Python): the RMS residuals of the
    // straight lines through captures 3 .. 12 and 3 .. 40.
    double baselineNoise;
    double curveResidual;
    CallQuality expected;
};

class CallQualityCases : public ::testing::TestWithParam<QualityCase> {};

TEST_P(CallQualityCases, JudgeTheBendAgainstTheBaselineNoise) {
    const QualityCase& c = GetParam();
    const std::vector<double> values = BentCurve(c.bend);
    EXPECT_NEAR(LineRmsResidual(values, 3, 12), c.baselineNoise, 1e-9);
    EXPECT_NEAR(LineRmsResidual(values, 3, 40), c.curveResidual, 1e-9);
    EXPECT_EQ(JudgeCall(values, true), c.expected);
    EXPECT_EQ(JudgeCall(BentCurve(c.bend, 10), true), c.expected) << "gain changes nothing";
    EXPECT_EQ(JudgeCall(values, false), CallQuality::None) << "negative calls are not judged";
}

const QualityCase qualityCases[] = {
    {"DriftAlone", 0, 0.851992317507, 0.870743147768, CallQuality::Flagged},
    // 6.20 noise units: still within the straight line's reach.
    {"JustBelowTheLimit", 29.5, 0.852470602086, 5.284252913850, CallQuality::Flagged},
    // 6.61 noise units.
    {"JustAboveTheLimit", 31.5, 0.852503372044, 5.631049289886, CallQuality::Ok},
    {"ClearAmplification", 400, 0.859280475467, 70.294966132233, CallQuality::Ok},
};

INSTANTIATE_TEST_SUITE_P(Bends, CallQualityCases, ::testing::ValuesIn(qualityCases),
                         [](const auto& info) { return info.param.name; });

// Well 1: a no-template control drifting up 2 units a capture; well 2: a weak but real
// amplification (40 units over a baseline of 1000 with noise of about 1).
WellSeries ControlAndWeakAmplification(double gain) {
    WellSeries wells;
    for (int i = 0; i <= 40; ++i) {
        wells.Values(1, 0).push_back(gain * (1000 + 2.0 * i + 0.3 * Noise(i)));
        wells.Values(1, 1).push_back(gain *
                                     (1000 + Noise(i) + 40 / (1 + std::exp(-0.5 * (i - 28)))));
        wells.Factors(1).push_back(i < 20 ? 1.0 : 0.5);
    }
    // The second half was captured at half the integration time.
    for (int w = 0; w < 2; ++w)
        for (int i = 20; i <= 40; ++i)
            wells.Values(1, w)[static_cast<std::size_t>(i)] *= 0.5;
    return wells;
}

TEST(CallQuality, FlagsTheDriftingControlNotTheWeakAmplificationAtAnyGain) {
    for (const double gain : {1.0, 10.0}) {
        CurveReportSettings settings;
        settings.nWells = 2;
        const auto rows = AnalyseCurves(ControlAndWeakAmplification(gain), settings);
        ASSERT_EQ(rows.size(), 2U);
        EXPECT_TRUE(rows[0].positive) << "the call itself has no amplitude floor";
        EXPECT_EQ(rows[0].quality, CallQuality::Flagged) << gain;
        EXPECT_FALSE(AsReported(rows[0]).positive);
        EXPECT_TRUE(rows[1].positive) << gain;
        EXPECT_EQ(rows[1].quality, CallQuality::Ok) << gain;
        EXPECT_TRUE(AsReported(rows[1]).positive);
    }
}

} // namespace
} // namespace tavrion
