#include <gtest/gtest.h>

#include <vector>

#include "CurveData.h"
#include "analysis/curves/SigmoidFit.h"

namespace tavrion {
namespace {

using testing::Amplification;

void ExpectFit(const SigmoidParameters& fit, double A, double k, double x0, int count,
               double tolerance = 1e-9) {
    EXPECT_NEAR(fit.A, A, tolerance);
    EXPECT_NEAR(fit.k, k, tolerance);
    EXPECT_NEAR(fit.x0, x0, tolerance);
    EXPECT_EQ(fit.count, count);
}

struct RefineCase {
    const char* name;
    std::vector<double> values;
    double thresholdCt;
    SigmoidParameters after700;
    SigmoidParameters after950;
};

class Refinement : public ::testing::TestWithParam<RefineCase> {};

TEST_P(Refinement, RunsSevenHundredThenTwoHundredFiftyThenStays) {
    const RefineCase& c = GetParam();
    const std::vector<double> points = FitData(c.values);
    SigmoidParameters fit;
    RefineFit(points, c.thresholdCt, fit);
    ExpectFit(fit, c.after700.A, c.after700.k, c.after700.x0, 700);
    RefineFit(points, c.thresholdCt, fit);
    ExpectFit(fit, c.after950.A, c.after950.k, c.after950.x0, 950);
    RefineFit(points, c.thresholdCt, fit);
    ExpectFit(fit, c.after950.A, c.after950.k, c.after950.x0, 950);
}

const RefineCase refineCases[] = {
    {"Amplification",
     Amplification(40),
     14.7132186109229,
     {19.96116831408733, 0.5022114843311861, 22.008475888862556, 0},
     {19.961206253726605, 0.502209214656591, 22.008491491246115, 0}},
    // The slope runs into its gate at 0.65 and the amplitude is still climbing at 950.
    {"SteepLateCurve",
     Amplification(30, 2000, 26),
     17.092817229570915,
     {16.07356306392625, 0.6477087598898613, 25.004803262448256, 0},
     {16.277924221925606, 0.6371474810065152, 25.057518862698696, 0}},
    // A plateau near 35000 pushes the amplitude to its gate at 300, where it stops.
    {"AmplitudeGate",
     Amplification(40, 35000),
     14.323734398214116,
     {300.0480323056737, 0.6643337928191296, 21.258402678003577, 0},
     {300.0480323056737, 0.6643337928191296, 21.258402678003577, 0}},
    // Taller still: the slope ends clamped at 0.7.
    {"SlopeClamp",
     Amplification(40, 45000),
     14.31966410864823,
     {345.5071029948886, 0.7, 20.793465436510928, 0},
     {345.5071029948886, 0.7, 20.793465436510928, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Refinement, ::testing::ValuesIn(refineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefineFit, CrossingNearTheEndStartsWithAHigherPlateau) {
    // 40 values, Ct 37.5: 40 - 37 < 4, so the start amplitude is 1.5 x last point / 130. From
    // that far out the descent hinges on the exponential's last bits (an ulp here and there moves A
    // by up to 1e-4), so the values hold only that closely.
    SigmoidParameters fit;
    RefineFit(FitData(Amplification(40)), 37.5, fit);
    ExpectFit(fit, 20.01493692751815, 0.49899030639130093, 22.03063232136722, 700, 1e-4);
}

TEST(FittedCt, IsWhereTheModelMeetsTheThreshold) {
    // x0 - sqrt(1 / 0.12 - 1) / k = 25 - 2.70801 / 0.3.
    EXPECT_NEAR(FittedCt(SigmoidParameters{}, ThresholdRootOf(0.12F)), 15.97330, 1e-5);
}

TEST(Calls, PositiveFromTwentyValuesAndCtFour) {
    struct Row {
        std::size_t values;
        double ct;
        bool positive;
    };
    const Row rows[] = {{20, 4.0, true}, {40, 4.0, true},   {40, 3.5, false},
                        {19, 30, false}, {20, 3.99, false}, {13, 10, false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsPositive(row.values, row.ct), row.positive) << row.values << " " << row.ct;
}

} // namespace
} // namespace tavrion
