#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/melt/MeltPeak.h"

namespace tavrion {
namespace {

// A ramp as a melt run captures it, and a well's fluorescence over it.
struct Ramp {
    double first;
    double last;
    double step;
};

struct WellModel {
    double baseline;
    double amplitude; // falls by this much around tm
    double tm;
    double width;
    double drift; // per degree
    double noise; // standard deviation
};

std::vector<double> Captures(const Ramp& ramp, const WellModel& well, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, well.noise);
    std::vector<double> values;
    for (double t = ramp.first; t <= ramp.last + 1e-9; t += ramp.step)
        values.push_back(well.baseline + well.drift * (t - ramp.first) +
                         well.amplitude / (1 + std::exp((t - well.tm) / well.width)) +
                         (well.noise > 0 ? noise(random) : 0.0));
    return values;
}

// The run command's short ramp, one capture a degree, and a long fine one.
const Ramp ramps[] = {{75, 91, 1}, {60, 95, 0.5}};

// The virtual plate's wells: FAM and HEX melts, and wells without a product, all with the
// plate's noise of 2.
constexpr WellModel Fam{300, 4000, 85.0, 1.0, 0, 2};
constexpr WellModel Hex{250, 1500, 80.5, 1.2, 0, 2};
constexpr WellModel NoTemplate{300, 0, 85, 1, 0, 2};
constexpr WellModel Empty{0, 0, 85, 1, 0, 2};

TEST(MeltPeak, NoTemplateAndEmptyWellsHaveNoPeak) {
    for (const Ramp& ramp : ramps)
        for (const WellModel& well : {NoTemplate, Empty})
            for (unsigned seed = 0; seed < 300; ++seed)
                ASSERT_FALSE(HasMeltPeak(Captures(ramp, well, seed)))
                    << ramp.first << ".." << ramp.last << " seed " << seed << " baseline "
                    << well.baseline << " drift " << well.drift;
}

// A dim ROX well of the virtual plate over 60-95 degC: whole numbers, mostly equal.
TEST(MeltPeak, DimWellsOfWholeNumbersHaveNoPeak) {
    EXPECT_FALSE(
        HasMeltPeak({8, 8,  12, 12, 12, 12, 8,  12, 12, 12, 12, 12, 12, 8,  12, 12, 12, 12, 8,
                     8, 12, 12, 12, 4,  12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 4,  8,  12}));
    EXPECT_FALSE(HasMeltPeak(std::vector<double>(37, 8.0)));
}

TEST(MeltPeak, RealMeltsHaveOneEvenOverAShortCoarseRamp) {
    for (const Ramp& ramp : ramps)
        for (const WellModel& well : {Fam, Hex, WellModel{300, 60, 85, 1, -3.0, 2}})
            for (unsigned seed = 0; seed < 50; ++seed)
                ASSERT_TRUE(HasMeltPeak(Captures(ramp, well, seed)))
                    << ramp.first << ".." << ramp.last << " seed " << seed << " amplitude "
                    << well.amplitude;
}

TEST(MeltPeak, ExactDataAndTooFewValues) {
    EXPECT_TRUE(HasMeltPeak(Captures(ramps[1], {200, 1000, 78.4, 1.0, 0, 0}, 0)));
    EXPECT_FALSE(HasMeltPeak(Captures(ramps[1], {300, 0, 85, 1, 0, 0}, 0))) << "flat";
    EXPECT_FALSE(HasMeltPeak(Captures(ramps[0], {300, 0, 85, 1, 0, 0}, 0))) << "flat";
    EXPECT_FALSE(HasMeltPeak({}));
    EXPECT_FALSE(HasMeltPeak({500, 100, 90}));
}

// A peak at the very end of the ramp cannot be told from a rise of the fall there.
TEST(MeltPeak, AFallThatOnlySteepensTowardsTheEndIsNoPeak) {
    EXPECT_FALSE(HasMeltPeak(Captures(ramps[1], {300, 4000, 110, 4, 0, 2}, 1)));
}

} // namespace
} // namespace tavrion
