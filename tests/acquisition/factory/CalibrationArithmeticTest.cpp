/*
 * Checks the arithmetic of the factory calibration and its optical verdict with plain numbers,
 * without instrument, dialog or clock.
 */
#include "acquisition/factory/CalibrationArithmetic.h"

#include <gtest/gtest.h>

#include "plate/WellSeries.h"

namespace tavrion {
namespace {

TEST(CalibrationArithmetic, EachStepMovesTheTimeTowardsAMaximumOf2000UpTo800ms) {
    struct Case {
        const char* name;
        float time;
        int maximum;
        float next;
    };
    // Each step adds 0.0033 ms per count missing to 2000: 10 ms at 1000 gains 3.3, and 1 ms at
    // 4000 loses 6.6. 799 ms at 1000 would reach 802.3 and is held at 800.
    for (const Case& c : {
             Case{"on target", 52.5F, 2000, 52.5F},
             Case{"1000 below", 10.0F, 1000, 13.3F},
             Case{"above lowers the time", 10.0F, 3000, 6.7F},
             Case{"the ceiling", 799.0F, 1000, 800.0F},
             Case{"at the ceiling", 800.0F, 0, 800.0F},
             // There is no floor: a saturated channel can go below zero.
             Case{"no floor", 1.0F, 4000, -5.6F},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(NextCalibrationTime(c.time, c.maximum), c.next, 1e-4);
    }
}

TEST(CalibrationArithmetic, TheFinalTextIsTheTimeRoundedToWholeMilliseconds) {
    EXPECT_EQ(CalibratedIntTimeText(52.49F), "52.0");
    EXPECT_EQ(CalibratedIntTimeText(52.5F), "53.0"); // halves away from zero
    EXPECT_EQ(CalibratedIntTimeText(-2.5F), "-3.0");
    EXPECT_EQ(CalibratedIntTimeText(800.0F), "800.0");
}

TEST(CalibrationArithmetic, OpticalVerdictLimitsAreExclusive) {
    // Each refused pair lies exactly on one limit (3000, 1000, 3 or 400) with its other value well
    // inside, so only that limit can refuse it.
    EXPECT_TRUE(OpticalTestPasses(2999, 350.0F));
    EXPECT_FALSE(OpticalTestPasses(3000, 350.0F));
    EXPECT_FALSE(OpticalTestPasses(1000, 350.0F));
    EXPECT_TRUE(OpticalTestPasses(1001, 3.01F));
    EXPECT_FALSE(OpticalTestPasses(2000, 3.0F));
    EXPECT_FALSE(OpticalTestPasses(2000, 400.0F));
}

TEST(CalibrationArithmetic, TheMaximumReadsTheLatestCaptureOfEveryConfiguredWell) {
    WellSeries wells;
    EXPECT_FALSE(LatestWellMaximum(wells, 1, 16).has_value()) << "no capture yet";
    for (int well = 0; well < 16; ++well)
        wells.AppendValue(1, well, 100.0 + well);
    // Wells 0, 5 and 15 now have a newer capture than the rest. Fractions are cut off, not
    // rounded: 700.7 gives 700.
    wells.AppendValue(1, 0, 300.9);
    wells.AppendValue(1, 5, 700.7);
    wells.AppendValue(1, 15, 900.0);
    EXPECT_EQ(LatestWellMaximum(wells, 1, 16), 900);
    EXPECT_EQ(LatestWellMaximum(wells, 1, 8), 700) << "wells beyond NWells are not read";
    // Well 0 alone has the newest capture now, so its 250 counts and the older 900 of well 15 does
    // not.
    wells.AppendValue(1, 0, 250.0);
    EXPECT_EQ(LatestWellMaximum(wells, 1, 16), 250) << "wells without that capture are skipped";
}

} // namespace
} // namespace tavrion
