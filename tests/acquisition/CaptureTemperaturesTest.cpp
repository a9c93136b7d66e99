/*
 * Checks the temperatures recorded for captures that fall between status replies. A capture gets a
 * provisional entry at once, and the next reply settles it by linear interpolation between the two
 * reply times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acquisition/wells/CaptureTemperatures.h"
#include "plate/WellSeries.h"

namespace tavrion {
namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;

class CaptureTemperaturesTest : public ::testing::Test {
  protected:
    WellSeries wells;
    // Built on `wells`, which must therefore be declared first.
    CaptureTemperatures temperatures{wells};
};

TEST_F(CaptureTemperaturesTest, ACaptureTakesTheBlockTemperatureOfItsMomentBetweenTheReplies) {
    temperatures.OnStatusReply(60.0, 1000);
    temperatures.OnCapture(1, 1300);
    EXPECT_THAT(wells.Temperatures(1), ElementsAre(60.0, 60.0)) << "the latest, until settled";
    temperatures.OnCapture(2, 1400);
    temperatures.OnStatusReply(65.0, 1500);
    // From 60 at 1000 to 65 at 1500, the capture at 1300 gets 60 + 5 * 300 / 500 = 63. A well's
    // first capture makes two entries, and both are settled.
    EXPECT_THAT(wells.Temperatures(1), ElementsAre(DoubleEq(63.0), DoubleEq(63.0)));
    EXPECT_THAT(wells.Temperatures(2), ElementsAre(DoubleEq(64.0), DoubleEq(64.0)));

    // After the last reply the latest temperature stays.
    temperatures.OnCapture(1, 1700);
    EXPECT_THAT(wells.Temperatures(1), ElementsAre(DoubleEq(63.0), DoubleEq(63.0), 65.0));
}

TEST_F(CaptureTemperaturesTest, BeforeTheFirstReplyACaptureHasAnEntryThatTheFirstReplySettles) {
    temperatures.OnCapture(3, 100);
    temperatures.OnCapture(3, 200);
    EXPECT_THAT(wells.Temperatures(3), ElementsAre(60.0, 60.0, DoubleEq(60.6)))
        << "the stand-in a data file without temperatures gives";
    // With no earlier reply to interpolate from, all three entries take 72.5.
    temperatures.OnStatusReply(72.5, 400);
    EXPECT_THAT(wells.Temperatures(3), ElementsAre(72.5, 72.5, 72.5));
}

TEST_F(CaptureTemperaturesTest, ListsEmptiedBeforeTheReplyKeepOnlyTheEntriesMadeSince) {
    temperatures.OnStatusReply(50.0, 0);
    temperatures.OnCapture(1, 100);
    wells.Clear(16); // a run start
    temperatures.OnCapture(1, 400);
    temperatures.OnStatusReply(60.0, 500);
    // Only the capture at 400 is left: 50 + 10 * 400 / 500 = 58.
    EXPECT_THAT(wells.Temperatures(1), ElementsAre(DoubleEq(58.0), DoubleEq(58.0)));
}

} // namespace
} // namespace tavrion
