/*
 * Checks the path from the text in the threshold boxes to the cycle at which a series crosses its
 * threshold. ReadThresholds turns each box into a fraction and a root, ThresholdCtOf finds the
 * crossing of one series, and ComputeThresholdCt applies it to the plate's exposure-normalised
 * values and fills the Ct table. A Ct of 0 stands for no crossing throughout. Most cases are table
 * rows; the dim curves and the table's fill-once rule have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "CurveData.h"
#include "analysis/curves/ThresholdCt.h"

namespace tavrion {
namespace {

using testing::Amplification;
using testing::Store;

// `entry` is the number as read, `fraction` is clamped to 0.01 .. 0.5, and `root` is sqrt(1 /
// fraction - 1). An entry of 60 therefore stays 60, while its fraction is 0.5 and its root sqrt(2
// - 1) = 1.
struct ReadCase {
    const char* name;
    const char* box;
    bool logScale;
    float entry;
    float fraction;
    float root;
};

class ThresholdBoxes : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ThresholdBoxes, BecomeFractionAndRoot) {
    const ReadCase& c = GetParam();
    AnalysisState state;
    ThresholdFractions fractions = DefaultThresholdFractions;
    // Only the third box varies, so the checks at index 2 also show that each box reaches its own
    // slot.
    ReadThresholds({"12", "12", c.box, "12"}, c.logScale, state, fractions);
    EXPECT_FLOAT_EQ(state.thresholdEntry[2], c.entry);
    EXPECT_FLOAT_EQ(fractions[2], c.fraction);
    EXPECT_NEAR(state.thresholdRoot[2], c.root, 1e-6);
}

const ReadCase readCases[] = {
    {"Percentage", "12", false, 12, 0.12F, 2.708012819290161F},
    // 10^(1.08 - 2).
    {"LogPercentage", "1.08", true, 1.08F, 0.12022644281387329F, 2.705113172531128F},
    {"AboveHalfClamped", "60", false, 60, 0.5F, 1},
    {"LogAboveHalfClamped", "2", true, 2, 0.5F, 1},
    {"BelowOnePercentClamped", "0.5", false, 0.5F, 0.01F, 9.949873924255371F},
    {"TextWithoutNumberIsZero", "abc", false, 0, 0.01F, 9.949873924255371F},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThresholdBoxes, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the series by value, so the caller's stays unchanged; `index` must lie within it.
std::vector<double> WithSpike(std::vector<double> values, std::size_t index, double spike) {
    values[index] += spike;
    return values;
}

struct CtCase {
    const char* name;
    std::vector<double> values;
    float fraction;
    double ct;
};

class ThresholdCycle : public ::testing::TestWithParam<CtCase> {};

TEST_P(ThresholdCycle, IsWhereTheSeriesCrossesAboveTheBaseline) {
    EXPECT_NEAR(ThresholdCtOf(GetParam().values, GetParam().fraction), GetParam().ct, 1e-9);
}

// The first two Cts are also the starting points in the sigmoid fit's tests, so a change to the
// crossing search has to be carried over there.
const CtCase ctCases[] = {
    {"Amplification", Amplification(40), 0.12F, 14.7132186109229},
    // The last value strays from the quartic trend and is replaced before the crossing search.
    {"LastValueReplaced", Amplification(30, 2000, 26), 0.12F, 17.092817229570915},
    // Left in, the spike at 6 would lift the threshold above the plateau (no Ct at all).
    {"BaselineSpikeReplaced", WithSpike(Amplification(20, 800, 15), 6, 300), 0.12F,
     15.754623001847914},
    {"ThirteenValuesSuffice", Amplification(13, 5000, 12, 3), 0.01F, 11.103707688548102},
    // Falling from 1000 at 3: the threshold (890 at 1 %) is met at 3 with y2 below it.
    {"AboveThresholdAtThree",
     {100, 100, 100, 1000, 950, 900, 850, 800, 750, 700, 650, 600, 550, 500, 450},
     0.01F,
     0},
    {"NeverCrosses", Amplification(30, 0), 0.12F, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ThresholdCycle, ::testing::ValuesIn(ctCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A dim curve whose baseline captures are equal in whole counts: 100 until capture 16, then
// rising by 40 counts.
std::vector<double> DimCurveOnAFlatBaseline(double countStep) {
    // Rounding comes before scaling, so all values are exact multiples of countStep. At i = 15 the
    // curve reaches 100.59 and makes the first step, to 101.
    std::vector<double> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(countStep * std::round(100 + 40 / (1 + std::exp(-0.6 * (i - 22)))));
    return values;
}

TEST(ThresholdCycle, AFlatBaselineInWholeCountsHidesNoAmplification) {
    for (const double countStep : {1.0, 2.0}) {
        const std::vector<double> dim = DimCurveOnAFlatBaseline(countStep);
        // The curve never falls, so equal values at both ends mean that the whole stretch between
        // them is flat.
        ASSERT_EQ(dim[3], dim[12]);
        const double ct = ThresholdCtOf(dim, 0.12F, countStep);
        // The threshold is 80 * 0.12 rounding deviations (2.77 counts) above the baseline.
        EXPECT_GT(ct, 16) << countStep;
        // Index 17 rounds to 102 and index 18 to 103, so 102.77 is passed between them. A count
        // step of 2 doubles the values and the rounding deviation alike and leaves the crossing in
        // place.
        EXPECT_LT(ct, 19) << countStep;
    }
    EXPECT_EQ(ThresholdCtOf(std::vector<double>(40, 100), 0.12F), 0) << "flat stays negative";
}

TEST(ComputeThresholdCt, TakesTheCountStepOfTheBaselinesIntegrationTime) {
    WellSeries wells;
    // Stored at factor 0.5, the series is in steps of one count; dividing by the factor makes them
    // steps of 2, so the count step has to be 1 / 0.5 = 2.
    Store(wells, 0, 0, DimCurveOnAFlatBaseline(2), 0.5);
    CtTable table{};
    ComputeThresholdCt(wells, 1, DefaultThresholdFractions, false, false, table);
    EXPECT_NEAR(table[0][0], ThresholdCtOf(DimCurveOnAFlatBaseline(2), 0.12F, 2), 1e-12);
    // Proves that the step matters for this curve; otherwise the check above could pass with the
    // wrong one.
    EXPECT_NE(table[0][0], ThresholdCtOf(DimCurveOnAFlatBaseline(2), 0.12F, 1));
}

TEST(ComputeThresholdCt, FillsTheTableOnceFromNormalisedValues) {
    WellSeries wells;
    Store(wells, 0, 0, Amplification(40), 0.5);
    Store(wells, 3, 1, Amplification(12)); // too short: keeps what it had
    Store(wells, 1, 2, Amplification(40)); // beyond NWells: not analysed
    const ThresholdFractions fractions = DefaultThresholdFractions;

    CtTable table{};
    // A marker that no computation would leave behind, to show that the entry of a skipped series
    // is not even cleared.
    table[3][1] = -1;
    ComputeThresholdCt(wells, 2, fractions, false, false, table);
    EXPECT_NEAR(table[0][0], 14.7132186109229, 1e-9);
    EXPECT_EQ(table[3][1], -1);
    EXPECT_EQ(table[1][2], 0);

    // A value the series cannot produce, so a second computation would be noticed.
    table[0][0] = 3;
    ComputeThresholdCt(wells, 2, fractions, false, false, table);
    EXPECT_EQ(table[0][0], 3) << "computed once until the next reset";

    // Either flag alone is enough to suppress the Cts. Each pass needs a new table, because a
    // filled one would be left as it is anyway.
    for (const auto& [melt, meltRun] : {std::pair{true, false}, std::pair{false, true}}) {
        CtTable melting{};
        ComputeThresholdCt(wells, 2, fractions, melt, meltRun, melting);
        EXPECT_EQ(melting[0][0], 0);
    }
}

} // namespace
} // namespace tavrion
