/*
 * Checks how per-channel and per-well measurement lists grow and are cleared, with the first
 * append to an empty list stored twice, channels counted from 1 and wells from 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plate/WellSeries.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(WellSeries, TheFirstCaptureOfAnEmptyListIsStoredTwice) {
    WellSeries wells;
    wells.AppendValue(4, 15, 200.0);
    wells.AppendValue(4, 15, 210.0);
    wells.AppendFactor(1, 0.5);
    wells.AppendFactor(1, 1.0);
    EXPECT_THAT(wells.Values(4, 15), ElementsAre(200.0, 200.0, 210.0));
    EXPECT_THAT(wells.Factors(1), ElementsAre(0.5, 0.5, 1.0));
    EXPECT_THAT(wells.Values(1, 15), IsEmpty());
    // Channel 4 and well 15 worked above, so 5 and 16 are the first values past the end.
    EXPECT_THROW(wells.Values(5, 0), std::out_of_range);
    EXPECT_THROW(wells.Values(1, 16), std::out_of_range);
}

TEST(WellSeries, ClearingReachesOnlyTheConfiguredWells) {
    WellSeries wells;
    for (int well : {0, 7, 8})
        wells.AppendValue(2, well, 1.0);
    wells.AppendFactor(2, 1.0);
    wells.Temperatures(2).push_back(60.0);

    wells.Clear(8); // with eight wells
    EXPECT_THAT(wells.Values(2, 7), IsEmpty());
    // Well 8 lies just past the cleared range 0 to 7, and its size is 2 because the single append
    // was doubled.
    EXPECT_EQ(wells.Values(2, 8).size(), 2U);
    EXPECT_THAT(wells.Factors(2), IsEmpty());
    EXPECT_THAT(wells.Temperatures(2), IsEmpty());
}

} // namespace
} // namespace tavrion
