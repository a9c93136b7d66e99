/*
 * Checks how stored captures become drawable values, and the axis ranges, colours and labels that
 * go with them. Two parameterised tests carry most of the weight: one takes measured series
 * through PrepareSeries, the other takes a fitted sigmoid through FittedDisplayValues. Both store
 * a series with Store, call the function with a set of options and compare the values as well as
 * the maximum handed back through yMaximum. The remaining tests cover single rules with small
 * inputs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CurveData.h"
#include "analysis/curves/CurveStyle.h"
#include "analysis/curves/SeriesPreparation.h"

namespace tavrion {
namespace {

using testing::Store;

// The tail follows the repeated values, so Repeat(400, 13, {8400}) has 14 values, just enough for
// a baseline.
std::vector<double> Repeat(double value, int count, std::vector<double> tail = {}) {
    std::vector<double> values(static_cast<std::size_t>(count), value);
    values.insert(values.end(), tail.begin(), tail.end());
    return values;
}

// The display scale as the float it is stored in.
constexpr double Scale = 0.06F;

// The flags are, in order, baseline alignment, log scale, normalise and melt mode.
constexpr CurveOptions AlignNormalize{true, false, true, false};
constexpr CurveOptions AlignScale{true, false, false, false};
constexpr CurveOptions NormalizeOnly{false, false, true, false};
constexpr CurveOptions AlignNormalizeLog{true, true, true, false};

// `values` are what exposure normalisation should give back; Store multiplies them by `factor`
// first, so a factor other than 1 also tests that division. `yMaximum` is the largest value before
// normalising or display scaling: 8000 where the drawn maximum is 100.
struct PrepareCase {
    const char* name;
    std::vector<double> values;
    double factor;
    CurveOptions options;
    std::vector<double> expected; // empty: not drawn
    double yMaximum;
};

class PreparedSeries : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(PreparedSeries, FollowsTheDrawingSteps) {
    const PrepareCase& c = GetParam();
    WellSeries wells;
    // A channel and well that differ from each other and from zero would expose swapped or ignored
    // indices.
    Store(wells, 2, 5, c.values, c.factor);
    double yMaximum = 0;
    const auto prepared = PrepareSeries(wells, 2, 5, c.options, CurveDisplayScales{}, yMaximum);
    // Stops the test on a size mismatch, since the loop below indexes both vectors.
    ASSERT_EQ(prepared.size(), c.expected.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
        EXPECT_NEAR(prepared[i], c.expected[i], 1e-12) << "value " << i;
    EXPECT_DOUBLE_EQ(yMaximum, c.yMaximum);
}

// With this baseline of 400, normalising divides by 80: an aligned 8000 becomes 100, while
// unaligned 400 and 8400 become 5 and 105. The log step takes log10(value / 5) and gives 0 for
// values that have no logarithm, as the aligned zeros and the -1 of the short series show.
const PrepareCase prepareCases[] = {
    {"TwoValuesAreNotDrawn", {5, 9}, 1, AlignNormalize, {}, 0},
    // Baseline, alignment and scaling need 14 values.
    {"ThirteenValuesStayAsMeasured", Repeat(400, 12, {8400}), 0.5, AlignNormalize,
     Repeat(400, 12, {8400}), 8400},
    {"FourteenValuesAlignedAndNormalized", Repeat(400, 13, {8400}), 0.5, AlignNormalize,
     Repeat(0, 13, {100}), 8000},
    {"WithoutAlignmentOnlyScaled", Repeat(400, 13, {8400}), 1, NormalizeOnly, Repeat(5, 13, {105}),
     8400},
    // Values 3-12 sum to -50: the baseline is -50, not -5. Value 0 is (10 - 50) / 2 = -20;
    // after alignment 30 and 145, times the display scale 0.06F.
    {"NegativeBaselineSumIsNotDivided",
     {10, 10, 10, -5, -5, -5, -5, -5, -5, -5, -5, -5, -5, 95},
     1,
     AlignScale,
     {1.7999999597668648, 60 * Scale, 60 * Scale, 45 * Scale, 45 * Scale, 45 * Scale, 45 * Scale,
      45 * Scale, 45 * Scale, 45 * Scale, 45 * Scale, 45 * Scale, 45 * Scale, 8.699999805539846},
     145},
    // 4400 over a baseline of 400 normalizes to 50, which is log10(50 / 5) = 1.
    {"LogOfFiftyIsOne", Repeat(400, 13, {4400}), 1, AlignNormalizeLog, Repeat(0, 13, {1}), 4000},
    {"LogAppliesToShortSeries", {5, 50, -1}, 1, AlignNormalizeLog, {0, 1, 0}, 50},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// case names must be written without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PreparedSeries, ::testing::ValuesIn(prepareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A flat series of 100 (baseline 100) under the sigmoid A 15, k 0.3, x0 25: every residual
// is the model's negative, so a weighted display is the model times (1 - 0.06F * 15 / 20).
struct FittedCase {
    const char* name;
    bool raw;
    CurveOptions options;
    double first;
    double last;
};

class FittedDisplay : public ::testing::TestWithParam<FittedCase> {};

// The series has 20 values, so the last one is the model at 19: 1500 / (1 + exp(0.3 * 6)) =
// 212.78.
TEST_P(FittedDisplay, IsTheModelPlusAWeightedResidual) {
    const FittedCase& c = GetParam();
    WellSeries wells;
    Store(wells, 1, 0, Repeat(100, 20));
    CurveDisplayScales scales;
    if (c.raw)
        EnterRawMode(scales);
    double yMaximum = 0;
    const auto display =
        FittedDisplayValues(wells, 1, 0, SigmoidParameters{}, c.options, scales, yMaximum);
    ASSERT_EQ(display.size(), 20U);
    EXPECT_NEAR(display.front(), c.first, 1e-12);
    EXPECT_NEAR(display.back(), c.last, 1e-12);
    // The maximum follows the measured series, not the model: aligned, the flat 100 becomes 0,
    // although the curve itself rises above 200.
    EXPECT_DOUBLE_EQ(yMaximum, c.options.alignBase ? 0 : 100);
}

// The weight 1 - 0.06 * 15 / 20 = 0.955 turns 212.78 into 203.20. Normalising divides that by the
// amplitude 15, giving 13.55, and the log is taken of this quotient: log10(13.55) = 1.13. Raw mode
// drops the residual and leaves the model alone.
const FittedCase fittedCases[] = {
    {"RawModeIsThePureModel", true, AlignScale, 0.8291679553853993, 212.77659735073172},
    {"RawModeUnalignedSitsOnTheBaseline",
     true,
     {false, false, false, false},
     100.8291679553854,
     312.7765973507317},
    {"ResidualCarriesWeight", false, AlignScale, 0.7918553982270571, 203.20165068396554},
    {"NormalizeDividesByAmplitude", false, AlignNormalize, 0.052790359881803806, 13.54677671226437},
    {"LogAgainstAmplitude", false, AlignNormalizeLog, -1.277445377321853, 1.1318359725090834},
};

INSTANTIATE_TEST_SUITE_P(Cases, FittedDisplay, ::testing::ValuesIn(fittedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A first capture of 1100 over a baseline of 100: the axis reaches it as measured, not the
// 600 it is pulled to for the drawing.
TEST(FittedDisplay, YMaximumCountsTheFirstValueBeforeItIsPulledToTheBaseline) {
    WellSeries wells;
    Store(wells, 1, 0, Repeat(1100, 1, Repeat(100, 19)));
    // Aligned, the first capture counts as 1100 - 100 = 1000; unaligned, it counts as the full
    // 1100.
    for (const CurveOptions& options : {AlignScale, NormalizeOnly}) {
        double yMaximum = 0;
        FittedDisplayValues(wells, 1, 0, SigmoidParameters{}, options, CurveDisplayScales{},
                            yMaximum);
        EXPECT_DOUBLE_EQ(yMaximum, options.alignBase ? 1000 : 1100);
    }
}

TEST(ValueAxisRange, FirstMatchingRowWins) {
    struct Row {
        CurveOptions options;
        int points;
        double minimum, maximum;
    };
    // Rows are in order of precedence: the first has melt mode on and only 5 points, yet log scale
    // decides. The measured range ends 100 above the maximum passed in, 230 + 100 = 330.
    // Normalised limits need 14 points, as the baseline does.
    const Row rows[] = {
        {{true, true, false, true}, 5, -2.5, 2.5},    // log scale beats everything
        {{true, false, false, false}, 40, -100, 330}, // normalize off
        {{true, false, true, false}, 13, -100, 330},  // too few points to normalize
        {{true, false, true, true}, 40, -100, 330},   // melt mode
        {{true, false, true, false}, 14, -20, 150},
    };
    for (const Row& row : rows) {
        const ValueRange range = ValueAxisRange(row.options, row.points, 230);
        EXPECT_EQ(range.minimum, row.minimum);
        EXPECT_EQ(range.maximum, row.maximum);
    }
}

TEST(PointCount, FirstNonEmptyWellZeroInChannelOrder) {
    WellSeries wells;
    EXPECT_EQ(PointCount(wells), 0);
    Store(wells, 3, 0, Repeat(1, 7));
    Store(wells, 1, 4, Repeat(1, 9)); // not well 0: ignored
    EXPECT_EQ(PointCount(wells), 7);
    // Channel 2 comes before channel 3, so its 5 values now win over the 7.
    Store(wells, 2, 0, Repeat(1, 5));
    EXPECT_EQ(PointCount(wells), 5);
}

TEST(NormalisedValues, ValuesBeyondTheFactorsStayAsTheyAre) {
    WellSeries wells;
    // Values and factors are stored under channel + 1, while NormalisedValues takes the channel
    // from 0. Each value is divided by the factor at its own index: 10 / 2 and 20 / 4 give 5, and
    // 30 has no factor.
    wells.Values(1, 0) = {10, 20, 30};
    wells.Factors(1) = {2, 4};
    EXPECT_EQ(NormalisedValues(wells, 0, 0), (std::vector<double>{5, 5, 30}));
}

TEST(CurveStyle, ColoursAndLabels) {
    EXPECT_EQ(CurveColour(0, 0), (ChartColour{0, 255, 128}));
    EXPECT_EQ(CurveColour(1, 2), (ChartColour{190, 65, 0}));   // 63 + 127; (127 + 128) % 255
    EXPECT_EQ(CurveColour(7, 3), (ChartColour{125, 130, 64})); // (446 + 191) % 256
    const Plate blank;
    // Wells are counted from 0 in the call and from 1 in the label, and the Ct is shown with two
    // decimals.
    EXPECT_EQ(CtLabel(blank, 2, 1, 24.17), "Well 3 HEX CT:24.17");
    EXPECT_EQ(CtLabel(blank, 0, 3, 7.0), "Well 1 CY5 CT:7.00");
    EXPECT_EQ(NegativeLabel(blank, 1, 2), "Well 2 ROX: NEG");
}

// A well the plate names shows its sample and the channel's target; the others stay "Well N".
TEST(CurveStyle, LabelsNamedWellsWithTheirSampleAndTarget) {
    Plate plate;
    plate.wells[0] = {"Std 1e5", SampleType::Standard, 1e5};
    plate.wells[1].type = SampleType::NoTemplate; // typed, not named
    plate.targets[1].name = "GAPDH";
    EXPECT_EQ(CtLabel(plate, 0, 0, 17.9), "Std 1e5 FAM CT:17.90");
    EXPECT_EQ(NegativeLabel(plate, 0, 1), "Std 1e5 GAPDH: NEG");
    // Channel 1 has a target name, but a well without a sample name keeps the dye name as well.
    EXPECT_EQ(NegativeLabel(plate, 1, 1), "Well 2 HEX: NEG");
}

} // namespace
} // namespace tavrion
