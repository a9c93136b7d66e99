#include <gtest/gtest.h>

#include <vector>

#include "analysis/melt/MeltDerivative.h"
#include "analysis/melt/MeltTemperature.h"
#include "analysis/melt/ZeroPhaseSmooth.h"

namespace tavrion {
namespace {

using Values = std::vector<double>;

void ExpectNear(const Values& actual, const Values& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "at " << i;
}

TEST(ZeroPhaseSmooth, RunsForwardThenBackOverTheForwardResult) {
    ExpectNear(ZeroPhaseSmooth({}), {});
    ExpectNear(ZeroPhaseSmooth({7}), {7});
    // Forward 0, 2, 1.6, 1.28; backward from 1.28.
    ExpectNear(ZeroPhaseSmooth({0, 10, 0, 0}), {1.18016, 1.4752, 1.344, 1.28});
    ExpectNear(ZeroPhaseSmooth({1, 2, 3, 4, 5}),
               {1.88208384, 2.1026048, 2.328256, 2.52032, 2.6384});
}

TEST(MeltDerivative, SmoothsDifferencesOfTheSmoothedValuesWithTwentyFirst) {
    ExpectNear(MeltDerivative({100, 90, 50, 40}),
               {51.277971865600016, 59.09746483200002, 63.521751040000034, 64.18452480000005});
}

struct MtCase {
    const char* name;
    Values derivative;
    Values abscissa;
    double mt;
};

class MeltTemperatureCases : public ::testing::TestWithParam<MtCase> {};

TEST_P(MeltTemperatureCases, InterpolatesAndClampsThePeak) {
    EXPECT_NEAR(MeltTemperature(GetParam().derivative, GetParam().abscissa), GetParam().mt, 1e-9);
}

const MtCase mtCases[] = {
    // Equal slopes either side: half a step before the peak.
    {"SymmetricPeak", {0, 1, 3, 1, 0}, {80, 80.5, 81, 81.5, 82}, 80.75},
    // L = 2, R = -1: 61 + 1 x 2 / 3.
    {"AsymmetricPeak", {0, 2, 4, 3, 0}, {60, 61, 62, 63, 64}, 61.0 + 2.0 / 3.0},
    // The first of two equal peaks: L = 3, R = 0.
    {"FirstOfEqualPeaks", {0, 3, 3, 0}, {70, 71, 72, 73}, 71},
    {"BelowFiftyShownAsFifty", {0, 1, 3, 1, 0}, {40, 41, 42, 43, 44}, 50},
    {"AboveHundredShownAsHundred", {0, 1, 3, 1, 0}, {110, 111, 112, 113, 114}, 100},
    {"IndexUnitsClampedToFifty", {0, 1, 3, 1, 0}, {0, 1, 2, 3, 4}, 50},
    // No neighbour on one side: the peak's own abscissa.
    {"PeakOnFirstSample", {5, 3, 1}, {70, 71, 72}, 70},
    {"PeakOnLastSample", {1, 3, 5}, {70, 71, 72}, 72},
    {"PeakOnFirstSampleBelowFifty", {5, 3, 1}, {0, 1, 2}, 50},
    // Two captures at one temperature give an infinite slope: the peak's abscissa.
    {"RepeatedTemperature", {0, 3, 1}, {70, 70, 71}, 70},
};

INSTANTIATE_TEST_SUITE_P(Melt, MeltTemperatureCases, ::testing::ValuesIn(mtCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrion
